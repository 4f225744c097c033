/*
 * Draws a tint and a centred card over the parent widget and fades both together through one
 * opacity effect. setTargeted drives everything: it raises and shows the overlay before fading in,
 * and the animation's end hides it after fading out. With a zero duration the end state is set at
 * once, without the animation.
 */
#include "app/DropOverlay.h"

#include "ui/AccentColor.h"
#include "ui/AnimationSwitch.h"
#include "ui/SymbolLabel.h"
#include "ui/TextLabel.h"
#include "ui/Theme.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {

// The card in the middle of the overlay, on the ultra-thin material.
class DropOverlayCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 20, 20);
        p.fillPath(path, Theme::windowBackground());
        p.fillPath(path, ultraThinMaterial());
    }
};

}  // namespace

DropOverlay::DropOverlay(QWidget* parent)
    : QWidget(parent),
      m_card(new DropOverlayCard(this)),
      m_note(new TextLabel(QStringLiteral("This will start a new scan"), m_card)),
      m_opacity(new QGraphicsOpacityEffect(this)),
      m_fade(new QPropertyAnimation(m_opacity, "opacity", this))
{
    setObjectName(QStringLiteral("dropOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* symbol = new SymbolLabel(QStringLiteral("folder.badge.plus"), accentColor(), m_card);
    symbol->setSymbolSize(64);
    auto* title = new TextLabel(QStringLiteral("Drop folder to analyze"), m_card);
    title->setFont(Theme::font(Theme::TextStyle::title2, QFont::DemiBold));
    m_note->setObjectName(QStringLiteral("dropOverlayNote"));
    Theme::style(m_note, Theme::TextStyle::subheadline, Theme::Emphasis::secondary);

    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(16);
    for (QWidget* w : std::initializer_list<QWidget*>{symbol, title, m_note})
        column->addWidget(w, 0, Qt::AlignHCenter);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_card, 0, Qt::AlignCenter);
    layout->addStretch();

    m_opacity->setOpacity(0);
    // The effect applies to the widget and its children, so the card fades along with the tint.
    setGraphicsEffect(m_opacity);
    m_fade->setEasingCurve(QEasingCurve::InOutQuad);
    // Both directions end here; only a finished fade-out may hide the overlay.
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        if (!m_targeted)
            hide();
    });
    hide();
}

void DropOverlay::setTargeted(bool targeted)
{
    if (m_targeted == targeted)
        return;
    m_targeted = targeted;
    m_fade->stop();
    const int duration = AnimationSwitch::duration(200);
    if (targeted) {
        // Siblings created later would otherwise lie above the overlay.
        raise();
        show();
    }
    // No animation runs in this case, so its finished handler cannot do the hiding.
    if (duration <= 0) {
        m_opacity->setOpacity(targeted ? 1 : 0);
        if (!targeted)
            hide();
        return;
    }
    m_fade->setDuration(duration);
    // Starting from the present opacity avoids a jump when the direction changes midway: a drag
    // that leaves at 0.4 fades from 0.4 to 0, not from 1.
    m_fade->setStartValue(m_opacity->opacity());
    m_fade->setEndValue(targeted ? 1.0 : 0.0);
    m_fade->start();
}

void DropOverlay::setShowsNewScanNote(bool shows) { m_note->setVisible(shows); }

// Asks for the note's own hidden flag, since isVisible would also be false whenever the overlay
// itself is hidden.
bool DropOverlay::showsNewScanNote() const { return !m_note->isHidden(); }

void DropOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Theme::withAlpha(accentColor(), 0.1));
}
