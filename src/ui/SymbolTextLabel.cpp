/*
 * Lays a symbol and a text in one row and keeps the symbol's tint in step with the text colour.
 * The setters mostly forward to the two child labels; the symbol's own tint is also kept here, and
 * syncColors passes it down.
 */
#include "ui/SymbolTextLabel.h"

#include "ui/ElidingLabel.h"
#include "ui/SymbolLabel.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>

SymbolTextLabel::SymbolTextLabel(const QString& symbol, const QString& text, QWidget* parent)
    : QWidget(parent), m_symbol(new SymbolLabel(symbol)), m_text(new ElidingLabel(text, Qt::ElideNone))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The children are created without a parent and get this widget as theirs through the row. The
    // stretch of 1 gives spare width to the text.
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    syncColors();
}

QString SymbolTextLabel::symbol() const { return m_symbol->symbol(); }

void SymbolTextLabel::setSymbol(const QString& symbol) { m_symbol->setSymbol(symbol); }

QString SymbolTextLabel::text() const { return m_text->text(); }

void SymbolTextLabel::setText(const QString& text) { m_text->setText(text); }

void SymbolTextLabel::setSymbolColor(const QColor& color)
{
    m_symbolColor = color;
    syncColors();
}

void SymbolTextLabel::setTextColor(const QColor& color)
{
    // The colour goes on this widget rather than on the text child, because syncColors reads this
    // widget's palette.
    Theme::setTextColor(this, color);
    syncColors();
}

void SymbolTextLabel::setElideMode(Qt::TextElideMode mode)
{
    m_text->setElideMode(mode);
    // Ignored lets the layout make the text narrower than its size hint, which eliding needs in
    // order to take effect.
    m_text->setSizePolicy(mode == Qt::ElideNone ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                          QSizePolicy::Fixed);
}

void SymbolTextLabel::setSpacing(int spacing) { layout()->setSpacing(spacing); }

void SymbolTextLabel::syncColors()
{
    // The symbol is handed an already resolved colour, so this has to run again after each change
    // of tint or palette.
    m_symbol->setColor(m_symbolColor.isValid() ? m_symbolColor.resolve() : palette().color(QPalette::WindowText));
}

void SymbolTextLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        syncColors();
    QWidget::changeEvent(event);
}
