/*
 * Measures and paints a legend button by hand: a dot, a name and a right-aligned share text.
 * sizeHint() and paintEvent() add up the same paddings, gaps and fonts, so a change to one must be
 * made in the other. The highlight is pushed in through setHighlighted(), while the focus outline
 * depends on how focus arrived, which focusInEvent() records for the next paint.
 */
#include "dashboard/CategoryLegendItem.h"

#include "ui/InnerPanel.h"
#include "ui/Theme.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kDot = 8;
constexpr double kGap = 6;
constexpr double kPadX = 8;
constexpr double kPadY = 4;

QFont nameFont() { return Theme::font(Theme::TextStyle::caption); }
QFont shareFont() { return Theme::font(Theme::TextStyle::caption2, Theme::kDefaultWeight, Theme::Design::standard, true); }
}  // namespace

CategoryLegendItem::CategoryLegendItem(FileCategory category, const QString& shareText, QWidget* parent)
    : QAbstractButton(parent), m_category(category), m_share(shareText)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setText(rawValue(category));
    setAccessibleName(rawValue(category) + QStringLiteral(", ") + shareText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString CategoryLegendItem::name() const { return rawValue(m_category); }

void CategoryLegendItem::setHighlighted(bool on)
{
    if (m_highlighted == on)
        return;
    m_highlighted = on;
    update();
}

QSize CategoryLegendItem::sizeHint() const
{
    const QFontMetricsF nameFm(nameFont());
    const QFontMetricsF shareFm(shareFont());
    // A name 50 wide and a share 30 wide give 8 + 8 + 6 + 50 + 6 + 30 + 8 = 116.
    const double w = kPadX + kDot + kGap + nameFm.horizontalAdvance(name()) + kGap + shareFm.horizontalAdvance(m_share)
                     + kPadX;
    const double h = std::max({kDot, nameFm.height(), shareFm.height()}) + 2 * kPadY;
    // toSize() rounds to the nearest integer, so 116.4 would become 116 and shorten the name; the
    // extra pixel prevents that.
    return QSizeF(w, h).toSize() + QSize(1, 1);
}

void CategoryLegendItem::focusInEvent(QFocusEvent* event)
{
    // Only keyboard focus is drawn; the first item takes focus when the window opens.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

// Lets a layout squeeze the item to 60 wide, where the name gives way to the share; the height is
// not negotiable.
QSize CategoryLegendItem::minimumSizeHint() const { return {60, sizeHint().height()}; }

void CategoryLegendItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = Theme::color(colorName(m_category));
    const QRectF r = rect();
    if (m_highlighted)
        InnerPanel::paint(p, r, Theme::kSmallRadius, Theme::withAlpha(color, 0.15));
    if (hasFocus() && m_keyboardFocus) {
        QPainterPath path;
        // The half-pixel inset puts the 1-wide pen on whole pixels inside the widget.
        path.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), Theme::kSmallRadius, Theme::kSmallRadius);
        p.setPen(QPen(Theme::withAlpha(Theme::color(QStringLiteral("blue")), 0.6), 1));
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(kPadX, r.center().y() - kDot / 2, kDot, kDot));

    const QFontMetricsF shareFm(shareFont());
    const double shareWidth = shareFm.horizontalAdvance(m_share);
    const double nameLeft = kPadX + kDot + kGap;
    // The share is placed first and the name gets the rest. At 117 wide with a share of 30 that is
    // 117 - 8 - 30 - 6 - 22 = 51; at 60 wide it would be -6, hence the clamp to 0.
    const double nameRoom = std::max(0.0, r.width() - kPadX - shareWidth - kGap - nameLeft);
    p.setFont(nameFont());
    p.setPen(Theme::primary());
    const QFontMetricsF nameFm(nameFont());
    p.drawText(QRectF(nameLeft, 0, nameRoom, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
               nameFm.elidedText(name(), Qt::ElideRight, nameRoom));
    p.setFont(shareFont());
    p.setPen(Theme::secondary());
    // Starts one pixel early so that rounding does not clip the share; the right edge stays at the
    // padding.
    p.drawText(QRectF(r.width() - kPadX - shareWidth - 1, 0, shareWidth + 1, r.height()),
               Qt::AlignRight | Qt::AlignVCenter, m_share);
}
