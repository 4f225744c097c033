/*
 * Builds one feature line as a single row, and answers for its text by asking the label, which
 * holds the only copy.
 */
#include "help/FeatureRow.h"

#include "help/HelpSymbol.h"
#include "help/HelpText.h"

#include <QHBoxLayout>

FeatureRow::FeatureRow(const QString& icon, const QString& text, const QString& colorName, QWidget* parent)
    : QWidget(parent),
      m_symbol(new HelpSymbol(icon, colorName, Theme::TextStyle::body, 24)),
      m_text(new HelpText(text, Theme::TextStyle::body))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_symbol, 0, Qt::AlignVCenter);
    layout->addWidget(m_text, 0, Qt::AlignVCenter);
    // Takes the spare width, since symbol and text have factor 0.
    layout->addStretch(1);
}

QString FeatureRow::text() const { return m_text->text(); }
