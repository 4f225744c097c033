/*
 * Lays out an icon, a text field and a clear button in one row and paints the panel behind them.
 * Typing, setText and the clear button all act on the field, whose change signal first shows or
 * hides the clear button and is then passed on to listeners.
 */
#include "history/HistorySearchBox.h"

#include "history/HistoryActionButton.h"
#include "ui/InnerPanel.h"
#include "ui/SymbolLabel.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

HistorySearchBox::HistorySearchBox(QWidget* parent)
    : QWidget(parent),
      m_glass(new SymbolLabel(QStringLiteral("magnifyingglass"), QColor(), this)),
      m_field(new QLineEdit(this)),
      m_clear(new HistoryActionButton(QStringLiteral("xmark.circle.fill"), QString(),
                                      HistoryActionButton::Style::plain, this))
{
    setObjectName(QStringLiteral("historySearchBox"));
    m_field->setObjectName(QStringLiteral("historySearchField"));
    m_field->setPlaceholderText(QStringLiteral("Search scans..."));
    m_field->setFrame(false);
    m_field->setAccessibleName(QStringLiteral("Search scans"));
    m_field->setFont(Theme::font(Theme::TextStyle::body));
    m_clear->setObjectName(QStringLiteral("historySearchClear"));
    m_clear->setAccessibleName(QStringLiteral("Clear search"));
    m_clear->setFont(m_field->font());
    // The field starts empty and signals nothing until its text changes, so the first state is set
    // by hand.
    m_clear->setVisible(false);
    m_glass->setFont(m_field->font());

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(Theme::kSpacing);
    row->addWidget(m_glass);
    row->addWidget(m_field, 1);
    row->addWidget(m_clear);

    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        emit textChanged(text);
    });
    // Clearing makes the field emit an empty text, which runs the handler above: the button hides
    // and listeners hear of it.
    connect(m_clear, &QAbstractButton::clicked, m_field, &QLineEdit::clear);
    syncColors();
}

QString HistorySearchBox::text() const { return m_field->text(); }

// Setting the text that is already there emits no textChanged.
void HistorySearchBox::setText(const QString& text) { m_field->setText(text); }

void HistorySearchBox::syncColors()
{
    m_glass->setColor(Theme::secondary());
    QPalette p = m_field->palette();
    // The field's own background is see-through so that the panel drawn by paintEvent stays
    // visible behind the text.
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, Theme::primary());
    p.setColor(QPalette::PlaceholderText, Theme::tertiary());
    m_field->setPalette(p);
}

void HistorySearchBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    InnerPanel::paint(p, QRectF(rect()), Theme::kChartRadius);
}

void HistorySearchBox::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // syncColors changes the palette of the child field, not of this widget, so it does not lead
    // back here.
    if (event->type() == QEvent::PaletteChange)
        syncColors();
}
