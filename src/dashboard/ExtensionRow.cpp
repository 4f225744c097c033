/*
 * Lays out and paints one row in three columns: a badge slot, a flexible bar and a fixed size
 * column at the trailing edge. The geometry methods work from the current widget size and
 * m_badgeSlot, and paintEvent() draws from the same methods, so what they return matches what is
 * on screen. The slot starts at the row's own need and may be widened by the list through
 * setBadgeSlot(), which moves the start of the bar.
 */
#include "dashboard/ExtensionRow.h"

#include "dashboard/ExtensionBreakdownRules.h"
#include "model/Formatting.h"
#include "ui/DisplaySafe.h"
#include "ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kSizeSlot = 80;
constexpr double kGap = 12;
constexpr double kBarHeight = 8;
// For the bar only; the badge takes its corner radius from Theme::kBarRadius.
constexpr double kBarRadius = 2;
constexpr double kBadgePadX = 8;
constexpr double kBadgePadY = 4;
constexpr double kSizeLineGap = 2;

QFont badgeFont() { return Theme::font(Theme::TextStyle::caption, QFont::Medium); }
QFont sizeFont() { return Theme::font(Theme::TextStyle::caption, QFont::Medium, Theme::Design::standard, true); }
QFont countFont() { return Theme::font(Theme::TextStyle::caption2); }
}  // namespace

ExtensionRow::ExtensionRow(const ExtensionStats& extension, qint64 totalSize, QWidget* parent)
    : QWidget(parent), m_extension(extension), m_totalSize(totalSize),
      m_badgeSlot(badgeSlotFor(extension.displayName()))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(displaySafe(badgeText()));
    setAccessibleName(badgeText() + QStringLiteral(", ") + sizeText() + QStringLiteral(", ") + countText());
}

QString ExtensionRow::badgeText() const { return m_extension.displayName(); }

QString ExtensionRow::sizeText() const { return formatByteCount(m_extension.totalSize); }

QString ExtensionRow::countText() const { return formatNumber(m_extension.fileCount) + QStringLiteral(" files"); }

double ExtensionRow::badgeSlotFor(const QString& badgeText)
{
    const double needed = std::ceil(QFontMetricsF(badgeFont()).horizontalAdvance(displaySafe(badgeText))) + 2 * kBadgePadX;
    return std::clamp(needed, kMinBadgeSlot, kMaxBadgeSlot);
}

void ExtensionRow::setBadgeSlot(double slot)
{
    // The row's own need is a lower bound, so a slot that is too small can't cut a badge that
    // would have fitted.
    const double next = std::clamp(std::max(slot, badgeSlotFor(badgeText())), kMinBadgeSlot, kMaxBadgeSlot);
    if (next == m_badgeSlot)
        return;
    m_badgeSlot = next;
    // Both size hints include the slot, so the layout has to ask for them again, not just repaint.
    updateGeometry();
    update();
}

QString ExtensionRow::shownBadgeText() const
{
    return QFontMetricsF(badgeFont()).elidedText(displaySafe(badgeText()), Qt::ElideRight, m_badgeSlot - 2 * kBadgePadX);
}

QRectF ExtensionRow::badgeRect() const
{
    const QFontMetricsF badgeFm(badgeFont());
    // The badge hugs its text and may be narrower than the slot: a 58 wide badge in a slot of 70
    // leaves 12 empty, and the bar still starts at the slot's end.
    const double w = std::min(m_badgeSlot, std::ceil(badgeFm.horizontalAdvance(shownBadgeText())) + 2 * kBadgePadX);
    const double h = badgeFm.height() + 2 * kBadgePadY;
    return QRectF(0, (height() - h) / 2, w, h);
}

QRectF ExtensionRow::trackRect() const
{
    const double left = m_badgeSlot + kGap;
    // The bar gets what the other columns leave: at width 400 with a slot of 70 it starts at 82
    // and is 400 - 82 - 12 - 80 = 226 wide. In a row too narrow for it the result is 0, not
    // negative.
    const double w = std::max(0.0, width() - left - kGap - kSizeSlot);
    return QRectF(left, (height() - kBarHeight) / 2, w, kBarHeight);
}

double ExtensionRow::fillWidth() const
{
    return ExtensionBreakdownRules::fillWidth(trackRect().width(), m_extension.totalSize, m_totalSize);
}

QSize ExtensionRow::sizeHint() const
{
    const double badge = QFontMetricsF(badgeFont()).height() + 2 * kBadgePadY;
    const double sizes = QFontMetricsF(sizeFont()).height() + kSizeLineGap + QFontMetricsF(countFont()).height();
    // 120 is the bar's preferred width and 20, in minimumSizeHint(), its least; with a slot of 70
    // the hints are 294 and 194 wide. The height fits the taller of the badge and the two text
    // lines.
    return QSize(int(m_badgeSlot + kGap + 120 + kGap + kSizeSlot), int(std::ceil(std::max(badge, sizes))));
}

QSize ExtensionRow::minimumSizeHint() const
{
    return {int(m_badgeSlot + kGap + 20 + kGap + kSizeSlot), sizeHint().height()};
}

void ExtensionRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = Theme::color(colorName(m_extension.category));
    const double h = height();

    // Badge, leading in its slot, as wide as its text.
    const QRectF badge = badgeRect();
    QPainterPath badgePath;
    badgePath.addRoundedRect(badge, Theme::kBarRadius, Theme::kBarRadius);
    p.fillPath(badgePath, Theme::withAlpha(color, 0.15));
    p.setFont(badgeFont());
    p.setPen(color);
    p.drawText(badge, Qt::AlignCenter, shownBadgeText());

    // Bar: the track over the full width, the fill from the leading edge.
    const QRectF track = trackRect();
    if (track.width() > 0) {
        QPainterPath trackPath;
        trackPath.addRoundedRect(track, kBarRadius, kBarRadius);
        p.fillPath(trackPath, Theme::withAlpha(Theme::secondary(), 0.1));
        QPainterPath fillPath;
        fillPath.addRoundedRect(QRectF(track.left(), track.top(), fillWidth(), track.height()), kBarRadius,
                                kBarRadius);
        p.fillPath(fillPath, Theme::withAlpha(color, 0.6));
    }

    // Size column, trailing.
    const QFontMetricsF sizeFm(sizeFont());
    const QFontMetricsF countFm(countFont());
    const double column = sizeFm.height() + kSizeLineGap + countFm.height();
    const double top = (h - column) / 2;
    const QRectF slot(width() - kSizeSlot, top, kSizeSlot, sizeFm.height());
    p.setFont(sizeFont());
    p.setPen(Theme::primary());
    // Eliding on the left keeps the end of the text, so the unit here and the word "files" below
    // stay readable.
    p.drawText(slot, Qt::AlignRight | Qt::AlignVCenter, sizeFm.elidedText(sizeText(), Qt::ElideLeft, kSizeSlot));
    p.setFont(countFont());
    p.setPen(Theme::tertiary());
    p.drawText(QRectF(width() - kSizeSlot, top + sizeFm.height() + kSizeLineGap, kSizeSlot, countFm.height()),
               Qt::AlignRight | Qt::AlignVCenter, countFm.elidedText(countText(), Qt::ElideLeft, kSizeSlot));
}
