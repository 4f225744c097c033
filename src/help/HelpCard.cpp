/*
 * Stacks a header row and a caller's widget on a painted background. The layout places the
 * children, while painting draws only the rounded fill behind them.
 */
#include "help/HelpCard.h"

#include "help/HelpSymbol.h"
#include "help/HelpText.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 20;
}

HelpCard::HelpCard(const QString& title, const QString& icon, const QString& colorName, QWidget* content,
                   QWidget* parent)
    : QWidget(parent),
      m_symbol(new HelpSymbol(icon, colorName, Theme::TextStyle::title3)),
      m_title(new HelpText(title, Theme::TextStyle::title3, QFont::DemiBold)),
      m_content(content)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(Theme::kSpacing);
    header->addWidget(m_symbol, 0, Qt::AlignVCenter);
    // Factor 1 gives the title the rest of the header's width, which leaves the symbol at its own.
    header->addWidget(m_title, 1, Qt::AlignVCenter);
    layout->addLayout(header);
    // Adding the content to the card's layout makes the card its parent, and so its owner.
    layout->addWidget(m_content);
}

QString HelpCard::title() const { return m_title->text(); }

void HelpCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    // The colour is fetched at each paint, so a changed theme needs only a repaint.
    p.fillPath(path, Theme::controlBackground());
}
