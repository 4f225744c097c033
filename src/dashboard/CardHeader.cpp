/*
 * Places symbol, title and a stretch in one row; addTrailing() appends behind the stretch, so its
 * widgets gather at the right edge while the title stays left. The title label is also where
 * title() reads its text from.
 */
#include "dashboard/CardHeader.h"

#include "ui/SymbolLabel.h"
#include "ui/TextLabel.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>

CardHeader::CardHeader(const QString& symbol, const QColor& tint, const QString& title, QWidget* parent)
    : QWidget(parent), m_layout(new QHBoxLayout(this)), m_symbol(new SymbolLabel(symbol, tint, this)),
      m_title(new TextLabel(title, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(Theme::kSpacing);
    m_symbol->setFont(Theme::font(Theme::TextStyle::headline));
    m_title->setTextFormat(Qt::PlainText);
    Theme::style(m_title, Theme::TextStyle::headline);
    m_layout->addWidget(m_symbol, 0, Qt::AlignVCenter);
    m_layout->addWidget(m_title, 0, Qt::AlignVCenter);
    m_layout->addStretch(1);
}

QString CardHeader::title() const { return m_title->text(); }

void CardHeader::addTrailing(QWidget* widget)
{
    // The header takes ownership, so the widget is deleted along with it.
    widget->setParent(this);
    m_layout->addWidget(widget, 0, Qt::AlignVCenter);
}
