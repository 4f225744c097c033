/*
 * Measures and paints an icon followed by a title, either as a widget or inside another
 * component's painting. Both routes go through sizeFor() and paint(), so a header drawn by hand
 * matches the widget, provided the caller passes the same font to both.
 */
#include "scanning/ScanSectionHeader.h"

#include "ui/Symbols.h"
#include "ui/TextLine.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kGap = 6;

int iconSize()
{
    // Follows the body style, not the title's own font, so the icon keeps its size whatever font
    // is passed in.
    return qRound(Symbols::pixelSizeFor(Theme::font(Theme::TextStyle::body)));
}
}  // namespace

ScanSectionHeader::ScanSectionHeader(const QString& title, const QString& icon, QWidget* parent)
    : QWidget(parent), m_title(title), m_icon(icon), m_font(titleFont())
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QFont ScanSectionHeader::titleFont() { return Theme::font(Theme::TextStyle::subheadline, QFont::DemiBold); }

QSize ScanSectionHeader::sizeFor(const QString& title, const QFont& font)
{
    const QFontMetrics fm(font);
    const int icon = iconSize();
    // With an icon of 17 and a title of 80 the width is 104, and paint() gives the title 81: its
    // advance and one spare pixel.
    return {icon + kGap + fm.horizontalAdvance(title) + 1, std::max(icon, TextLine::height(font))};
}

QSize ScanSectionHeader::sizeHint() const { return sizeFor(m_title, m_font); }

void ScanSectionHeader::paint(QPainter& painter, const QPoint& topLeft, const QString& title, const QString& icon,
                              const QFont& font)
{
    const QSize size = sizeFor(title, font);
    const int side = iconSize();
    const QColor tint = Theme::color(QStringLiteral("blue"));
    Symbols::paint(painter, QRectF(topLeft.x(), topLeft.y() + (size.height() - side) / 2.0, side, side), icon, tint);
    // The font and pen stay changed on the caller's painter, so a caller that goes on drawing must
    // set its own. Antialiasing is likewise left to the caller.
    painter.setFont(font);
    painter.setPen(Theme::primary());
    TextLine::draw(painter, QRectF(topLeft.x() + side + kGap, topLeft.y(), size.width() - side - kGap, size.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, title);
}

void ScanSectionHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Centres the row if the widget is given more height than its hint.
    paint(p, QPoint(0, (height() - sizeHint().height()) / 2), m_title, m_icon, m_font);
}
