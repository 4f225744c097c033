#include "scanning/ScanCounterBox.h"

#include "model/Formatting.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kPadding = 12;
constexpr int kGap = 6;
constexpr int kIconGap = 4;
}  // namespace

ScanCounterBox::ScanCounterBox(qint64 value, const QString& label, const QString& icon, const QColor& color,
                               QWidget* parent)
    : QWidget(parent), m_value(value), m_valueText(formatNumber(value)), m_label(label), m_icon(icon),
      m_color(color),
      m_numberFont(Theme::font(Theme::TextStyle::title2, QFont::Bold, Theme::Design::rounded, true)),
      m_labelFont(Theme::font(Theme::TextStyle::caption)),
      m_iconSize(qRound(Symbols::pixelSizeFor(Theme::font(Theme::TextStyle::caption))))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ScanCounterBox::setValue(qint64 value)
{
    if (value == m_value)
        return;
    m_value = value;
    m_valueText = formatNumber(value);
    update();
}

QSize ScanCounterBox::sizeHint() const
{
    const QFontMetrics number(m_numberFont);
    const QFontMetrics label(m_labelFont);
    const int width = m_iconSize + kIconGap + number.horizontalAdvance(QStringLiteral("0,000,000"));
    return {width, kPadding + std::max(m_iconSize, number.height()) + kGap + label.height() + kPadding};
}

void ScanCounterBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics number(m_numberFont);
    const QFontMetrics label(m_labelFont);
    const int rowHeight = std::max(m_iconSize, number.height());
    const int textWidth = std::min(number.horizontalAdvance(m_valueText), width() - m_iconSize - kIconGap);
    const int rowWidth = m_iconSize + kIconGap + textWidth;
    const int x = (width() - rowWidth) / 2;
    const int y = kPadding;
    Symbols::paint(p, QRectF(x, y + (rowHeight - m_iconSize) / 2.0, m_iconSize, m_iconSize), m_icon, m_color.resolve());
    p.setFont(m_numberFont);
    p.setPen(Theme::primary());
    p.drawText(QRect(x + m_iconSize + kIconGap, y, textWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
               number.elidedText(m_valueText, Qt::ElideRight, textWidth));
    p.setFont(m_labelFont);
    p.setPen(Theme::secondary());
    p.drawText(QRect(0, y + rowHeight + kGap, width(), label.height()), Qt::AlignHCenter | Qt::AlignVCenter,
               m_label);
}
