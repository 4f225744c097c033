/*
 * Shows a list of files as a card with a foldable body, a search field, a sortable table and
 * actions on single files or on the selection. The model decides which rows are shown and in what
 * order, while the selection lives here as a set of ids, so it outlasts searching, sorting and a
 * new list. After each of these the set is written back into the table; edits made in the table
 * flow the other way, into the set. Requests to reveal or open a file go out through the actions
 * object, and failures come back as signals. Column widths, wheel events and the minute timer are
 * handled from event filters on the table and its viewport.
 */
#include "dashboard/LargestFilesSection.h"

#include "dashboard/LargestFilesDelegate.h"
#include "model/FileNameCodec.h"
#include "ui/InnerPanel.h"
#include "ui/AnimationSwitch.h"
#include "ui/FileActions.h"
#include "ui/SymbolLabel.h"
#include "ui/Symbols.h"
#include "ui/TextLabel.h"
#include "ui/Theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>

namespace {
// Applied as the fixed section size of the vertical header, so rows are not measured by their
// contents.
constexpr int kRowHeight = 40;
constexpr int kFoldMs = 200;
// The "Modified" texts are told anew once a minute while the table shows.
constexpr int kDateRefreshMs = 60 * 1000;

// The columns' widths: the least each keeps, and the width each starts with
// ("Name" takes the rest of the row; "Depth" is fixed).
constexpr std::array<int, LargestFilesModel::columnCount_> kMinimumWidths{200, 80, 60, 80, 50};
// Also the first value of the wanted widths, from which keepColumnWidths works out the shown ones.
constexpr std::array<int, LargestFilesModel::columnCount_> kIdealWidths{300, 100, 80, 100, 50};
// The columns the user sizes, in the order they give way to "Name".
constexpr std::array<int, 3> kGivingWay{LargestFilesModel::modifiedColumn, LargestFilesModel::typeColumn,
                                        LargestFilesModel::sizeColumn};

QDateTime systemNow() { return QDateTime::currentDateTimeUtc(); }

// True for the three columns whose dragged width is remembered. "Name" stretches and "Depth" is
// fixed, so a resize of either is not taken as a wish of the user.
bool userSized(int column)
{
    return std::find(kGivingWay.begin(), kGivingWay.end(), column) != kGivingWay.end();
}

}  // namespace

