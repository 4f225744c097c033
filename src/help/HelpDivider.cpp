/*
 * Paints a line one pixel thick whose padding is part of the widget's own size, so the surrounding
 * layout needs no extra spacing for it.
 */
#include "help/HelpDivider.h"

#include "ui/Theme.h"

#include <QPainter>

HelpDivider::HelpDivider(Qt::Orientation orientation, int padding, QWidget* parent)
    : QWidget(parent), m_orientation(orientation), m_padding(padding)
{
    if (orientation == Qt::Horizontal)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QSize HelpDivider::sizeHint() const
{
    // Padding 8 gives 17. The 1 along the line is a mere hint; the expanding policy stretches it.
    const int thickness = 1 + 2 * m_padding;
    return m_orientation == Qt::Horizontal ? QSize(1, thickness) : QSize(thickness, 1);
}

void HelpDivider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_orientation == Qt::Horizontal)
        p.fillRect(QRect(0, m_padding, width(), 1), Theme::separator());
    else
        p.fillRect(QRect(m_padding, 0, 1, height()), Theme::separator());
}
