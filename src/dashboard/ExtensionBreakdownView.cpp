/*
 * Shows the largest extensions as rows of bars with a closing line for those left out. The
 * constructor builds the fixed parts once; later, new data and the toggle only change the stored
 * extensions, total and flag and then call rebuild(), which derives the rows and texts from them.
 * How many rows appear and what the closing line counts is decided by ExtensionBreakdownRules.
 */
#include "dashboard/ExtensionBreakdownView.h"

#include "dashboard/CardHeader.h"
#include "dashboard/ExtensionBreakdownRules.h"
#include "dashboard/ExtensionRow.h"
#include "model/Formatting.h"
#include "ui/Symbols.h"
#include "ui/TextLabel.h"
#include "ui/Theme.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ExtensionBreakdownView::ExtensionBreakdownView(QWidget* parent)
    : CardFrame(parent), m_toggle(new QPushButton(this)), m_rowArea(new QWidget(this)),
      m_rowLayout(new QVBoxLayout(m_rowArea)), m_hiddenLine(new QWidget(this)), m_hiddenCount(new TextLabel(this)),
      m_hiddenBytes(new TextLabel(this))
{
    setObjectName(QStringLiteral("extensionBreakdown"));
    auto* header = new CardHeader(Symbols::name("doc.badge.ellipsis"), Theme::color(QStringLiteral("cyan")),
                                  QStringLiteral("File Extensions"), this);
    m_toggle->setFlat(true);
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_toggle->setFont(Theme::font(Theme::TextStyle::caption));
    // The colour is written into the style sheet as a fixed value, so the sheet has to be made
    // again after each palette change; the lambda serves both the first call and the later ones.
    auto tint = [toggle = m_toggle] {
        toggle->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; color: %1; }")
                                  .arg(Theme::color(QStringLiteral("blue")).name()));
    };
    tint();
    Theme::followPalette(m_toggle, tint);
    header->addTrailing(m_toggle);
    connect(m_toggle, &QPushButton::clicked, this, &ExtensionBreakdownView::toggleShowAll);

    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(8);

    auto* hidden = new QHBoxLayout(m_hiddenLine);
    hidden->setContentsMargins(0, 4, 0, 0);
    m_hiddenCount->setParent(m_hiddenLine);
    m_hiddenBytes->setParent(m_hiddenLine);
    Theme::style(m_hiddenCount, Theme::TextStyle::caption, Theme::Emphasis::secondary);
    Theme::style(m_hiddenBytes, Theme::TextStyle::caption, Theme::Emphasis::tertiary);
    hidden->addWidget(m_hiddenCount);
    hidden->addStretch(1);
    hidden->addWidget(m_hiddenBytes);

    contentLayout()->addWidget(header);
    contentLayout()->addWidget(m_rowArea);
    contentLayout()->addWidget(m_hiddenLine);
    rebuild();
}

void ExtensionBreakdownView::setExtensions(std::vector<ExtensionStats> extensions, qint64 totalSize)
{
    // m_showAll is left as it is, so an expanded card stays expanded when new data arrives.
    m_extensions = std::move(extensions);
    m_totalSize = totalSize;
    rebuild();
}

void ExtensionBreakdownView::toggleShowAll()
{
    m_showAll = !m_showAll;
    rebuild();
}

QString ExtensionBreakdownView::hiddenCountText() const { return m_hiddenCount->text(); }

QString ExtensionBreakdownView::hiddenBytesText() const { return m_hiddenBytes->text(); }

void ExtensionBreakdownView::rebuild()
{
    m_toggle->setText(m_showAll ? QStringLiteral("Show Less") : QStringLiteral("Show All"));
    // Rows are deleted at once and made anew, so pointers taken from rows() are invalid after any
    // rebuild. Deleting a widget also takes it out of m_rowLayout.
    for (ExtensionRow* row : m_rows)
        delete row;
    m_rows.clear();
    const qsizetype shown = ExtensionBreakdownRules::shownCount(qsizetype(m_extensions.size()), m_showAll);
    for (qsizetype i = 0; i < shown; ++i) {
        auto* row = new ExtensionRow(m_extensions[size_t(i)], m_totalSize, m_rowArea);
        m_rowLayout->addWidget(row);
        m_rows.push_back(row);
    }
    // The rows share the widest badge slot, so their bars start together.
    double slot = 0;
    for (ExtensionRow* row : m_rows)
        slot = std::max(slot, row->badgeSlot());
    // A second pass is needed because the widest slot is known only after every row has been
    // measured.
    for (ExtensionRow* row : m_rows)
        row->setBadgeSlot(slot);
    m_rowArea->setVisible(!m_rows.empty());

    const std::optional<ExtensionBreakdownRules::HiddenLine> line =
        ExtensionBreakdownRules::hiddenLine(m_extensions, m_showAll);
    if (line) {
        m_hiddenCount->setText(ExtensionBreakdownRules::hiddenText(line->count));
        m_hiddenBytes->setText(formatByteCount(line->bytes));
    } else {
        // Cleared as well as hidden, so that hiddenCountText() and hiddenBytesText() don't return
        // the figures of an earlier rebuild.
        m_hiddenCount->clear();
        m_hiddenBytes->clear();
    }
    m_hiddenLine->setVisible(line.has_value());
}