// Most child widgets are made without a parent here; adding them to a layout in the body hands
// them to the widget that layout belongs to, which then deletes them. The order inside matters:
// the model is set before the selection model is connected, and the starting widths are set before
// the resize signal is.
LargestFilesSection::LargestFilesSection(FileActions& actions, QWidget* parent)
    : QWidget(parent), m_actions(&actions), m_model(new LargestFilesModel(this)),
      m_clock(&systemNow), m_dateTimer(new QTimer(this)),
      m_collapse(new QToolButton),
      m_chevron(new SymbolLabel(QStringLiteral("chevron.down"))),
      m_symbol(new SymbolLabel(QStringLiteral("doc.text.magnifyingglass"))), m_title(new TextLabel),
      m_count(new TextLabel), m_reveal(new QPushButton(QStringLiteral("Reveal in File Manager"))),
      m_searchRow(new QWidget), m_glass(new SymbolLabel(QStringLiteral("magnifyingglass"))), m_search(new QLineEdit),
      m_clear(new QToolButton), m_table(new QTableView)
{
    setObjectName(QStringLiteral("largestFilesSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header row.
    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(Theme::kPadding, Theme::kPadding, Theme::kPadding, Theme::kPadding);
    headerRow->setSpacing(Theme::kSpacing);
    // The fold button is a tool button with a layout of its own inside, holding the chevron,
    // symbol, title and count. Its own size hint knows nothing of that layout, so refreshHeader
    // sets its size.
    m_collapse->setObjectName(QStringLiteral("collapseButton"));
    m_collapse->setAutoRaise(true);
    m_collapse->setCursor(Qt::PointingHandCursor);
    m_collapse->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    auto* label = new QHBoxLayout(m_collapse);
    label->setContentsMargins(0, 0, 0, 0);
    label->setSpacing(8);
    m_chevron->setFont(Theme::font(Theme::TextStyle::caption));
    m_symbol->setFont(Theme::font(Theme::TextStyle::headline));
    m_title->setText(QStringLiteral("Largest Files"));
    m_title->setFont(Theme::font(Theme::TextStyle::headline));
    m_count->setTextFormat(Qt::PlainText);
    m_count->setFont(Theme::font(Theme::TextStyle::subheadline));
    for (QWidget* w : {static_cast<QWidget*>(m_chevron), static_cast<QWidget*>(m_symbol),
                       static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_count)}) {
        // The labels lie on top of the button; with this, a press on the title or count reaches
        // the button and folds the card.
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->addWidget(w, 0, Qt::AlignVCenter);
    }
    connect(m_collapse, &QToolButton::clicked, this, &LargestFilesSection::toggleExpanded);
    headerRow->addWidget(m_collapse);
    headerRow->addStretch(1);
    m_reveal->setObjectName(QStringLiteral("revealSelectedButton"));
    m_reveal->setFont(Theme::font(Theme::TextStyle::caption));
    // The header keeps the button's room while it is hidden: a selection
    // moves nothing below it.
    QSizePolicy revealPolicy = m_reveal->sizePolicy();
    revealPolicy.setRetainSizeWhenHidden(true);
    m_reveal->setSizePolicy(revealPolicy);
    m_reveal->hide();
    connect(m_reveal, &QPushButton::clicked, this, &LargestFilesSection::revealSelected);
    headerRow->addWidget(m_reveal);
    column->addWidget(header);

    // Search row.
    auto* searchOuter = new QHBoxLayout(m_searchRow);
    searchOuter->setContentsMargins(Theme::kPadding, 0, Theme::kPadding, 8);
    auto* box = new InnerPanel(m_searchRow);
    auto* searchRow = new QHBoxLayout(box);
    searchRow->setContentsMargins(8, 8, 8, 8);
    searchRow->setSpacing(Theme::kSpacing);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(QStringLiteral("Search files..."));
    m_search->setFrame(false);
    m_search->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    m_clear->setObjectName(QStringLiteral("clearSearchButton"));
    m_clear->setAutoRaise(true);
    m_clear->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    m_clear->hide();
    searchRow->addWidget(m_glass, 0, Qt::AlignVCenter);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_clear, 0, Qt::AlignVCenter);
    searchOuter->addWidget(box);
    // Runs for typing and for the clear button alike. The model narrows its rows first, and only
    // then can the selection be put back, because it is applied by row number.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        m_model->setSearchText(text);
        restoreSelection();
        // A new query shows its matches from the first.
        m_table->scrollToTop();
    });
    // Clearing the field emits textChanged, so the full list, the selection and the hidden clear
    // button follow from the handler above.
    connect(m_clear, &QToolButton::clicked, m_search, &QLineEdit::clear);
    // The search row and the table fold away together.
    m_body = new QWidget(this);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    column->addWidget(m_body);
    body->addWidget(m_searchRow);

    // Table.
    m_table->setObjectName(QStringLiteral("largestFilesTable"));
    m_table->setModel(m_model);
    m_table->setItemDelegate(new LargestFilesDelegate(m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setAlternatingRowColors(true);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Makes the table emit customContextMenuRequested in place of a menu of its own. The position
    // it carries is in viewport coordinates, which is what showContextMenu expects.
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView* columns = m_table->horizontalHeader();
    columns->setHighlightSections(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setSectionsClickable(true);
    columns->setSortIndicatorShown(true);
    // Matches the model's starting order, size with the largest first. The model is not asked
    // here, so a change to its default order needs a change here too.
    columns->setSortIndicator(LargestFilesModel::sizeColumn, Qt::DescendingOrder);
    // The header's own floor is the narrowest column's; each column's own
    // minimum is kept by keepColumnWidths.
    columns->setMinimumSectionSize(*std::min_element(kMinimumWidths.begin(), kMinimumWidths.end()));
    columns->setSectionResizeMode(LargestFilesModel::nameColumn, QHeaderView::Stretch);
    for (int c : kGivingWay)
        columns->resizeSection(c, kIdealWidths[size_t(c)]);
    columns->setSectionResizeMode(LargestFilesModel::depthColumn, QHeaderView::Fixed);
    columns->resizeSection(LargestFilesModel::depthColumn, kIdealWidths[LargestFilesModel::depthColumn]);
    // The wanted widths are kept apart from the shown ones: a narrow card may squeeze a column,
    // and the wanted width brings it back when there is room again.
    m_wantedWidths = kIdealWidths;
    connect(columns, &QHeaderView::sectionClicked, this, &LargestFilesSection::headerClicked);
    // Connected after the first resizeSection calls, so that setting up the columns does not run
    // the fitting against a viewport that has no final size yet.
    connect(columns, &QHeaderView::sectionResized, this, [this](int column) { keepColumnWidths(column); });
    m_table->setMinimumHeight(300);
    m_table->setMaximumHeight(400);
    // Every column at its minimum beside the vertical scroll bar.
    m_table->setMinimumWidth(std::accumulate(kMinimumWidths.begin(), kMinimumWidths.end(), 0) +
                             m_table->verticalScrollBar()->sizeHint().width());
    // Two filters for two jobs: the table itself reports Show and Hide for the timer, the viewport
    // reports Resize for the columns and Wheel for scrolling.
    m_table->installEventFilter(this);
    m_table->viewport()->installEventFilter(this);
    m_dateTimer->setInterval(kDateRefreshMs);
    connect(m_dateTimer, &QTimer::timeout, this, &LargestFilesSection::refreshDates);
    // setModel gives the view a new selection model, so this connection has to follow it. Setting
    // another model later would need the connection made again.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LargestFilesSection::selectionEdited);
    connect(m_table, &QTableView::customContextMenuRequested, this, &LargestFilesSection::showContextMenu);
    connect(m_table, &QTableView::doubleClicked, this, &LargestFilesSection::rowActivated);
    // The table stands inset, clear of the card's rounded corners.
    auto* tableInset = new QVBoxLayout;
    tableInset->setContentsMargins(8, 0, 8, 8);
    tableInset->addWidget(m_table);
    body->addLayout(tableInset);

    // Set before syncColors, which colors the menu's icons only once there is a menu. The menu is
    // made at the first right click on a row.
    m_menu = nullptr;
    refreshHeader();
    syncColors();
}

// An empty function puts the system clock back, so m_clock can be called without a check. The
// dates are told anew at once, not at the next tick of the timer.
void LargestFilesSection::setClock(std::function<QDateTime()> clock)
{
    m_clock = clock ? std::move(clock) : std::function<QDateTime()>(&systemNow);
    refreshDates();
}

void LargestFilesSection::refreshDates() { m_model->setNow(m_clock()); }

// Ids that the new list lacks drop out of the selection; the others stay, even if the search hides
// their rows. For example, with A and B selected and a new list of B and C, only B stays selected.
// This has to be worked out before the list is moved into the model.
void LargestFilesSection::setFiles(std::vector<FileInfo> files)
{
    QSet<QUuid> kept;
    for (const FileInfo& f : files)
        if (m_selection.contains(f.id))
            kept.insert(f.id);
    m_selection = kept;
    // The moment is renewed before the files go in, so the new rows are told relative to the
    // present and not to the last tick.
    refreshDates();
    m_model->setFiles(std::move(files));
    restoreSelection();
    refreshHeader();
}

// Replaces the whole set without checking the ids against the list. An id with no displayed row
// has no visible effect in the table but still counts as selected until the next setFiles drops it
// if it is absent there.
void LargestFilesSection::setSelection(const QSet<QUuid>& ids)
{
    m_selection = ids;
    restoreSelection();
    refreshHeader();
}

// Folds or unfolds the body. With animations on, the maximum height of the body is driven between
// 0 and its full height, and the finished handler lifts the cap and sets the final visibility.
// With animations off, only the visibility changes.
void LargestFilesSection::toggleExpanded()
{
    m_isExpanded = !m_isExpanded;
    refreshHeader();
    if (m_fold)
        m_fold->stop();
    // An animation stopped midway does not emit finished, so its last height cap would remain.
    // Lifting it here covers both the path without animation and the measuring for a new one.
    m_body->setMaximumHeight(QWIDGETSIZE_MAX);
    if (!AnimationSwitch::enabled()) {
        m_body->setVisible(m_isExpanded);
        return;
    }
    const int full = m_body->sizeHint().height();
    if (!m_fold) {
        m_fold = new QVariantAnimation(this);
        m_fold->setEasingCurve(QEasingCurve::InOutQuad);
        connect(m_fold, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& v) { m_body->setMaximumHeight(v.toInt()); });
        // Made once and reused for both directions: it reads m_isExpanded when it ends, not when
        // it was connected. Without lifting the cap, an opened body would stay at the height
        // measured before the animation and could not grow with the card.
        connect(m_fold, &QVariantAnimation::finished, this, [this] {
            m_body->setMaximumHeight(QWIDGETSIZE_MAX);
            m_body->setVisible(m_isExpanded);
        });
    }
    m_fold->setDuration(AnimationSwitch::duration(kFoldMs));
    // Folding starts from the present height, so a fold that interrupts an opening goes on from
    // where the body stands.
    m_fold->setStartValue(m_isExpanded ? 0 : m_body->height());
    m_fold->setEndValue(m_isExpanded ? full : 0);
    // The cap is set before the body is shown, so an opening body does not flash at full height
    // before the first step.
    m_body->setMaximumHeight(m_isExpanded ? 0 : m_body->height());
    m_body->show();
    m_fold->start();
}

// Puts the clicked column's field first and keeps the earlier keys behind it. From size
// descending, a click on "Modified" gives date ascending, then size descending; a second click
// turns the date to descending. A click on size then gives size ascending, since it was no longer
// the first key, followed by date descending.
void LargestFilesSection::headerClicked(int column)
{
    const std::optional<LargestFilesModel::Field> field = LargestFilesModel::sortField(column);
    std::vector<LargestFilesModel::SortKey> order = m_model->sortOrder();
    if (!field) {
        // The header moved its indicator; the order stays as it was.
        const LargestFilesModel::SortKey& first = order.front();
        const int shown = first.field == LargestFilesModel::Field::name ? int(LargestFilesModel::nameColumn)
                          : first.field == LargestFilesModel::Field::size ? int(LargestFilesModel::sizeColumn)
                                                                          : int(LargestFilesModel::modifiedColumn);
        m_table->horizontalHeader()->setSortIndicator(shown, first.reverse ? Qt::DescendingOrder : Qt::AscendingOrder);
        return;
    }
    LargestFilesModel::SortKey key{*field, false};
    if (!order.empty() && order.front().field == *field)
        key.reverse = !order.front().reverse;
    // The field's old entry goes before the new one is put in front, so each field stands in the
    // order at most once and the list cannot grow with every click.
    std::erase_if(order, [&](const LargestFilesModel::SortKey& k) { return k.field == *field; });
    order.insert(order.begin(), key);
    m_model->setSortOrder(std::move(order));
    m_table->horizontalHeader()->setSortIndicator(column, key.reverse ? Qt::DescendingOrder : Qt::AscendingOrder);
    restoreSelection();
    // A new order shows its first rows.
    m_table->scrollToTop();
}

// Writes the id set into the table as whole rows, and has to run whenever the displayed rows
// change, since the table's selection is tied to rows and not to files. Ids without a displayed
// row are passed over but stay in the set. An empty set skips the loop and simply clears the
// table's selection.
void LargestFilesSection::restoreSelection()
{
    // Selecting emits selectionChanged before the call returns. The flag tells selectionEdited
    // that this is the set being shown, not an edit by the user.
    m_restoring = true;
    QItemSelection rows;
    const int lastColumn = m_model->columnCount() - 1;
    for (int r = 0; !m_selection.isEmpty() && r < m_model->displayedCount(); ++r) {
        if (m_selection.contains(m_model->fileAt(r).id))
            rows.select(m_model->index(r, 0), m_model->index(r, lastColumn));
    }
    // All rows go in with one call, so the selection is cleared and filled in one change and not
    // row by row.
    m_table->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    m_restoring = false;
}

// Merges the table's selection into the set, touching only the ids of displayed rows. With A and B
// selected and B hidden by the search, clicking C alone removes A, adds C and leaves B, so the set
// becomes B and C.
void LargestFilesSection::selectionEdited()
{
    if (m_restoring)
        return;
    // Rows the search hides stay selected; the shown rows say what they are now.
    QSet<QUuid> shownSelected;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        shownSelected.insert(m_model->fileAt(index.row()).id);
    for (int r = 0; r < m_model->displayedCount(); ++r) {
        const QUuid& id = m_model->fileAt(r).id;
        if (shownSelected.contains(id))
            m_selection.insert(id);
        else
            m_selection.remove(id);
    }
    refreshHeader();
}

// Works on the id set and the full list, not on the table's rows, so the sort order and the search
// have no say in which paths are sent or in what order.
void LargestFilesSection::revealSelected()
{
    // The first file of each selected id, in the order of the list handed
    // in (the largest first), also one the search hides.
    QStringList paths;
    QSet<QUuid> found;
    for (const FileInfo& f : m_model->files()) {
        if (m_selection.contains(f.id) && !found.contains(f.id)) {
            found.insert(f.id);
            paths << f.path;
        }
    }
    reveal(paths);
}

void LargestFilesSection::revealFile(const FileInfo& file) { reveal(QStringList{file.path}); }

// Asks for each path separately but reports failures once, in one signal. If of three paths the
// last fails first, the first is shown and the second fails at the end, the signal comes with that
// third answer and lists the second path, then the third. When all are shown, there is no signal.
void LargestFilesSection::reveal(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // The answers may come in any order, at once or later; the last one
    // announces the failed paths in the order they were asked.
    enum class Answer : char { pending, shown, failed };
    struct Batch {
        QStringList paths;
        std::vector<Answer> answers;
        qsizetype pending;
    };
    // The count starts at the full number of paths before the first request. Counting up as
    // requests go out would let an answer given at once look like the last one. The callbacks
    // share the batch, which lives until the last of them is gone.
    auto batch = std::make_shared<Batch>(Batch{paths, std::vector<Answer>(size_t(paths.size()), Answer::pending),
                                               paths.size()});
    for (qsizetype i = 0; i < paths.size(); ++i) {
        m_actions->reveal(paths.at(i), [self = QPointer(this), batch, i](bool carriedOut) {
            Answer& answer = batch->answers[size_t(i)];
            // Each path counts once: a second answer for the same path is dropped, or the count
            // would reach zero before the other paths are answered.
            if (answer != Answer::pending)
                return;
            answer = carriedOut ? Answer::shown : Answer::failed;
            // The answer is counted even if the card is gone by then; the guarded pointer only
            // holds back the signal.
            if (--batch->pending > 0 || !self)
                return;
            QStringList failed;
            for (qsizetype k = 0; k < batch->paths.size(); ++k)
                if (batch->answers[size_t(k)] == Answer::failed)
                    failed << batch->paths.at(k);
            if (!failed.isEmpty())
                emit self->revealFailed(failed);
        });
    }
}

void LargestFilesSection::copyPath(const FileInfo& file)
{
    // A path that is not valid text is copied in a form that leads back to the file.
    m_actions->copyPath(FileNameCodec::shellForm(file.path));
}

// The path is copied into the callback, because the answer may come after the list, and with it
// the file this reference points to, has been replaced.
void LargestFilesSection::openFile(const FileInfo& file)
{
    m_actions->open(file.path, [self = QPointer(this), path = file.path](bool carriedOut) {
        if (!carriedOut && self)
            emit self->openFailed(path);
    });
}

// Opens the menu for the row under the pointer and does nothing below the last row. The row's
// selection is not consulted: the actions work on this one file, even when several are selected.
void LargestFilesSection::showContextMenu(const QPoint& pos)
{
    const QModelIndex index = m_table->indexAt(pos);
    if (!index.isValid())
        return;
    // The id is kept, not the row or a pointer: popup returns at once, and the list may be sorted,
    // searched or replaced while the menu is open. The file is looked up again when an action is
    // chosen, and if it is gone, nothing happens.
    m_menuFile = m_model->fileAt(index.row()).id;
    if (!m_menu) {
        // One menu for the card's life; its actions act on the row last clicked.
        m_menu = new QMenu(this);
        m_menu->setObjectName(QStringLiteral("largestFilesMenu"));
        const auto act = [this](void (LargestFilesSection::*action)(const FileInfo&)) {
            return [this, action] {
                if (const FileInfo* f = m_model->findFile(m_menuFile))
                    (this->*action)(*f);
            };
        };
        connect(m_menu->addAction(QStringLiteral("Reveal in File Manager")), &QAction::triggered, this,
                act(&LargestFilesSection::revealFile));
        connect(m_menu->addAction(QStringLiteral("Copy Path")), &QAction::triggered, this,
                act(&LargestFilesSection::copyPath));
        m_menu->addSeparator();
        connect(m_menu->addAction(QStringLiteral("Open")), &QAction::triggered, this,
                act(&LargestFilesSection::openFile));
        // The earlier calls of syncColors found no menu, so the new actions get their icons here.
        syncColors();
    }
    m_menu->popup(m_table->viewport()->mapToGlobal(pos));
}

// A double click reveals the file in the file manager; opening it is left to the menu.
void LargestFilesSection::rowActivated(const QModelIndex& index)
{
    if (index.isValid())
        revealFile(m_model->fileAt(index.row()));
}

QString LargestFilesSection::countText() const { return m_count->text(); }

// Brings the count, the chevron and the reveal button in line with the state; call it after any
// change to the files, the selection or the folding. The count is of all files handed in, so it
// does not fall while a search narrows the table.
void LargestFilesSection::refreshHeader()
{
    m_count->setText(QStringLiteral("(") + QString::number(m_model->files().size()) + QStringLiteral(")"));
    m_chevron->setSymbol(m_isExpanded ? Symbols::name("chevron.down") : Symbols::name("chevron.right"));
    // Follows the id set and not the table, so the button stays while the selected rows are hidden
    // by the search.
    m_reveal->setVisible(!m_selection.isEmpty());
    // The count's text has just changed, and with it the width the labels need, so the button is
    // fitted to its layout again.
    m_collapse->setFixedSize(m_collapse->layout()->sizeHint());
}

// Takes the colors from this widget's palette and the theme and hands them to the children. It
// runs at the end of construction, when the menu is made and at each palette change, so anything
// colored by hand belongs here.
void LargestFilesSection::syncColors()
{
    // Alternate rows a shade off the base in either appearance.
    QPalette tablePalette = m_table->palette();
    const QColor base = palette().color(QPalette::Base);
    const QColor ink = palette().color(QPalette::Text);
    // Goes the fraction t of the way from the base to the text color. With a white base and black
    // text, 0.04 gives 0.96 in each channel, a slightly darker row; on a dark base the same step
    // makes it lighter.
    const auto mixed = [&](double t) {
        return QColor::fromRgbF(float(base.redF() + (ink.redF() - base.redF()) * t),
                                float(base.greenF() + (ink.greenF() - base.greenF()) * t),
                                float(base.blueF() + (ink.blueF() - base.blueF()) * t));
    };
    tablePalette.setColor(QPalette::Base, base);
    tablePalette.setColor(QPalette::AlternateBase, mixed(0.04));
    m_table->setPalette(tablePalette);
    m_chevron->setColor(Theme::secondary());
    m_symbol->setColor(Theme::color(QStringLiteral("green")));
    Theme::setTextColor(m_count, Theme::secondary());
    m_glass->setColor(Theme::secondary());
    m_clear->setIcon(Symbols::icon(QStringLiteral("xmark.circle.fill"), Theme::secondary()));
    m_reveal->setIcon(Symbols::icon(QStringLiteral("folder"), palette().color(QPalette::ButtonText)));
    if (m_menu) {
        const QColor ink = palette().color(QPalette::WindowText);
        // The positions follow the order in which showContextMenu adds the actions. The separator
        // counts as an action and holds place 2, so "Open" is at 3; adding or moving an entry
        // means changing these too.
        const QList<QAction*> items = m_menu->actions();
        items[0]->setIcon(Symbols::icon(QStringLiteral("folder"), ink));
        items[1]->setIcon(Symbols::icon(QStringLiteral("doc.on.doc"), ink));
        items[3]->setIcon(Symbols::icon(QStringLiteral("arrow.up.right.square"), ink));
    }
}

void LargestFilesSection::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        syncColors();
}

