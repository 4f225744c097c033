/*
 * Paints the scan steps from left to right, taking their order, labels and states from the
 * functions declared with ScanningPhaseLook. The widget stores only the phase and the font, and
 * derives the rest on each paint. sizeHint and paintEvent walk the same steps with the same
 * distances, so a change to one must be made in the other.
 */
#include "app/PhaseStepsIndicator.h"

#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kDot = 8;
constexpr int kGap = 4;
constexpr int kConnectorWidth = 12;
}  // namespace

PhaseStepsIndicator::PhaseStepsIndicator(ScanPhase phase, QWidget* parent)
    : QWidget(parent), m_phase(phase), m_font(Theme::font(Theme::TextStyle::caption2))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PhaseStepsIndicator::setPhase(ScanPhase phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    // A repaint is enough: the width depends on the labels and the font, not on the phase.
    update();
}

QSize PhaseStepsIndicator::sizeHint() const
{
    // Five steps take 5 × (8 + 4) for dots and gaps and 4 × (4 + 12 + 4) for connectors, 140
    // pixels plus the labels. The one pixel added at the end matches the extra width paintEvent
    // gives a label's rectangle.
    const QFontMetrics fm(m_font);
    int width = 0;
    const auto& steps = scanSteps();
    for (size_t i = 0; i < steps.size(); ++i) {
        width += kDot + kGap + fm.horizontalAdvance(stepLabel(steps[i]));
        if (i + 1 < steps.size())
            width += kGap + kConnectorWidth + kGap;
    }
    return {width + 1, std::max(kDot, fm.height())};
}

void PhaseStepsIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(m_font);
    const QFontMetrics fm(m_font);
    const QColor green = Theme::color(QStringLiteral("green"));
    const QColor blue = Theme::color(QStringLiteral("blue"));
    const QColor grey = Theme::withAlpha(Theme::secondary(), 0.3);
    const int h = height();
    const auto states = scanStepStates(m_phase);
    const auto& steps = scanSteps();
    qreal x = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const ScanStepState s = states[i];
        p.setPen(Qt::NoPen);
        p.setBrush(s == ScanStepState::completed ? green : s == ScanStepState::current ? blue : grey);
        p.drawEllipse(QRectF(x, (h - kDot) / 2.0, kDot, kDot));
        x += kDot + kGap;
        const QString label = stepLabel(steps[i]);
        const int w = fm.horizontalAdvance(label);
        p.setPen(s == ScanStepState::current ? Theme::primary() : Theme::secondary());
        p.drawText(QRectF(x, 0, w + 1, h), Qt::AlignLeft | Qt::AlignVCenter, label);
        x += w;
        if (i + 1 < steps.size()) {
            x += kGap;
            // A connector takes its colour from the step on its left, so it turns green when that
            // step is completed. The floor puts the line on a whole pixel: a height of 15 gives y
            // = 7.
            p.fillRect(QRectF(x, std::floor(h / 2.0), kConnectorWidth, 1),
                       s == ScanStepState::completed ? green : grey);
            x += kConnectorWidth + kGap;
        }
    }
}
