/*
 * Lays out a title row above an info row, with the Rescan button beside both, and forwards the
 * button's click as rescanRequested(). setResult() fills the labels; it and each resize call
 * placePath(), which moves the path label between the info row and the column. Colours are applied
 * apart from the content, by syncColors(), at construction and again when the palette changes.
 */
#include "dashboard/DashboardHeader.h"

#include "ui/DateText.h"
#include "ui/DisplaySafe.h"
#include "ui/ElidingLabel.h"
#include "ui/SymbolLabel.h"
#include "ui/SymbolTextLabel.h"
#include "ui/Symbols.h"
#include "ui/TextLabel.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel* bullet(QWidget* parent)
{
    auto* label = new TextLabel(QStringLiteral("\u2022"), parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}
}  // namespace

// The labels and the button start without a parent; adding them to the layouts below gives them
// one, and with it an owner.
DashboardHeader::DashboardHeader(QWidget* parent)
    : CardFrame(parent), m_folder(new SymbolLabel(QStringLiteral("folder.fill"))), m_name(new ElidingLabel(QString(), Qt::ElideRight)),
      m_path(new SymbolTextLabel(QStringLiteral("location"))), m_firstBullet(bullet(nullptr)),
      m_date(new SymbolTextLabel(QStringLiteral("clock"))), m_secondBullet(bullet(nullptr)),
      m_duration(new TextLabel), m_rescan(new QPushButton(QStringLiteral("Rescan")))
{
    setObjectName(QStringLiteral("dashboardHeader"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Theme::kSpacing);
    contentLayout()->addLayout(row);

    auto* column = new QVBoxLayout;
    // Kept, like m_infoRow below, because placePath() moves the path label between the two layouts
    // later.
    m_column = column;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The stretch gives the spare width to the texts, while the button keeps its own size.
    row->addLayout(column, 1);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    m_folder->setFont(Theme::font(Theme::TextStyle::title));
    m_name->setObjectName(QStringLiteral("dashboardName"));
    m_name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_name->setFont(Theme::font(Theme::TextStyle::title, QFont::Bold));
    titleRow->addWidget(m_folder, 0, Qt::AlignVCenter);
    titleRow->addWidget(m_name, 1, Qt::AlignVCenter);
    column->addLayout(titleRow);

    auto* infoRow = new QHBoxLayout;
    m_infoRow = infoRow;
    infoRow->setSpacing(16);
    const QFont subheadline = Theme::font(Theme::TextStyle::subheadline);
    m_path->setObjectName(QStringLiteral("dashboardPath"));
    // Shortening in the middle keeps both the start of the path and its last folder readable.
    m_path->setElideMode(Qt::ElideMiddle);
    m_path->setFont(subheadline);
    // As wide as the path when there is room; shortened in the middle when not.
    m_path->textLabel()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_path->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_date->setFont(subheadline);
    m_duration->setTextFormat(Qt::PlainText);
    m_duration->setFont(subheadline);
    infoRow->addWidget(m_path);
    infoRow->addWidget(m_firstBullet);
    infoRow->addWidget(m_date);
    infoRow->addWidget(m_secondBullet);
    infoRow->addWidget(m_duration);
    // Takes up the spare width so that the texts stay together at the left.
    infoRow->addStretch(1);
    column->addLayout(infoRow);

    m_rescan->setObjectName(QStringLiteral("rescanButton"));
    m_rescan->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_rescan, 0, Qt::AlignTop);
    connect(m_rescan, &QPushButton::clicked, this, &DashboardHeader::rescanRequested);
    syncColors();
}

void DashboardHeader::setResult(const AnalysisResult& result)
{
    m_name->setText(result.rootName);
    m_path->setText(result.rootPath);
    placePath();
    m_date->setText(mediumDateShortTimeText(result.scanDate));
    m_duration->setText(QStringLiteral("Scanned in ") + result.formattedDuration());
}

// Goes through displayedText(), like shownPathText(), so this is the name as drawn; pathText()
// reads the text that was set.
QString DashboardHeader::nameText() const { return m_name->displayedText(); }
QString DashboardHeader::pathText() const { return m_path->text(); }
QString DashboardHeader::shownPathText() const { return m_path->textLabel()->displayedText(); }
QString DashboardHeader::dateText() const { return m_date->text(); }
QString DashboardHeader::durationText() const { return m_duration->text(); }

void DashboardHeader::syncColors()
{
    m_folder->setColor(Theme::color(QStringLiteral("blue")));
    m_path->setTextColor(Theme::secondary());
    m_date->setTextColor(Theme::secondary());
    Theme::setTextColor(m_duration, Theme::secondary());
    Theme::setTextColor(m_firstBullet, Theme::tertiary());
    Theme::setTextColor(m_secondBullet, Theme::tertiary());
    // The icon is made with the ink of the current palette, so it has to be made anew when the
    // palette changes.
    m_rescan->setIcon(Symbols::icon(QStringLiteral("arrow.clockwise"), palette().color(QPalette::ButtonText)));
}

void DashboardHeader::resizeEvent(QResizeEvent* event)
{
    CardFrame::resizeEvent(event);
    placePath();
}

void DashboardHeader::placePath()
{
    // The room beside the Rescan button, and what one line needs with the
    // path whole: the decision depends on the width alone, so moving the path
    // (which changes only the height) never undoes itself.
    const int room = width() - 2 * Theme::kPadding - m_rescan->sizeHint().width() - Theme::kSpacing;
    const int spacing = m_infoRow->spacing();
    // Five widgets have four gaps. With a path of 300, bullets of 6, a date of 150 and a duration
    // of 110, the line needs 572 + 4 * 16 = 636. The first bullet counts even while it is hidden,
    // so the sum is the same in both arrangements.
    const int oneLine = m_path->sizeHint().width() + m_firstBullet->sizeHint().width() + m_date->sizeHint().width()
                        + m_secondBullet->sizeHint().width() + m_duration->sizeHint().width() + 4 * spacing;
    // An exact fit stays on one line: with 636 needed, a room of 636 keeps the path in the row and
    // 635 moves it.
    const bool ownLine = oneLine > room;
    if (ownLine == m_pathOnItsOwnLine)
        return;
    // The flag must match the layout that holds the path, as the next call uses it to decide
    // whether to move anything. It starts false because the constructor puts the path in the info
    // row.
    m_pathOnItsOwnLine = ownLine;
    if (ownLine) {
        m_infoRow->removeWidget(m_path);
        // Index 1 lies between the title row at 0 and the info row.
        m_column->insertWidget(1, m_path);
    } else {
        m_column->removeWidget(m_path);
        // Index 0 puts the path back in front of the first bullet.
        m_infoRow->insertWidget(0, m_path);
    }
    // With the path gone, this bullet would open the line with nothing to separate.
    m_firstBullet->setVisible(!ownLine);
}

void DashboardHeader::changeEvent(QEvent* event)
{
    CardFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        syncColors();
}