// Tells whether the table or the page around it gets a wheel event. A notch of a mouse wheel is
// judged alone: at the last row, a turn downward goes to the page and a turn upward to the table.
bool LargestFilesSection::tableTakesWheel(const QWheelEvent& event)
{
    // Touchpads may give exact pixels; where there are none, the wheel's angle is used. Only the
    // sign of y matters below, and a negative y means scrolling down.
    const QPoint delta = event.pixelDelta().isNull() ? event.angleDelta() : event.pixelDelta();
    const QScrollBar* bar = m_table->verticalScrollBar();
    const bool canScroll = delta.y() < 0 ? bar->value() < bar->maximum() : bar->value() > bar->minimum();
    switch (event.phase()) {
    case Qt::NoScrollPhase:
        // A mouse wheel: each notch on its own.
        return canScroll;
    // The start and end of a gesture clear the owner, so the next gesture is decided afresh by its
    // first vertical move.
    case Qt::ScrollBegin:
        m_wheelTaker = WheelTaker::none;
        return true;
    case Qt::ScrollEnd:
        m_wheelTaker = WheelTaker::none;
        return true;
    case Qt::ScrollUpdate:
    case Qt::ScrollMomentum:
        // A gesture stays with whoever took its first move, so that the page
        // does not jump when the table reaches its end halfway.
        if (m_wheelTaker == WheelTaker::none && delta.y() != 0)
            m_wheelTaker = canScroll ? WheelTaker::table : WheelTaker::page;
        return m_wheelTaker != WheelTaker::page;
    }
    return canScroll;
}

