/*
 * Measures and paints a short text as a badge. The size hint and the painting share the same
 * paddings and the widget's own font, which keeps the text inside the box.
 */
#include "help/HelpBadge.h"

#include "ui/InnerPanel.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kPadH = 8;
constexpr int kPadV = 4;
constexpr qreal kRadius = 4;
}

HelpBadge::HelpBadge(const QString& text, const QFont& font, const QString& colorName, qreal opacity,
                     QWidget* parent)
    : QWidget(parent), m_text(text), m_colorName(colorName), m_opacity(opacity)
{
    setFont(font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The text is painted and not held by a label, so a screen reader gets it from here.
    setAccessibleName(text);
}

QSize HelpBadge::sizeHint() const
{
    const QFontMetrics metrics(font());
    // A text 30 wide in a font 16 high gives 46 by 24.
    return {metrics.horizontalAdvance(m_text) + 2 * kPadH, metrics.height() + 2 * kPadV};
}

void HelpBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    InnerPanel::paint(p, QRectF(rect()), kRadius, Theme::withAlpha(Theme::color(m_colorName), m_opacity));
    p.setPen(Theme::primary());
    p.drawText(rect().adjusted(kPadH, kPadV, -kPadH, -kPadV), Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

void HelpBadge::changeEvent(QEvent* event)
{
    // The hint depends on the font, and the fixed size policy follows the hint, so the layout must
    // ask again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
