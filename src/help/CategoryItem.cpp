/*
 * Builds one legend entry as a single row. The name is read back from its label, so the widget
 * keeps no second copy that could get out of step.
 */
#include "help/CategoryItem.h"

#include "help/HelpSymbol.h"
#include "help/HelpText.h"

#include <QHBoxLayout>

CategoryItem::CategoryItem(const QString& name, const QString& icon, const QString& colorName, QWidget* parent)
    : QWidget(parent),
      m_symbol(new HelpSymbol(icon, colorName, Theme::TextStyle::body, 20)),
      m_name(new HelpText(name, Theme::TextStyle::body))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_symbol, 0, Qt::AlignVCenter);
    layout->addWidget(m_name, 0, Qt::AlignVCenter);
    // Both widgets have factor 0, so this factor of 1 draws the spare width past the name.
    layout->addStretch(1);
}

QString CategoryItem::name() const { return m_name->text(); }
