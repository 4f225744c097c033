/*
 * Builds one row from an icon and two texts, the texts stacked in a column of their own beside the
 * icon.
 */
#include "help/TipRow.h"

#include "help/HelpSymbol.h"
#include "help/HelpText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// The three widgets are created without a parent; adding the layouts to this row makes them its
// children, so Qt deletes them with it.
TipRow::TipRow(const QString& icon, const QString& title, const QString& description, const QString& colorName,
               QWidget* parent)
    : QWidget(parent),
      m_symbol(new HelpSymbol(icon, colorName, Theme::TextStyle::title3, 24)),
      m_title(new HelpText(title, Theme::TextStyle::body, QFont::DemiBold)),
      m_description(new HelpText(description, Theme::TextStyle::body))
{
    m_description->setEmphasis(Theme::Emphasis::secondary);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    texts->addWidget(m_title);
    texts->addWidget(m_description);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_symbol, 0, Qt::AlignTop);
    layout->addLayout(texts, 0);
    // Absorbs spare width so that the texts stay beside the symbol.
    layout->addStretch(1);
}

QString TipRow::title() const { return m_title->text(); }

QString TipRow::description() const { return m_description->text(); }
