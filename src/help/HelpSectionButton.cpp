/*
 * Lays a symbol and a title out as child widgets and paints the highlight, pressed shade and focus
 * ring behind them. A click does not select the row by itself: the owner answers the clicked
 * signal and calls setSelected. That moves m_highlight to 0 or 1, at once or through m_fade, whose
 * ticks store the value and repaint. Painting and hit testing share highlightRect, so what lights
 * up is what can be clicked.
 */
#include "help/HelpSectionButton.h"

#include "help/HelpSymbol.h"
#include "help/HelpText.h"
#include "ui/AccentColor.h"
#include "ui/AnimationSwitch.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
constexpr int kInset = 8;
constexpr int kPadH = 16;
constexpr int kPadV = 10;
constexpr qreal kRadius = 6;
constexpr int kFadeMs = 200;
}

HelpSectionButton::HelpSectionButton(const QString& icon, const QString& colorName, const QString& title,
                                     QWidget* parent)
    : QAbstractButton(parent),
      m_titleText(title),
      m_symbol(new HelpSymbol(icon, colorName, Theme::TextStyle::body, 20)),
      m_title(new HelpText(title, Theme::TextStyle::body)),
      m_fade(new QVariantAnimation(this))
{
    setAccessibleName(title);
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Mouse events over the title go straight to the row, where hitButton judges them.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* layout = new QHBoxLayout(this);
    // The content starts 24 from the widget's edge, which is 16 inside the highlight.
    layout->setContentsMargins(kInset + kPadH, kPadV, kInset + kPadH, kPadV);
    layout->setSpacing(Theme::kSpacing);
    layout->addWidget(m_symbol, 0, Qt::AlignVCenter);
    layout->addWidget(m_title, 1, Qt::AlignVCenter);

    m_fade->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_highlight = value.toReal();
        update();
    });
}

void HelpSectionButton::setSelected(bool selected)
{
    // A repeated call must not restart a fade that is already heading for this state.
    if (selected == m_selected)
        return;
    m_selected = selected;
    const qreal target = selected ? 1.0 : 0.0;
    m_fade->stop();
    const int ms = AnimationSwitch::duration(kFadeMs);
    // With animation off, or while the row is hidden, the highlight jumps to its end value.
    if (ms <= 0 || !isVisible()) {
        m_highlight = target;
        update();
        return;
    }
    m_fade->setDuration(ms);
    // Starting from the present value avoids a jump: a row deselected when its highlight has
    // reached 0.4 fades from 0.4 to 0.
    m_fade->setStartValue(m_highlight);
    m_fade->setEndValue(target);
    m_fade->start();
}

QRect HelpSectionButton::highlightRect() const { return rect().adjusted(kInset, 0, -kInset, 0); }

QSize HelpSectionButton::sizeHint() const { return layout()->sizeHint(); }

QSize HelpSectionButton::minimumSizeHint() const { return layout()->minimumSize(); }

int HelpSectionButton::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

bool HelpSectionButton::hitButton(const QPoint& pos) const { return highlightRect().contains(pos); }

void HelpSectionButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(highlightRect()), kRadius, kRadius);
    if (m_highlight > 0)
        p.fillPath(path, Theme::withAlpha(accentColor(), 0.15 * m_highlight));
    // The plain button's pressed state: a light shade while held down.
    if (isDown())
        p.fillPath(path, Theme::withAlpha(Theme::primary(), 0.08));
    if (hasFocus()) {
        p.setPen(QPen(Theme::withAlpha(accentColor(), 0.6), 1.0));
        QPainterPath ring;
        // Half a pixel inwards, the one-pixel pen covers whole pixels and stays within the
        // highlight.
        ring.addRoundedRect(QRectF(highlightRect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
        p.drawPath(ring);
    }
}
