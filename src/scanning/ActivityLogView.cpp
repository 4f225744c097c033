/*
 * Draws a title and an entry count above a box with the first few log rows. setEntries() copies
 * those rows and the full count, then asks for a repaint and, if the number of rows changed, a new
 * layout. sizeHint() and paintEvent() both work from these copies and must agree on header height,
 * padding and gaps, or the last rows are cut off.
 */
#include "scanning/ActivityLogView.h"

#include "scanning/ScanSectionHeader.h"
#include "scanning/ScanningTilePaint.h"
#include "ui/TextLine.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kHeaderGap = 12;
constexpr int kBoxPadding = 12;
constexpr int kRowGap = 2;
constexpr int kCountGap = 8;
}  // namespace

// Members are initialised in declaration order, so m_rowStyle has to be declared before
// m_rowHeight, which is measured from it.
ActivityLogView::ActivityLogView(QWidget* parent)
    : QWidget(parent), m_headerFont(ScanSectionHeader::titleFont()), m_countFont(Theme::font(Theme::TextStyle::caption)),
      m_rowStyle(ActivityLogRow::Style::make()), m_rowHeight(ActivityLogRow::height(m_rowStyle))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ActivityLogView::setEntries(const std::deque<ActivityLogEntry>& entries)
{
    const size_t shown = std::min(entries.size(), size_t(kVisibleRows));
    // Compares just the two counts and the front id, so a change further back that leaves these
    // alone is not drawn. The test for 0 keeps front() from being called on an empty deque.
    const bool sameHead = shown == m_shown.size() && entries.size() == m_count
                          && (shown == 0 || entries.front().id == m_shown.front().id);
    if (sameHead)
        return;
    // The height depends on the rows shown, not on m_count: once kVisibleRows are filled, further
    // entries need a repaint but no new layout.
    const bool resized = shown != m_shown.size();
    m_count = entries.size();
    m_shown.assign(entries.begin(), entries.begin() + qsizetype(shown));
    if (resized)
        updateGeometry();
    update();
}

QString ActivityLogView::countText() const { return QString::number(m_count) + QStringLiteral(" entries"); }

QString ActivityLogView::shownTitle() const
{
    const QString title = QStringLiteral("Activity Log");
    const int countWidth = QFontMetrics(m_countFont).horizontalAdvance(countText()) + 1;
    const int symbol = ScanSectionHeader::sizeFor(QString(), m_headerFont).width() - 1;
    // With a width of 200, a count of 60 and a symbol of 20, room is 200 - 60 - 8 - 20 = 112. In a
    // very narrow view it goes negative, hence the clamp below.
    const int room = width() - countWidth - kCountGap - symbol;
    return QFontMetrics(m_headerFont).elidedText(title, Qt::ElideRight, std::max(0, room - 1));
}

int ActivityLogView::headerHeight() const
{
    const QSize header = ScanSectionHeader::sizeFor(QStringLiteral("Activity Log"), m_headerFont);
    return std::max(header.height(), TextLine::height(m_countFont));
}

QSize ActivityLogView::sizeHint() const
{
    const int rows = int(m_shown.size());
    // Three rows of 16 give 24 + 48 + 2 * 2 = 76; with no rows the clamp avoids a negative gap and
    // leaves the padding, 24.
    const int box = 2 * kBoxPadding + rows * m_rowHeight + std::max(0, rows - 1) * kRowGap;
    return {300, headerHeight() + kHeaderGap + box};
}

QSize ActivityLogView::minimumSizeHint() const { return {100, sizeHint().height()}; }

void ActivityLogView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int headerH = headerHeight();
    const QSize header = ScanSectionHeader::sizeFor(QStringLiteral("Activity Log"), m_headerFont);
    // The count keeps its width; where the row is too narrow for both, the
    // title gives way with an ellipsis.
    const QString count = countText();
    const int countWidth = QFontMetrics(m_countFont).horizontalAdvance(count) + 1;
    ScanSectionHeader::paint(p, QPoint(0, (headerH - header.height()) / 2), shownTitle(),
                             QStringLiteral("list.bullet.rectangle.fill"), m_headerFont);
    p.setFont(m_countFont);
    p.setPen(Theme::tertiary());
    TextLine::draw(p, QRectF(width() - countWidth, 0, countWidth, headerH), Qt::AlignRight | Qt::AlignVCenter, count);

    const QRect box(0, headerH + kHeaderGap, width(), height() - headerH - kHeaderGap);
    scanningtile::fill(p, box, palette().color(QPalette::Base), 0.5);
    // Set after the fill, so the background reaches the box's edges while rows stay inside the
    // padding.
    p.setClipRect(box.adjusted(kBoxPadding, kBoxPadding, -kBoxPadding, -kBoxPadding));
    int y = box.top() + kBoxPadding;
    for (const ActivityLogEntry& e : m_shown) {
        ActivityLogRow(e).paint(p, QRect(box.left() + kBoxPadding, y, box.width() - 2 * kBoxPadding, m_rowHeight),
                                m_rowStyle);
        y += m_rowHeight + kRowGap;
    }
}
