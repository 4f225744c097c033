/*
 * Draws the scan's steps as dots, labels and connectors, on one line or wrapped onto two. Geometry
 * flows one way: label widths give the one-line width, comparing that with the widget's width
 * gives the number of lines, and offsets and line tops follow from there. Nothing is cached, so
 * painting and the public rectangle queries agree at the present width. A phase change only
 * recolours the strip, while a width change can alter its height.
 */
#include "scanning/PhaseStepsIndicator.h"

#include "ui/TextLine.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace {
constexpr int kDot = 8;
constexpr int kGap = 4;
constexpr int kConnectorWidth = 12;
constexpr int kLineGap = 4;
}  // namespace

PhaseStepsIndicator::PhaseStepsIndicator(ScanPhase phase, QWidget* parent)
    : QWidget(parent), m_phase(phase), m_font(Theme::font(Theme::TextStyle::caption2))
{
    // Maximum keeps a layout from stretching the strip past its one-line width, while still
    // letting it shrink until it wraps.
    QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PhaseStepsIndicator::setPhase(ScanPhase phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    update();
}

std::array<qreal, 5> PhaseStepsIndicator::stepOffsets(int lines) const
{
    const QFontMetrics fm(m_font);
    std::array<qreal, 5> offsets{};
    qreal x = 0;
    const auto& steps = scanSteps();
    for (size_t i = 0; i < steps.size(); ++i) {
        // The fourth step starts again at the left edge when there are two lines; its vertical
        // shift comes from lineTop().
        if (lines > 1 && i == size_t(kFirstLineSteps))
            x = 0;
        offsets[i] = x;
        x += kDot + kGap + fm.horizontalAdvance(stepLabel(steps[i])) + kGap + kConnectorWidth + kGap;
    }
    return offsets;
}

// A step takes 32 plus its label. With five labels of 40, the whole strip is 5 * 72 - 19 = 341:
// the last step loses its trailing gaps and connector but keeps one spare pixel. Steps 0 to 2 take
// 216, as the connector after the third stays on the first line.
int PhaseStepsIndicator::runWidth(size_t first, size_t last) const
{
    const QFontMetrics fm(m_font);
    const auto& steps = scanSteps();
    int width = 0;
    for (size_t i = first; i < last; ++i)
        width += kDot + kGap + fm.horizontalAdvance(stepLabel(steps[i])) + kGap + kConnectorWidth + kGap;
    // The run's last step ends with its label (and the connector leading on,
    // when the run ends before the last step).
    if (last == steps.size())
        width -= kGap + kConnectorWidth + kGap - 1;
    return width;
}

int PhaseStepsIndicator::lineHeight() const { return std::max(kDot, TextLine::height(m_font)); }

// Compares with the one-line hint, which does not depend on the present width, so the choice
// cannot feed back on itself.
int PhaseStepsIndicator::linesFor(int width) const { return width >= sizeHint().width() ? 1 : 2; }

int PhaseStepsIndicator::heightForWidth(int width) const
{
    return linesFor(width) == 1 ? lineHeight() : 2 * lineHeight() + kLineGap;
}

// A single line is centred in the widget's height; two lines are stacked from the top. With a line
// height of 14 the second starts at 18.
qreal PhaseStepsIndicator::lineTop(int index) const
{
    if (lines() == 1)
        return (height() - lineHeight()) / 2.0;
    return index < kFirstLineSteps ? 0 : lineHeight() + kLineGap;
}

QRectF PhaseStepsIndicator::dotRect(int index) const
{
    return {stepOffsets(lines())[size_t(index)], lineTop(index) + (lineHeight() - kDot) / 2.0, kDot, kDot};
}

QRectF PhaseStepsIndicator::connectorRect(int index) const
{
    if (index >= int(scanSteps().size()) - 1)
        return {};
    const QFontMetrics fm(m_font);
    const qreal x = stepOffsets(lines())[size_t(index)] + kDot + kGap
                    + fm.horizontalAdvance(stepLabel(scanSteps()[size_t(index)])) + kGap;
    // Rounded down to a whole pixel: with antialiasing on, a 1-high line at 7.5 would smear over
    // two rows.
    return {x, std::floor(lineTop(index) + lineHeight() / 2.0), kConnectorWidth, 1};
}

QSize PhaseStepsIndicator::sizeHint() const { return {runWidth(0, scanSteps().size()), lineHeight()}; }

// The wider of the two wrapped lines, below which even wrapping cannot fit the labels. The height
// is still that of one line; resizeEvent() sets the real one.
QSize PhaseStepsIndicator::minimumSizeHint() const
{
    const size_t split = size_t(kFirstLineSteps);
    return {std::max(runWidth(0, split), runWidth(split, scanSteps().size())), lineHeight()};
}

void PhaseStepsIndicator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The height of the lines the width now holds.
    const int wanted = heightForWidth(event->size().width());
    // Fixing the height can cause another resize. The wanted height depends on the width alone, so
    // that second pass finds it already set and stops here.
    if (minimumHeight() != wanted || maximumHeight() != wanted)
        setFixedHeight(wanted);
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
        TextLine::draw(p, QRectF(dot.right() + kGap, lineTop(int(i)), fm.horizontalAdvance(label) + 1, lineHeight()),
                       Qt::AlignLeft | Qt::AlignVCenter, label);
        const QRectF connector = connectorRect(int(i));
        // A connector takes the state of the step before it, so it turns green when that step
        // completes, not when the next one does.
        if (!connector.isEmpty())
            p.fillRect(connector, s == ScanStepState::completed ? green : grey);
    }
}
