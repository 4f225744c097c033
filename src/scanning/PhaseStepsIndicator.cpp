#include "scanning/PhaseStepsIndicator.h"

#include "ui/TextLine.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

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
    update();
}

std::array<qreal, 5> PhaseStepsIndicator::stepOffsets() const
{
    const QFontMetrics fm(m_font);
    std::array<qreal, 5> offsets{};
    qreal x = 0;
    const auto& steps = scanSteps();
    for (size_t i = 0; i < steps.size(); ++i) {
        offsets[i] = x;
        x += kDot + kGap + fm.horizontalAdvance(stepLabel(steps[i])) + kGap + kConnectorWidth + kGap;
    }
    return offsets;
}

QRectF PhaseStepsIndicator::dotRect(int index) const
{
    return {stepOffsets()[size_t(index)], (height() - kDot) / 2.0, kDot, kDot};
}

QRectF PhaseStepsIndicator::connectorRect(int index) const
{
    if (index >= int(scanSteps().size()) - 1)
        return {};
    const QFontMetrics fm(m_font);
    const qreal x = stepOffsets()[size_t(index)] + kDot + kGap + fm.horizontalAdvance(stepLabel(scanSteps()[size_t(index)])) + kGap;
    return {x, std::floor(height() / 2.0), kConnectorWidth, 1};
}

QSize PhaseStepsIndicator::sizeHint() const
{
    const QFontMetrics fm(m_font);
    const int last = fm.horizontalAdvance(stepLabel(scanSteps().back()));
    return {int(std::ceil(stepOffsets().back())) + kDot + kGap + last + 1, std::max(kDot, TextLine::height(m_font))};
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
    const auto states = scanStepStates(m_phase);
    const auto& steps = scanSteps();
    for (size_t i = 0; i < steps.size(); ++i) {
        const ScanStepState s = states[i];
        const QRectF dot = dotRect(int(i));
        p.setPen(Qt::NoPen);
        p.setBrush(s == ScanStepState::completed ? green : s == ScanStepState::current ? blue : grey);
        p.drawEllipse(dot);
        const QString label = stepLabel(steps[i]);
        p.setPen(s == ScanStepState::current ? Theme::primary() : Theme::secondary());
        TextLine::draw(p, QRectF(dot.right() + kGap, 0, fm.horizontalAdvance(label) + 1, height()),
                       Qt::AlignLeft | Qt::AlignVCenter, label);
        const QRectF connector = connectorRect(int(i));
        if (!connector.isEmpty())
            p.fillRect(connector, s == ScanStepState::completed ? green : grey);
    }
}
