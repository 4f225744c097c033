/*
 * Draws a capsule-shaped button whose size follows from its font and text. The constructor sets
 * both before a layout can ask for sizeHint, and paintEvent measures them again to centre the
 * symbol and the text.
 */
#include "landing/SelectFolderButton.h"

#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kPadX = 32, kPadY = 14, kGap = 10;
}

SelectFolderButton::SelectFolderButton(QWidget* parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("selectFolderButton"));
    setText(QStringLiteral("Select Folder"));
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
    setFont(Theme::font(Theme::TextStyle::title3, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    // The effect keeps the colour it was given, while paintEvent asks Theme afresh each time. The
    // colour is therefore set through a function that runs once here and is also handed to
    // Theme::followPalette.
    auto tint = [shadow] { shadow->setColor(Theme::withAlpha(Theme::color(QStringLiteral("blue")), 0.3)); };
    tint();
    Theme::followPalette(this, tint);
    shadow->setBlurRadius(20);
    shadow->setOffset(0, 5);
    setGraphicsEffect(shadow);
}

QSize SelectFolderButton::sizeHint() const
{
    const QFontMetrics m(font());
    const int icon = m.height();
    // The symbol is a square as high as the font. With a font height of 20 and a text 100 wide
    // this gives 32 + 20 + 10 + 100 + 32 = 194 by 48.
    return {kPadX + icon + kGap + m.horizontalAdvance(text()) + kPadX, kPadY + m.height() + kPadY};
}

void SelectFolderButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = rect();
    QPainterPath capsule;
    capsule.addRoundedRect(frame, frame.height() / 2, frame.height() / 2);
    QLinearGradient gradient(frame.topLeft(), frame.topRight());
    gradient.setColorAt(0, Theme::color(QStringLiteral("blue")));
    gradient.setColorAt(1, Theme::color(QStringLiteral("purple")));
    p.fillPath(capsule, gradient);
    if (isDown())
        p.fillPath(capsule, QColor(0, 0, 0, 40));

    const QFontMetricsF m(font());
    const qreal icon = m.height();
    const qreal contentWidth = icon + kGap + m.horizontalAdvance(text());
    // At the hinted width of 194 the content takes 130, so left is 32, the same as kPadX.
    const qreal left = (frame.width() - contentWidth) / 2;
    Symbols::paint(p, QRectF(left, (frame.height() - icon) / 2, icon, icon), QStringLiteral("folder"), Qt::white);
    p.setPen(Qt::white);
    p.setFont(font());
    p.drawText(QRectF(left + icon + kGap, 0, frame.width() - left - icon - kGap, frame.height()),
               Qt::AlignLeft | Qt::AlignVCenter, text());
}
