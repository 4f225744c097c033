/*
 * Paints a faint tinted tile with a caption-style label and a placeholder bar below it, and takes
 * no updates after construction. The size hints and the painting build the same column from the
 * padding, gap and bar constants, so a change to one must be made in the other.
 */
#include "scanning/LoadingStatBoxSkeleton.h"

#include "scanning/ScanningTilePaint.h"
#include "ui/TextLine.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kPadding = 10;
constexpr int kGap = 4;
constexpr int kBarWidth = 50;
constexpr int kBarHeight = 16;
}  // namespace

LoadingStatBoxSkeleton::LoadingStatBoxSkeleton(const QString& label, const QColor& color, QWidget* parent)
    : QWidget(parent), m_label(label), m_color(color), m_font(Theme::font(Theme::TextStyle::caption))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize LoadingStatBoxSkeleton::sizeHint() const
{
    const QFontMetrics fm(m_font);
    return {2 * kPadding + std::max(kBarWidth, fm.horizontalAdvance(m_label)),
            2 * kPadding + TextLine::height(m_font) + kGap + kBarHeight};
}

// Leaves the label out of the width, since painting elides it; the bar is never shortened and so
// sets the limit.
QSize LoadingStatBoxSkeleton::minimumSizeHint() const { return {2 * kPadding + kBarWidth, sizeHint().height()}; }

void LoadingStatBoxSkeleton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    scanningtile::fill(p, rect(), m_color.resolve(), 0.05);

    const QFontMetrics fm(m_font);
    // Clamped because a tile narrower than 20 would give the label a negative width.
    const int room = std::max(0, width() - 2 * kPadding);
    p.setFont(m_font);
    p.setPen(Theme::secondary());
    const int line = TextLine::height(m_font);
    TextLine::draw(p, QRectF(kPadding, kPadding, room, line), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(m_label, Qt::ElideRight, room));
    scanningtile::placeholderBar(p, QRectF(kPadding, kPadding + line + kGap, kBarWidth, kBarHeight));
}
