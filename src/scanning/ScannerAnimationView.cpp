/*
 * Paints a ring with a turning arc, the phase symbol and item count in its centre, and up to three
 * status lines below. setProgress turns the optional progress into ready texts once, so paintEvent
 * only has to draw them. statusLineHeights decides which lines exist; the size hints, heightFor
 * and statusLineBoxes all build on it, so the height asked for and the boxes painted agree. A line
 * added to the painting must therefore be added there too, in the same order.
 */
#include "scanning/ScannerAnimationView.h"

#include "scanning/ScanningPhaseLook.h"
#include "scanning/ScanningViewState.h"
#include "model/Formatting.h"
#include "ui/DisplaySafe.h"
#include "ui/Symbols.h"
#include "ui/TextLine.h"
#include "ui/Theme.h"

#include <QConicalGradient>
#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kCentreGap = 4;
constexpr int kPathWidth = 280;
constexpr int kIconPixels = 28;
constexpr double kArcFraction = 0.35;

QColor blue() { return Theme::color(QStringLiteral("blue")); }
QColor purple() { return Theme::color(QStringLiteral("purple")); }
}  // namespace

ScannerAnimationView::ScannerAnimationView(QWidget* parent)
    : QWidget(parent), m_iconFont(Symbols::font(kIconPixels)),
      m_countFont(Theme::font(Theme::TextStyle::title3, QFont::Bold, Theme::Design::rounded, true)),
      m_itemsFont(Theme::font(Theme::TextStyle::caption2)),
      m_titleFont(Theme::font(Theme::TextStyle::headline, QFont::DemiBold)),
      m_subtitleFont(Theme::font(Theme::TextStyle::caption)),
      m_pathFont(Theme::font(Theme::TextStyle::caption2, Theme::kDefaultWeight, Theme::Design::monospaced))
{
    // Layouts may stretch the view sideways but keep its height at the hint, which follows the
    // spacing and the lines shown.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Gives the view its symbol and title for the state without progress, so that it can be
    // painted before a scan reports anything.
    setProgress(std::nullopt);
}

void ScannerAnimationView::setProgress(const std::optional<ScanProgress>& progress)
{
    const ScanningPhaseLook look = ScanningPhaseLook::of(progress ? std::optional(progress->phase) : std::nullopt);
    // Taken before the resets below, to be compared with the count afterwards. A new count or
    // title alone needs only a repaint, while a line that comes or goes changes the height and
    // needs a new layout.
    const int linesBefore = (m_subtitle ? 1 : 0) + (m_path ? 1 : 0);
    const bool hadProgress = m_hasProgress;
    m_hasProgress = progress.has_value();
    m_icon = look.icon;
    m_title = look.title;
    m_subtitle.reset();
    m_path.reset();
    m_count.clear();
    if (progress) {
        m_subtitle = look.subtitle;
        // Files and folders form one figure: 1200 files and 34 folders show as 1234 items, in the
        // form formatNumber gives it.
        m_count = formatNumber(saturatingAdd(progress->filesScanned, progress->foldersScanned));
        const QString last = ScanningViewState::lastPathComponent(progress->currentPath);
        if (!last.isEmpty())
            m_path = last;
    }
    const int linesAfter = (m_subtitle ? 1 : 0) + (m_path ? 1 : 0);
    if (linesBefore != linesAfter || hadProgress != m_hasProgress)
        updateGeometry();
    update();
}

void ScannerAnimationView::setRotationAngle(double degrees)
{
    if (degrees == m_angle)
        return;
    m_angle = degrees;
    // Only the ring's square is repainted, as the arc never leaves it; the status texts stay
    // untouched while the ring turns.
    update(ringRect());
}

void ScannerAnimationView::setSpacing(const Spacing& spacing)
{
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    updateGeometry();
    update();
}

std::vector<int> ScannerAnimationView::statusLineHeights() const
{
    std::vector<int> lines{TextLine::height(m_titleFont)};
    if (m_subtitle)
        lines.push_back(TextLine::height(m_subtitleFont));
    if (m_path)
        lines.push_back(TextLine::height(m_pathFont));
    return lines;
}

int ScannerAnimationView::statusHeight(int gap) const
{
    const std::vector<int> lines = statusLineHeights();
    // The title is always in the list, so size() - 1 cannot wrap below zero. Three lines with a
    // gap of 6 add 12 to the sum of their heights.
    int h = int(lines.size() - 1) * gap;
    for (int line : lines)
        h += line;
    return h;
}

int ScannerAnimationView::heightFor(const Spacing& spacing) const
{
    return spacing.ring + spacing.ringToStatus + statusHeight(spacing.statusGap);
}

QSize ScannerAnimationView::sizeHint() const { return {kPathWidth, heightFor(m_spacing)}; }

// The width may shrink to the ring's side, but the height may not shrink at all, since the status
// lines have fixed places below the ring.
QSize ScannerAnimationView::minimumSizeHint() const { return {m_spacing.ring, sizeHint().height()}; }

// Centred across the view and flush with its top: a ring of 160 in a view 280 wide starts at x =
// 60.
QRect ScannerAnimationView::ringRect() const { return {(width() - m_spacing.ring) / 2, 0, m_spacing.ring, m_spacing.ring}; }

std::vector<QRect> ScannerAnimationView::statusLineBoxes() const
{
    std::vector<QRect> boxes;
    int y = m_spacing.ring + m_spacing.ringToStatus;
    for (int line : statusLineHeights()) {
        // The gap goes before every box but the first, so the last box ends exactly at
        // heightFor(m_spacing). At full spacing the title starts at 160 + 16 = 176.
        if (!boxes.empty())
            y += m_spacing.statusGap;
        boxes.emplace_back(0, y, width(), line);
        y += line;
    }
    return boxes;
}

