/*
 * Shows one folder's name, size, file count and subfolder count in a row, with a hint that can
 * drop to a second line. setFolder fills in the texts and then lets placeHint choose the hint's
 * line; each resize makes that choice again. minimumSizeHint reports a width that does not depend
 * on the line the hint is on. applyColors runs at construction and after a palette change, using
 * the folder colour stored last.
 */
#include "dashboard/FolderDetailsBar.h"

#include "dashboard/LabelRow.h"
#include "model/Formatting.h"
#include "ui/InnerPanel.h"
#include "ui/ElidingLabel.h"
#include "ui/SymbolLabel.h"
#include "ui/Symbols.h"
#include "ui/TextLabel.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

FolderDetailsBar::FolderDetailsBar(QWidget* parent)
    : QWidget(parent), m_symbol(new SymbolLabel(QStringLiteral("folder.fill"), QColor(), this)),
      m_name(new ElidingLabel({}, Qt::ElideMiddle, this)), m_divider(new QFrame(this)),
      m_size(new LabelRow(Symbols::name("internaldrive"), {}, Theme::TextStyle::caption, Theme::secondary(), this)),
      m_files(new LabelRow(Symbols::name("doc"), {}, Theme::TextStyle::caption, Theme::secondary(), this)),
      m_subfolders(new LabelRow(Symbols::name("folder"), {}, Theme::TextStyle::caption, Theme::secondary(), this)),
      m_hint(new TextLabel(QStringLiteral("Double-click to drill down"), this)), m_row(new QHBoxLayout),
      m_second(new QHBoxLayout)
{
    setObjectName(QStringLiteral("folderDetails"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(2);
    m_row->setSpacing(16);
    m_second->setSpacing(0);
    layout->addLayout(m_row);
    layout->addLayout(m_second);

    auto* title = new QWidget(this);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(6);
    // The symbol and the name share one widget, so the row treats them as a single item and their
    // gap is 6 instead of the row's 16.
    m_symbol->setParent(title);
    m_name->setParent(title);
    m_symbol->setFont(Theme::font(Theme::TextStyle::caption));
    m_name->setFont(Theme::font(Theme::TextStyle::caption, QFont::Medium));
    titleLayout->addWidget(m_symbol);
    titleLayout->addWidget(m_name, 1);

    // No frame is drawn: the divider is a 1 by 16 block filled with its palette's Window colour,
    // which applyColors sets.
    m_divider->setFrameShape(QFrame::NoFrame);
    m_divider->setFixedSize(1, 16);
    m_divider->setAutoFillBackground(true);
    m_hint->setFont(Theme::font(Theme::TextStyle::caption2));

    // The figures and the hint keep their full width; the name gives way,
    // down to a short stub. When even that leaves too little room, the hint
    // moves under the figures, at the trailing edge, and the name has the
    // first line's room again, down to an ellipsis.
    for (QWidget* w : std::initializer_list<QWidget*>{m_size, m_files, m_subfolders, m_hint, m_symbol})
        w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_row->addWidget(title, 0);
    m_row->addWidget(m_divider, 0, Qt::AlignVCenter);
    m_row->addWidget(m_size);
    m_row->addWidget(m_files);
    m_row->addWidget(m_subfolders);
    m_row->addStretch(1);
    m_row->addWidget(m_hint);
    // This stretch stays first in the second line, so a hint appended by placeHint ends up at the
    // trailing edge.
    m_second->addStretch(1);
    applyColors();
}

// The layout itself is the record of where the hint is; indexOf gives -1 when the second line does
// not hold it.
bool FolderDetailsBar::isHintOnSecondLine() const { return m_second->indexOf(m_hint) >= 0; }

// Adds up the width that a single line would need and moves the hint when the bar is narrower. The
// sum includes the hint wherever it is now, so the answer does not depend on its present line.
void FolderDetailsBar::placeHint()
{
    constexpr int kNameStub = 60;
    const QMargins m = layout()->contentsMargins();
    int needed = m.left() + m.right();
    int parts = 0;
    // isHidden asks about the part itself. isVisible would also be false while a parent is hidden,
    // and the part's width would be missing from the sum.
    for (QWidget* w : std::initializer_list<QWidget*>{m_divider, m_size, m_files, m_subfolders, m_hint}) {
        if (w->isHidden())
            continue;
        needed += w->sizeHint().width();
        ++parts;
    }
    // The title: its symbol and the name down to the stub.
    needed += m_symbol->sizeHint().width() + 6 + std::min(m_name->sizeHint().width(), kNameStub);
    // One gap goes before each counted part, as the title comes first: five parts add 5 * 16 = 80.
    needed += parts * m_row->spacing();
    // With 500 needed, a width of 499 moves the hint down and 500 keeps it on the first line.
    // Without child folders the hint is hidden and belongs to the first line.
    const bool second = m_hasChildren && width() < needed;
    // Leaving early when the hint is already in place spares the layouts a change on each resize.
    if (second == isHintOnSecondLine())
        return;
    if (second) {
        m_row->removeWidget(m_hint);
        m_second->addWidget(m_hint);
    } else {
        m_second->removeWidget(m_hint);
        m_row->addWidget(m_hint);
    }
}

QSize FolderDetailsBar::minimumSizeHint() const
{
    // The least width is the bar's with the hint on a line of its own,
    // wherever the hint stands now: a least width that grew with the bar
    // would keep a card that grew from shrinking again.
    QSize least = QWidget::minimumSizeHint();
    // In both cases the hint adds nothing to the first line's width, so the inherited value
    // already fits.
    if (m_hint->isHidden() || isHintOnSecondLine())
        return least;
    const QMargins m = layout()->contentsMargins();
    const int hint = m_hint->sizeHint().width();
    // Takes the hint and the gap before it off the first line. With a row minimum of 460, a hint
    // of 140 and a gap of 16, the figures need 304; the wider of the two lines plus margins of 12
    // on each side gives 328.
    const int figures = m_row->minimumSize().width() - hint - m_row->spacing();
    least.setWidth(std::max(figures, hint) + m.left() + m.right());
    return least;
}

void FolderDetailsBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeHint();
}

void FolderDetailsBar::setFolder(const FolderInfo& folder)
{
    // Kept so that applyColors can look the symbol's colour up again when the palette changes.
    m_color = folder.color;
    m_name->setText(folder.name);
    m_size->setText(formatByteCount(folder.totalSize));
    m_files->setText(formatNumber(folder.fileCount) + QStringLiteral(" files"));
    const bool hasChildren = !folder.childFolders.empty();
    m_subfolders->setText(QString::number(folder.childFolders.size()) + QStringLiteral(" subfolders"));
    m_subfolders->setVisible(hasChildren);
    m_hasChildren = hasChildren;
    m_symbol->setColor(Theme::color(colorName(m_color)));
    m_hint->setVisible(hasChildren);
    // Has to come last, since it measures the new texts and depends on the visibility and
    // m_hasChildren set above.
    placeHint();
}

QString FolderDetailsBar::nameText() const { return m_name->text(); }

QString FolderDetailsBar::sizeText() const { return m_size->text(); }

QString FolderDetailsBar::filesText() const { return m_files->text(); }

QString FolderDetailsBar::subfoldersText() const { return m_subfolders->isHidden() ? QString() : m_subfolders->text(); }

QString FolderDetailsBar::hintText() const { return m_hasChildren ? m_hint->text() : QString(); }

bool FolderDetailsBar::isHintShown() const { return !m_hint->isHidden(); }

bool FolderDetailsBar::isNameElided() const { return m_name->isElided(); }

QColor FolderDetailsBar::symbolColor() const { return m_symbol->color(); }

void FolderDetailsBar::applyColors()
{
    m_symbol->setColor(Theme::color(colorName(m_color)));
    Theme::setTextColor(m_name, Theme::secondary());
    for (LabelRow* row : {m_size, m_files, m_subfolders})
        row->setColor(Theme::secondary());
    Theme::setTextColor(m_hint, Theme::tertiary());
    QPalette p = m_divider->palette();
    p.setColor(QPalette::Window, Theme::separator());
    m_divider->setPalette(p);
}

void FolderDetailsBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Setting the parts' colours changes their palettes, not this bar's.
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void FolderDetailsBar::paintEvent(QPaintEvent*)
{
    // Paints just the panel behind the parts, which are child widgets and draw themselves on top.
    QPainter p(this);
    InnerPanel::paint(p, QRectF(rect()), Theme::kChartRadius);
}
