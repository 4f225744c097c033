/*
 * Builds one breadcrumb entry from a chevron and a tool button, its text colour and enabled state
 * derived from m_isLast. set() stores the new state before it recolours, since applyColors reads
 * it. The children's colours and fonts are set on them directly, so applyColors and applyFonts run
 * again when the palette or the application font changes.
 */
#include "dashboard/BreadcrumbPathItem.h"

#include "dashboard/BreadcrumbText.h"
#include "ui/SymbolLabel.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

BreadcrumbPathItem::BreadcrumbPathItem(QWidget* parent)
    : QWidget(parent), m_chevron(new SymbolLabel(QStringLiteral("chevron.right"), Theme::tertiary(), this)),
      m_button(new QToolButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_button->setAutoRaise(true);
    m_button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    applyFonts();
    m_button->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_chevron, 0, Qt::AlignVCenter);
    layout->addWidget(m_button, 0, Qt::AlignVCenter);
    connect(m_button, &QToolButton::clicked, this, &BreadcrumbPathItem::tapped);
    applyColors();
}

void BreadcrumbPathItem::set(const QString& name, bool isLast)
{
    m_name = name;
    m_isLast = isLast;
    m_button->setText(BreadcrumbText::buttonText(name));
    // A disabled button emits no clicked on a press, so the last entry sends no tapped; an entry
    // reused further up the path is enabled again here.
    m_button->setEnabled(!isLast);
    applyColors();
}

void BreadcrumbPathItem::applyColors()
{
    m_chevron->setColor(Theme::tertiary());
    const QColor text = m_isLast ? Theme::primary() : Theme::color(QStringLiteral("blue"));
    QPalette p = m_button->palette();
    // The last entry's button is disabled, so without the Disabled group its text would take the
    // palette's disabled colour instead of the primary one.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::ButtonText, text);
    m_button->setPalette(p);
}

void BreadcrumbPathItem::applyFonts()
{
    m_chevron->setFont(Theme::font(Theme::TextStyle::caption2));
    m_button->setFont(Theme::font(Theme::TextStyle::caption));
}

void BreadcrumbPathItem::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

bool BreadcrumbPathItem::event(QEvent* event)
{
    // Entries made before and after a change of the application font look alike.
    if (event->type() == QEvent::ApplicationFontChange)
        applyFonts();
    return QWidget::event(event);
}