// Fits the columns to the viewport so that "Name" keeps at least 200. In a viewport of 500 the
// ideal widths need 330 beside "Name", which is 30 too many: "Modified" gives 20 and stops at its
// minimum of 80, "Type" gives 10 and becomes 70, and size keeps its 100.
void LargestFilesSection::keepColumnWidths(int dragged)
{
    if (m_fittingColumns)
        return;
    QHeaderView* columns = m_table->horizontalHeader();
    const bool byUser = userSized(dragged);
    // Only a drag changes a wanted width. When the viewport or "Name" changes size, the wanted
    // widths are read and left alone.
    if (byUser)
        m_wantedWidths[size_t(dragged)] = columns->sectionSize(dragged);
    std::array<int, LargestFilesModel::columnCount_> widths = m_wantedWidths;
    for (int c : kGivingWay)
        widths[size_t(c)] = std::max(widths[size_t(c)], kMinimumWidths[size_t(c)]);
    // "Name" keeps its minimum: the dragged column gives way first, then the
    // others from the right, each down to its own minimum.
    int others = 0;
    for (int c = 0; c < LargestFilesModel::columnCount_; ++c)
        if (c != LargestFilesModel::nameColumn)
            others += widths[size_t(c)];
    // What the columns need beyond the viewport, with "Name" at its minimum. Zero or less means
    // there is room to spare; nothing is taken then, and "Name" stretches over the rest.
    int excess = others + kMinimumWidths[LargestFilesModel::nameColumn] - m_table->viewport()->width();
    const auto giveWay = [&](int c) {
        const int taken = std::clamp(widths[size_t(c)] - kMinimumWidths[size_t(c)], 0, std::max(excess, 0));
        widths[size_t(c)] -= taken;
        excess -= taken;
    };
    // In a viewport of 600 with the other columns at their ideal widths, dragging size to 300 asks
    // for 130 too many. The dragged column gives all of it back and stops at 170, so its neighbors
    // do not move.
    if (byUser)
        giveWay(dragged);
    for (int c : kGivingWay)
        if (c != dragged)
            giveWay(c);
    // A drag stops where "Name" reaches its minimum.
    if (byUser)
        m_wantedWidths[size_t(dragged)] = widths[size_t(dragged)];
    // resizeSection emits sectionResized, which leads back here. Without the flag, a squeezed
    // width would be recorded as the wanted one and the column would not widen again with the
    // card.
    m_fittingColumns = true;
    for (int c : kGivingWay)
        if (columns->sectionSize(c) != widths[size_t(c)])
            columns->resizeSection(c, widths[size_t(c)]);
    m_fittingColumns = false;
}

