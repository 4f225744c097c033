/*
 * Draws a ring of spokes whose fading pattern moves on one spoke per timer tick. The timer runs
 * only between the show and hide events, so a hidden spinner costs nothing, and painting depends
 * on the current step alone.
 */
#include "ui/Spinner.h"

#include "ui/AnimationSwitch.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {
constexpr int kSpokes = 12;
}

Spinner::Spinner(int diameter, QWidget* parent) : QWidget(parent), m_timer(new QTimer(this)), m_diameter(diameter)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, &Spinner::tick);
}

void Spinner::setDiameter(int diameter)
{
    // Keeps the diameter at 4 or more, whatever is passed.
    m_diameter = std::max(4, diameter);
    updateGeometry();
    update();
}

void Spinner::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void Spinner::tick()
{
    // Wraps after the last spoke; at 80 ms a step, a full turn takes 960 ms.
    m_step = (m_step + 1) % kSpokes;
    update();
}

bool Spinner::isTurning() const { return m_timer->isActive(); }

QSize Spinner::sizeHint() const { return {m_diameter, m_diameter}; }

void Spinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Read on each show: with animation off the spinner is still drawn, but stands still.
    if (AnimationSwitch::enabled())
        m_timer->start();
}

void Spinner::hideEvent(QHideEvent* event)
{
    m_timer->stop();
    QWidget::hideEvent(event);
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    const qreal outer = side / 2.0;
    const qreal inner = outer * 0.5;
    const qreal pen = std::max<qreal>(1.2, side / 12.0);
    const QColor base = m_color.isValid() ? m_color.resolve() : palette().color(QPalette::WindowText);
    p.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the current step is the darkest; the ones behind fade.
        const int age = (m_step - i + kSpokes) % kSpokes;
        QColor c = base;
        // Age 0 keeps the full alpha and age 11 a quarter of it. At step 3, spoke 3 has age 0,
        // spoke 2 age 1 and spoke 4 age 11.
        c.setAlphaF(float(base.alphaF() * (1.0 - 0.75 * age / double(kSpokes - 1))));
        p.setPen(QPen(c, pen, Qt::SolidLine, Qt::RoundCap));
        // The quarter turn back puts spoke 0 at the top; since y grows downwards, the steps run
        // clockwise.
        const double angle = 2 * M_PI * i / kSpokes - M_PI / 2;
        const QPointF dir(std::cos(angle), std::sin(angle));
        // The round cap adds half the pen's width, so the line ends that much earlier to stay
        // inside the widget.
        p.drawLine(dir * inner, dir * (outer - pen / 2));
    }
}