void ScannerAnimationView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(ringRect());
    const QPointF centre = ring.center();

    // Track and arc share one circle, inset so that the wider arc stays inside
    // the ring's square: a turning frame repaints only that square.
    constexpr qreal kTrack = 3;
    constexpr qreal kArc = 5;
    // Half the arc's width comes off each side: a ring of 160 gives a circle 155 across, and the 5
    // wide stroke on it reaches exactly 160.
    const QRectF circle = ring.adjusted(kArc / 2, kArc / 2, -kArc / 2, -kArc / 2);

    // Track: the whole circle, 3 wide.
    QConicalGradient track(centre, 0);
    // A conical gradient meets itself after a full turn, so both ends are the same blue; different
    // colours would leave a visible seam at the right.
    track.setColorAt(0, Theme::withAlpha(blue(), 0.3));
    track.setColorAt(0.5, Theme::withAlpha(purple(), 0.3));
    track.setColorAt(1, Theme::withAlpha(blue(), 0.3));
    p.setPen(QPen(QBrush(track), kTrack, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle);

    // Arc: 35 % of the outline from the rightmost point, clockwise, turned by the angle.
    p.save();
    // Moves the origin to the ring's centre for the turn and back again, as rotate() alone would
    // swing the arc around the view's top left corner. The gradient below is set in the turned
    // coordinates, so its colours travel with the arc.
    p.translate(centre);
    p.rotate(m_angle);
    p.translate(-centre);
    QLinearGradient arcGradient(circle.topLeft(), circle.topRight());
    arcGradient.setColorAt(0, blue());
    arcGradient.setColorAt(1, purple());
    p.setPen(QPen(QBrush(arcGradient), kArc, Qt::SolidLine, Qt::RoundCap));
    // drawArc counts in sixteenths of a degree and takes negative spans as clockwise: 0.35 * 360 *
    // 16 = 2016, which is 126 degrees.
    p.drawArc(circle, 0, -qRound(kArcFraction * 360 * 16));
    // Drops the rotation, so that the symbol and texts that follow stay upright.
    p.restore();

    // Centre: the phase symbol and, with progress, the item count and its caption.
    const QFontMetrics iconMetrics(m_iconFont);
    const QFontMetrics countMetrics(m_countFont);
    int centreHeight = kIconPixels;
    // The symbol and its texts are centred as one block, so the symbol moves up once there is a
    // count. Without progress, in a ring of 160, it spans 66 to 94.
    if (m_hasProgress)
        centreHeight += kCentreGap + TextLine::height(m_countFont) + TextLine::height(m_itemsFont);
    qreal y = centre.y() - centreHeight / 2.0;
    const QRectF iconRect(centre.x() - kIconPixels / 2.0, y, kIconPixels, kIconPixels);
    QLinearGradient iconGradient(iconRect.topLeft(), iconRect.bottomRight());
    iconGradient.setColorAt(0, blue());
    iconGradient.setColorAt(1, purple());
    p.setFont(m_iconFont);
    p.setPen(QPen(QBrush(iconGradient), 1));
    const char32_t codepoint = Symbols::codepoint(m_icon);
    p.drawText(iconRect, Qt::AlignCenter, QString::fromUcs4(&codepoint, 1));
    y += kIconPixels + kCentreGap;
    // Keeps the count 12 clear of the ring's square on either side: 136 wide at a ring of 160, 88
    // at 112. A longer count is elided.
    const QRectF inside = ring.adjusted(12, 0, -12, 0);
    if (m_hasProgress) {
        p.setFont(m_countFont);
        p.setPen(Theme::primary());
        TextLine::draw(p, QRectF(inside.left(), y, inside.width(), TextLine::height(m_countFont)), Qt::AlignCenter,
                       countMetrics.elidedText(m_count, Qt::ElideRight, int(inside.width())));
        y += TextLine::height(m_countFont);
        p.setFont(m_itemsFont);
        p.setPen(Theme::secondary());
        TextLine::draw(p, QRectF(inside.left(), y, inside.width(), TextLine::height(m_itemsFont)), Qt::AlignCenter,
                       QStringLiteral("items"));
    }

    // Status texts below the ring.
    const std::vector<QRect> boxes = statusLineBoxes();
    p.setFont(m_titleFont);
    p.setPen(Theme::primary());
    TextLine::draw(p, boxes[0], Qt::AlignCenter, m_title);
    // Walks the boxes in the order statusLineHeights lists them. Without a subtitle the path line
    // takes boxes[1], otherwise boxes[2].
    size_t next = 1;
    if (m_subtitle) {
        p.setFont(m_subtitleFont);
        p.setPen(Theme::secondary());
        TextLine::draw(p, boxes[next++], Qt::AlignCenter, *m_subtitle);
    }
    if (m_path) {
        const QFontMetrics fm(m_pathFont);
        // The path line keeps to 280 even in a wider view and narrows with a smaller one. The name
        // passes through displaySafe before it is elided, so the width is measured on the text
        // that is drawn.
        const int w = std::min(kPathWidth, width());
        const QRect box = boxes[next];
        p.setFont(m_pathFont);
        p.setPen(Theme::tertiary());
        TextLine::draw(p, QRectF((width() - w) / 2, box.top(), w, box.height()), Qt::AlignCenter,
                       fm.elidedText(displaySafe(*m_path), Qt::ElideRight, w));
    }
}