// Returning true ends the handling of the event at the viewport; the other paths let it go on to
// the table as usual.
bool LargestFilesSection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table) {
        // The minute timer runs only while the table is on screen; shown
        // again, every row's date is told anew.
        if (event->type() == QEvent::Show) {
            refreshDates();
            m_dateTimer->start();
        } else if (event->type() == QEvent::Hide) {
            m_dateTimer->stop();
        }
        return QWidget::eventFilter(watched, event);
    }
    // No column is named, so the wanted widths are fitted anew to the new size: columns squeezed
    // before widen again, and wide ones give way.
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        keepColumnWidths();
    if (watched != m_table->viewport() || event->type() != QEvent::Wheel)
        return QWidget::eventFilter(watched, event);
    auto* wheel = static_cast<QWheelEvent*>(event);
    const QPoint angle = wheel->angleDelta();
    if (qAbs(angle.x()) > qAbs(angle.y()))
        return false;  // sideways: the table's own
    if (!tableTakesWheel(*wheel)) {
        // Handed on to the page around the card.
        wheel->ignore();
        return true;
    }
    // The vertical scroll bar gets the event directly. It is accepted afterwards whatever the bar
    // made of it, so a gesture the table holds does not pass on to the page when the bar is at its
    // end.
    QCoreApplication::sendEvent(m_table->verticalScrollBar(), wheel);
    wheel->accept();
    return true;
}

void LargestFilesSection::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centers the one-pixel outline on the outermost pixels; on the bare
    // rectangle, half of the line would fall outside the widget and be cut off.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::kCardRadius, Theme::kCardRadius);
    p.fillPath(path, Theme::regularMaterial());
    p.setPen(QPen(Theme::separator(), 1.0));
    p.drawPath(path);
}
