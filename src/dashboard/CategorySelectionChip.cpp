/*
 * Draws a capsule in the category's colour with the name at the left and a clear symbol at the
 * right. setCategory() is the one place that changes the content; sizeHint() and paintEvent() both
 * derive their layout from the text it sets, so their paddings must stay in step.
 */
#include "dashboard/CategorySelectionChip.h"

#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kPadX = 8;
constexpr double kPadY = 4;
constexpr double kGap = 4;
QFont chipFont() { return Theme::font(Theme::TextStyle::caption); }
}  // namespace

CategorySelectionChip::CategorySelectionChip(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Applies the default category so that the text and accessible name are filled from the start.
    setCategory(m_category);
}

void CategorySelectionChip::setCategory(FileCategory category)
{
    m_category = category;
    setText(rawValue(category));
    setAccessibleName(QStringLiteral("Clear selection: ") + rawValue(category));
    // A new name changes the size hint, so the layout has to ask again; update() covers names of
    // equal width.
    updateGeometry();
    update();
}

QSize CategorySelectionChip::sizeHint() const
{
    const QFontMetricsF fm(chipFont());
    const double symbol = Symbols::pixelSizeFor(chipFont());
    const double w = kPadX + fm.horizontalAdvance(text()) + kGap + symbol + kPadX;
    const double h = std::max(fm.height(), symbol) + 2 * kPadY;
    return QSizeF(w, h).toSize() + QSize(1, 1);
}

void CategorySelectionChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = Theme::color(colorName(m_category));
    const QRectF r = rect();
    QPainterPath capsule;
    // Half the height as radius makes the ends semicircles: 12 for a chip 24 high.
    capsule.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(capsule, Theme::withAlpha(color, 0.2));
    const QFontMetricsF fm(chipFont());
    const double symbol = Symbols::pixelSizeFor(chipFont());
    // A chip 100 wide with a symbol of 12 leaves 100 - 16 - 4 - 12 = 68 for the name.
    const double textWidth = std::max(0.0, r.width() - 2 * kPadX - kGap - symbol);
    p.setFont(chipFont());
    p.setPen(Theme::primary());
    p.drawText(QRectF(kPadX, 0, textWidth, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(text(), Qt::ElideRight, textWidth));
    Symbols::paint(p, QRectF(r.width() - kPadX - symbol, r.center().y() - symbol / 2, symbol, symbol),
                   Symbols::name("xmark.circle.fill"), Theme::primary());
}
