/*
 * Draws a one pixel line by filling the widget, whose thickness is fixed at construction. The
 * length is binding only for a vertical line; a horizontal one always expands and uses it merely
 * as its preferred width.
 */
#include "scanning/ScanningDivider.h"

#include "ui/Theme.h"

#include <QPainter>

ScanningDivider::ScanningDivider(Qt::Orientation orientation, int length, QWidget* parent)
    : QWidget(parent), m_orientation(orientation), m_length(length)
{
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        if (length > 0)
            setFixedHeight(length);
        else
            setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

QSize ScanningDivider::sizeHint() const
{
    // Without a length, 10 is only a starting hint.
    return m_orientation == Qt::Horizontal ? QSize(m_length > 0 ? m_length : 10, 1) : QSize(1, m_length > 0 ? m_length : 10);
}

void ScanningDivider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Theme::separator());
}
