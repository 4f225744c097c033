/*
 * Paints a filled circle and, in its centre, a symbol coloured by a gradient. The symbol is
 * prepared in an image of its own on each paint, because the gradient must replace the symbol's
 * pixels without touching the circle already drawn. The shadow comes from an effect set once in
 * the constructor.
 */
#include "landing/HeroBadge.h"

#include "ui/AccentColor.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr int kDiameter = 100;
constexpr int kSymbolSize = 44;
}

HeroBadge::HeroBadge(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kDiameter, kDiameter);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(Theme::withAlpha(Qt::black, 0.1));
    shadow->setBlurRadius(40);  // a blur radius of twice the shadow's radius of 20
    shadow->setOffset(0, 10);
    setGraphicsEffect(shadow);
}

void HeroBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::windowBackground());
    p.drawEllipse(rect());
    p.setBrush(ultraThinMaterial());
    p.drawEllipse(rect());

    // The symbol is drawn in white as a mask, then the gradient through it.
    const QRectF symbolRect((width() - kSymbolSize) / 2.0, (height() - kSymbolSize) / 2.0, kSymbolSize, kSymbolSize);
    // The image is sized in device pixels, 88 by 88 at a ratio of 2, and told its ratio so that
    // drawing still uses 44 by 44 units.
    QImage mask(symbolRect.size().toSize() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(devicePixelRatioF());
    mask.fill(Qt::transparent);
    {
        QPainter m(&mask);
        m.setRenderHint(QPainter::Antialiasing);
        Symbols::paint(m, QRectF(0, 0, kSymbolSize, kSymbolSize), QStringLiteral("chart.pie.fill"), Qt::white);
        // SourceIn keeps the gradient only where the symbol has alpha.
        m.setCompositionMode(QPainter::CompositionMode_SourceIn);
        QLinearGradient gradient(0, 0, kSymbolSize, kSymbolSize);
        gradient.setColorAt(0, Theme::color(QStringLiteral("blue")));
        gradient.setColorAt(1, Theme::color(QStringLiteral("purple")));
        m.fillRect(QRectF(0, 0, kSymbolSize, kSymbolSize), gradient);
    }
    p.drawImage(symbolRect.topLeft(), mask);
}
