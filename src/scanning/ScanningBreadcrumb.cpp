/*
 * Draws path components in a row with chevrons between them, on a rounded tint, and drops leading
 * components when the row is too wide. setComponents keeps the list as given, to detect changes,
 * and a displaySafe copy that is measured and fitted. rowWidth serves the hints, the fitting and
 * the background, so paintEvent has to advance by the same gaps and chevron size.
 */
#include "scanning/ScanningBreadcrumb.h"

#include "ui/DisplaySafe.h"
#include "ui/Symbols.h"
#include "ui/TextLine.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kHorizontalPadding = 12;
constexpr int kVerticalPadding = 8;
constexpr int kGap = 4;
constexpr qreal kRadius = 6;
}  // namespace

ScanningBreadcrumb::ScanningBreadcrumb(QWidget* parent)
    : QWidget(parent), m_font(Theme::font(Theme::TextStyle::caption, Theme::kDefaultWeight, Theme::Design::monospaced)),
      m_chevronFont(Theme::font(Theme::TextStyle::caption2)),
      m_chevronSize(qRound(Symbols::pixelSizeFor(m_chevronFont)))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ScanningBreadcrumb::setComponents(const QStringList& components)
{
    if (components == m_components)
        return;
    m_components = components;
    m_shown.clear();
    for (const QString& c : components)
        m_shown.push_back(displaySafe(c));
    updateGeometry();
    update();
}

// With texts 30 and 50 wide and a chevron of 10, the row is 24 + 30 + 18 + 50 + 1 = 123. The final
// 1 matches the extra pixel each text box gets in paintEvent.
int ScanningBreadcrumb::rowWidth(const QStringList& items) const
{
    const QFontMetrics fm(m_font);
    int width = 0;
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0)
            width += kGap + m_chevronSize + kGap;
        width += fm.horizontalAdvance(items[i]);
    }
    return 2 * kHorizontalPadding + width + 1;
}

// For A, B, C, D this tries all four, then "… B C D", "… C D" and "… D", and at last shortens D
// itself. A single component skips the loop and is shortened without a leading "…".
QStringList ScanningBreadcrumb::fitted(int width) const
{
    if (m_shown.isEmpty() || rowWidth(m_shown) <= width)
        return m_shown;
    const QString more = QStringLiteral("\u2026");
    // The last components after a "…", as many as fit.
    for (qsizetype keep = m_shown.size() - 1; keep >= 1; --keep) {
        QStringList items{more};
        items += m_shown.mid(m_shown.size() - keep);
        if (rowWidth(items) <= width)
            return items;
    }
    // The last one alone, shortened in the middle to the room beside the "…".
    QStringList items;
    if (m_shown.size() > 1)
        items << more;
    // The empty string stands in for the last component, so its gaps and chevron are counted but
    // no text. The rest is the room for the text; it can be negative, hence the clamp below.
    const int room = width - rowWidth(items + QStringList{QString()});
    items << QFontMetrics(m_font).elidedText(m_shown.back(), Qt::ElideMiddle, std::max(0, room));
    return items;
}

QSize ScanningBreadcrumb::sizeHint() const
{
    // Asks for the whole row, with nothing dropped or shortened.
    return {rowWidth(m_shown), 2 * kVerticalPadding + std::max(TextLine::height(m_font), m_chevronSize)};
}

QSize ScanningBreadcrumb::minimumSizeHint() const
{
    // Room for a "…" and a few letters of the last component.
    const QFontMetrics fm(m_font);
    return {rowWidth({QStringLiteral("\u2026"), QString()}) + fm.horizontalAdvance(QStringLiteral("a\u2026z")),
            sizeHint().height()};
}

void ScanningBreadcrumb::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::withAlpha(Theme::secondary(), 0.1));
    const QStringList shown = shownItems();
    // The tint ends with the row when the widget is wider, and at the widget's edge when it is
    // narrower.
    p.drawRoundedRect(QRectF(0, 0, std::min(width(), rowWidth(shown)), height()), kRadius, kRadius);
    const QFontMetrics fm(m_font);
    const int lineHeight = height() - 2 * kVerticalPadding;
    int x = kHorizontalPadding;
    p.setFont(m_font);
    const QColor tertiary = Theme::tertiary();
    const QColor primary = Theme::primary();
    for (int i = 0; i < shown.size(); ++i) {
        if (i > 0) {
            x += kGap;
            Symbols::paint(p, QRectF(x, kVerticalPadding + (lineHeight - m_chevronSize) / 2.0, m_chevronSize,
                                     m_chevronSize),
                           QStringLiteral("chevron.right"), tertiary);
            x += m_chevronSize + kGap;
        }
        const int w = fm.horizontalAdvance(shown[i]);
        p.setPen(primary);
        // The box is one pixel wider than the text's advance, but x moves on by the advance alone,
        // to stay in step with rowWidth.
        TextLine::draw(p, QRectF(x, kVerticalPadding, w + 1, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, shown[i]);
        x += w;
    }
}
