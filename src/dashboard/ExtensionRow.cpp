#include "dashboard/ExtensionRow.h"

#include "dashboard/ExtensionBreakdownRules.h"
#include "model/Formatting.h"
#include "ui/DisplaySafe.h"
#include "ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kBadgeSlot = 70;
constexpr double kSizeSlot = 80;
constexpr double kGap = 12;
constexpr double kBarHeight = 8;
constexpr double kBarRadius = 2;
constexpr double kBadgePadX = 8;
constexpr double kBadgePadY = 4;
constexpr double kSizeLineGap = 2;

QFont badgeFont() { return Theme::font(Theme::TextStyle::caption, QFont::Medium); }
QFont sizeFont() { return Theme::font(Theme::TextStyle::caption, QFont::Medium, Theme::Design::standard, true); }
QFont countFont() { return Theme::font(Theme::TextStyle::caption2); }
}  // namespace

ExtensionRow::ExtensionRow(const ExtensionStats& extension, qint64 totalSize, QWidget* parent)
    : QWidget(parent), m_extension(extension), m_totalSize(totalSize)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(displaySafe(badgeText()));
    setAccessibleName(badgeText() + QStringLiteral(", ") + sizeText() + QStringLiteral(", ") + countText());
}

QString ExtensionRow::badgeText() const { return m_extension.displayName(); }

QString ExtensionRow::sizeText() const { return formatByteCount(m_extension.totalSize); }

QString ExtensionRow::countText() const { return formatNumber(m_extension.fileCount) + QStringLiteral(" files"); }

QRectF ExtensionRow::trackRect() const
{
    const double left = kBadgeSlot + kGap;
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
    return QSize(int(kBadgeSlot + kGap + 120 + kGap + kSizeSlot), int(std::ceil(std::max(badge, sizes))));
}

QSize ExtensionRow::minimumSizeHint() const
{
    return {int(kBadgeSlot + kGap + 20 + kGap + kSizeSlot), sizeHint().height()};
}

void ExtensionRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = Theme::color(colorName(m_extension.category));
    const double h = height();

    // Badge, leading in its slot; a text wider than the slot is cut short with an ellipsis.
    const QFontMetricsF badgeFm(badgeFont());
    const QString badge =
        badgeFm.elidedText(displaySafe(badgeText()), Qt::ElideRight, kBadgeSlot - 2 * kBadgePadX);
    const double badgeWidth = std::min(kBadgeSlot, badgeFm.horizontalAdvance(badge) + 2 * kBadgePadX);
    const QRectF badgeRect(0, (h - badgeFm.height() - 2 * kBadgePadY) / 2, badgeWidth,
                           badgeFm.height() + 2 * kBadgePadY);
    QPainterPath badgePath;
    badgePath.addRoundedRect(badgeRect, Theme::kBarRadius, Theme::kBarRadius);
    p.fillPath(badgePath, Theme::withAlpha(color, 0.15));
    p.setFont(badgeFont());
    p.setPen(color);
    p.drawText(badgeRect, Qt::AlignCenter, badge);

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
    p.drawText(slot, Qt::AlignRight | Qt::AlignVCenter, sizeFm.elidedText(sizeText(), Qt::ElideLeft, kSizeSlot));
    p.setFont(countFont());
    p.setPen(Theme::tertiary());
    p.drawText(QRectF(width() - kSizeSlot, top + sizeFm.height() + kSizeLineGap, kSizeSlot, countFm.height()),
               Qt::AlignRight | Qt::AlignVCenter, countFm.elidedText(countText(), Qt::ElideLeft, kSizeSlot));
}
