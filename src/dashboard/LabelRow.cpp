#include "dashboard/LabelRow.h"

#include "ui/DisplaySafe.h"
#include "ui/SymbolLabel.h"

#include <QHBoxLayout>
#include <QLabel>

LabelRow::LabelRow(const QString& symbol, const QString& text, Theme::TextStyle style, const QColor& color,
                   QWidget* parent)
    : QWidget(parent), m_symbol(new SymbolLabel(symbol, color, this)), m_text(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_text->setTextFormat(Qt::PlainText);
    m_symbol->setFont(Theme::font(style));
    m_text->setFont(Theme::font(style));
    setColor(color);
    setText(text);
    layout->addWidget(m_symbol, 0, Qt::AlignVCenter);
    layout->addWidget(m_text, 0, Qt::AlignVCenter);
}

QString LabelRow::text() const { return m_text->text(); }

void LabelRow::setText(const QString& text) { m_text->setText(displaySafe(text)); }

QString LabelRow::symbol() const { return m_symbol->symbol(); }

void LabelRow::setSymbol(const QString& symbol) { m_symbol->setSymbol(symbol); }

void LabelRow::setColor(const QColor& color)
{
    m_symbol->setColor(color);
    Theme::setTextColor(m_text, color);
}

void LabelRow::setTextFont(const QFont& font) { m_text->setFont(font); }

void LabelRow::setWordWrap(bool on)
{
    m_text->setWordWrap(on);
    m_text->setSizePolicy(on ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
}
