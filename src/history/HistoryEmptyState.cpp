/*
 * Shows a placeholder column and passes its button's click on as a signal, leaving the start of a
 * scan to whoever listens. Fonts and texts are set once in the constructor; colours go through
 * syncColors, which runs there and after each palette change.
 */
#include "history/HistoryEmptyState.h"

#include "ui/ProminentButton.h"
#include "ui/SymbolLabel.h"
#include "ui/TextLabel.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

// The symbol starts with an invalid colour, which syncColors replaces before the constructor ends.
HistoryEmptyState::HistoryEmptyState(QWidget* parent)
    : QWidget(parent),
      m_symbol(new SymbolLabel(QStringLiteral("clock.arrow.circlepath"), QColor(), this)),
      m_title(new TextLabel(QStringLiteral("No Scan History"), this)),
      m_message(new QLabel(QStringLiteral("Your scan history will appear here.\nStart by analyzing a folder."), this)),
      m_newScan(new ProminentButton(QStringLiteral("New Scan"), this))
{
    setObjectName(QStringLiteral("historyEmptyState"));
    m_title->setObjectName(QStringLiteral("historyEmptyTitle"));
    m_message->setObjectName(QStringLiteral("historyEmptyMessage"));
    m_newScan->setObjectName(QStringLiteral("historyEmptyNewScan"));
    // 60 points, a point taken as a pixel as everywhere else.
    m_symbol->setSymbolSize(60);
    m_title->setTextFormat(Qt::PlainText);
    m_message->setTextFormat(Qt::PlainText);
    m_title->setFont(Theme::font(Theme::TextStyle::title2, QFont::Medium));
    m_message->setFont(Theme::font(Theme::TextStyle::subheadline));
    m_title->setAlignment(Qt::AlignCenter);
    m_message->setAlignment(Qt::AlignCenter);
    // The large control size: more room and the body font a size up.
    m_newScan->setFont(Theme::font(Theme::TextStyle::title3));
    m_newScan->setSymbol(QStringLiteral("folder.badge.plus"));
    m_newScan->setPadding(20, 8);
    m_newScan->setCornerRadius(8);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(20);
    // This stretch and its twin at the end share the spare height equally, which centres the
    // column vertically; the items centre themselves horizontally.
    column->addStretch(1);
    column->addWidget(m_symbol, 0, Qt::AlignHCenter);
    column->addWidget(m_title, 0, Qt::AlignHCenter);
    column->addWidget(m_message, 0, Qt::AlignHCenter);
    column->addWidget(m_newScan, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // Connects signal to signal; the clicked state is dropped, as newScanRequested takes no
    // argument.
    connect(m_newScan, &QAbstractButton::clicked, this, &HistoryEmptyState::newScanRequested);
    syncColors();
}

void HistoryEmptyState::syncColors()
{
    m_symbol->setColor(Theme::tertiary());
    Theme::setTextColor(m_title, Theme::primary());
    Theme::setTextColor(m_message, Theme::secondary());
}

void HistoryEmptyState::changeEvent(QEvent* event)
{
    // Lets the base class react first, then resolves the theme colours anew, since the labels hold
    // fixed colours.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        syncColors();
}
