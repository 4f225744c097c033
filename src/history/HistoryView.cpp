/*
 * Builds the scan-history screen and keeps it in step with the model and the stored history. Most
 * controls only write to the model; its change signals then lead back to the refresh and present
 * methods, which read the new state and update the widgets. A change of history, search text or
 * sort order refills the list, while a change of selection touches only the header buttons and the
 * rows' selection. The two dialogs follow model flags: a flag turned on opens the dialog, and the
 * dialog turns it off again when it finishes.
 */
#include "history/HistoryView.h"

#include "history/HistoryActionButton.h"
#include "history/HistoryEmptyState.h"
#include "history/HistoryScanList.h"
#include "history/HistorySearchBox.h"
#include "history/TrendChartSection.h"
#include "state/AppState.h"
#include "ui/ProminentButton.h"
#include "ui/Symbols.h"
#include "ui/TextLabel.h"
#include "ui/Theme.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

HistoryView::HistoryView(AppState& state, QWidget* parent) : QWidget(parent), m_state(state), m_model(state)
{
    setObjectName(QStringLiteral("historyView"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_header = buildHeader();
    root->addWidget(m_header);
    // The divider below the header is drawn by paintEvent in this gap.
    root->addSpacing(1);

    m_empty = new HistoryEmptyState(this);
    // The empty state and the scroll area both take the remaining height. refreshList shows
    // exactly one of them, and a hidden widget takes no room in the layout.
    root->addWidget(m_empty, 1);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("historyListArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Created without a parent: setWidget below hands it to the scroll area, which then owns it.
    // Its layout is set before that call, as QScrollArea needs.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("historyListContent"));
    content->setAutoFillBackground(false);
    // When the rows change the content's height, only what was uncovered is
    // painted again; the trend card above keeps its picture.
    content->setAttribute(Qt::WA_StaticContents);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(Theme::kPadding, Theme::kPadding, Theme::kPadding, Theme::kPadding);
    column->setSpacing(HistoryScanList::kRowSpacing);
    m_trend = new TrendChartSection(content);
    column->addWidget(m_trend);
    m_rows = new HistoryScanList(content);
    column->addWidget(m_rows);
    column->addStretch(1);
    m_scroll->setWidget(content);
    root->addWidget(m_scroll, 1);

    connect(m_rows, &HistoryScanList::scanClicked, this, &HistoryView::openScanWithId);
    connect(m_rows, &HistoryScanList::contextMenuRequested, this, &HistoryView::openContextMenu);
    connect(m_empty, &HistoryEmptyState::newScanRequested, &m_model, &HistoryModel::requestNewScan);
    connect(&m_state, &AppState::scanHistoryChanged, this, &HistoryView::refreshList);
    connect(&m_model, &HistoryModel::searchTextChanged, this, &HistoryView::refreshList);
    connect(&m_model, &HistoryModel::sortOrderChanged, this, &HistoryView::refreshList);
    connect(&m_model, &HistoryModel::selectedScansChanged, this, &HistoryView::refreshSelection);
    // This signal and the next report a flag in both directions, so the methods they call check
    // its value first and do nothing when it was turned off.
    connect(&m_model, &HistoryModel::showDeleteConfirmationChanged, this, &HistoryView::presentDeleteConfirmation);
    connect(&m_model, &HistoryModel::showComparisonChanged, this, &HistoryView::presentComparison);
    // No signal has arrived yet, so the first fill is done by hand. It comes last because the two
    // methods use the header's label and buttons as well as the empty state, the trend and the
    // rows.
    refreshList();
    refreshSelection();
}

HistoryView::~HistoryView() = default;

// Creates the header with its title row and its search row and returns it for the constructor to
// place. It also sets the member pointers of the controls, so it must run before the first
// refresh.
QWidget* HistoryView::buildHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("historyHeader"));
    auto* block = new QVBoxLayout(header);
    block->setContentsMargins(Theme::kPadding, Theme::kPadding, Theme::kPadding, Theme::kPadding);
    block->setSpacing(12);

    // Title row.
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(Theme::kSpacing);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto* title = new TextLabel(QStringLiteral("Scan History"), header);
    title->setObjectName(QStringLiteral("historyTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(Theme::font(Theme::TextStyle::title2, QFont::Bold));
    m_count = new TextLabel(header);
    m_count->setObjectName(QStringLiteral("historyCount"));
    m_count->setTextFormat(Qt::PlainText);
    m_count->setFont(Theme::font(Theme::TextStyle::subheadline));
    Theme::setTextColor(m_count, Theme::secondary());
    titles->addWidget(title);
    titles->addWidget(m_count);
    titleRow->addLayout(titles);
    titleRow->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_compare = new HistoryActionButton(QStringLiteral("arrow.left.arrow.right"), QStringLiteral("Compare"),
                                        HistoryActionButton::Style::bordered, header);
    m_compare->setObjectName(QStringLiteral("historyCompare"));
    m_delete = new HistoryActionButton(QStringLiteral("trash"), QStringLiteral("Delete"),
                                       HistoryActionButton::Style::bordered, header);
    m_delete->setObjectName(QStringLiteral("historyDelete"));
    m_delete->setDestructive(true);
    m_newScan = new ProminentButton(QStringLiteral("New Scan"), header);
    m_newScan->setFont(Theme::font(Theme::TextStyle::body));
    m_newScan->setSymbol(QStringLiteral("plus"));
    m_newScan->setPadding(10, 4);
    m_newScan->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_newScan->setObjectName(QStringLiteral("historyNewScan"));
    buttons->addWidget(m_compare);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_newScan);
    titleRow->addLayout(buttons);
    block->addLayout(titleRow);

    // Search and sort.
    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(12);
    m_search = new HistorySearchBox(header);
    m_sort = new QComboBox(header);
    m_sort->setObjectName(QStringLiteral("historySort"));
    m_sort->setAccessibleName(QStringLiteral("Sort"));
    m_sort->setToolTip(QStringLiteral("Sort"));
    m_sort->setFixedWidth(160);
    // The order's enum value travels as the item's data, so the change handler below reads the
    // order from the item and does not depend on its position in the list.
    for (HistoryModel::SortOrder order : allSortOrders())
        m_sort->addItem(rawValue(order), int(order));
    syncSortLook();
    Theme::followPalette(m_sort, [this] { syncSortLook(); });
    // The picker's label stands before it, as a pop-up picker shows its title.
    m_sortLabel = new TextLabel(QStringLiteral("Sort"), header);
    m_sortLabel->setObjectName(QStringLiteral("historySortLabel"));
    m_sortLabel->setTextFormat(Qt::PlainText);
    m_sortLabel->setBuddy(m_sort);
    Theme::style(m_sortLabel, Theme::TextStyle::body);
    auto* sort = new QHBoxLayout;
    sort->setSpacing(Theme::kSpacing);
    sort->addWidget(m_sortLabel);
    sort->addWidget(m_sort);
    // The picker has a fixed width, so the stretch gives the search box whatever width is left.
    searchRow->addWidget(m_search, 1);
    searchRow->addLayout(sort);
    block->addLayout(searchRow);

    // The two buttons only raise a flag in the model; the dialog is opened by the slot connected
    // to that flag's signal.
    connect(m_compare, &QAbstractButton::clicked, this, [this] { m_model.setShowComparison(true); });
    connect(m_delete, &QAbstractButton::clicked, this, [this] { m_model.setShowDeleteConfirmation(true); });
    connect(m_newScan, &QAbstractButton::clicked, &m_model, &HistoryModel::requestNewScan);
    connect(m_search, &HistorySearchBox::textChanged, &m_model, &HistoryModel::setSearchText);
    // Connected only after the picker has been filled: adding the first item moves the current
    // index from -1 to 0, which would otherwise already set the model's sort order while the
    // header is being built.
    connect(m_sort, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_model.setSortOrder(HistoryModel::SortOrder(m_sort->itemData(index).toInt()));
    });
    return header;
}

// The picker is filled like the search box beside it, in the colours of the
// current appearance: a desktop's dark palette may leave the button roles
// light, and the picker then stood light in a dark window.
void HistoryView::syncSortLook()
{
    const QColor window = Theme::windowBackground(), text = Theme::primary();
    // Lays a colour over the window colour and returns the opaque mix. The colour's own alpha is
    // multiplied by the opacity: an opaque top with red 0.5 at opacity 0.1 over a window red of
    // 1.0 gives 0.5 * 0.1 + 1.0 * 0.9 = 0.95.
    const auto over = [&](const QColor& top, double opacity) {
        const double a = top.alphaF() * opacity;
        return QColor::fromRgbF(float(top.redF() * a + window.redF() * (1 - a)),
                                float(top.greenF() * a + window.greenF() * (1 - a)),
                                float(top.blueF() * a + window.blueF() * (1 - a)));
    };
    const QColor fill = over(Theme::secondary(), 0.1);
    const QColor edge = over(Theme::secondary(), 0.45);
    QPalette p = m_sort->palette();
    // Active and inactive get the same colours, so the picker does not change its look when the
    // window loses the focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Button, fill);
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::Base, window);
        p.setColor(group, QPalette::AlternateBase, fill);
        p.setColor(group, QPalette::Light, over(Theme::secondary(), 0.25));
        p.setColor(group, QPalette::Midlight, over(Theme::secondary(), 0.2));
        p.setColor(group, QPalette::Mid, edge);
        p.setColor(group, QPalette::Dark, edge);
        p.setColor(group, QPalette::Shadow, over(text, 0.5));
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::WindowText, text);
    }
    // The disabled group differs only in its fainter button text over the same fill; its other
    // roles keep what the palette already held.
    p.setColor(QPalette::Disabled, QPalette::Button, fill);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, Theme::tertiary());
    m_sort->setPalette(p);
}

void HistoryView::setNow(std::function<QDateTime()> now) { m_rows->setNow(std::move(now)); }

QString HistoryView::deleteConfirmationMessage(qsizetype count)
{
    return QStringLiteral("This will permanently delete ") + QString::number(count) +
           QStringLiteral(" scan(s) from history.");
}

// Brings the count, the choice between empty state and list, the trend and the rows up to date in
// one pass. The count and the empty state go by the stored history, not by the search: with 5
// scans and a search that matches none, the label still says 5 and the list area stays visible
// without rows.
void HistoryView::refreshList()
{
    const std::vector<AnalysisResult>& history = m_state.scanHistory();
    m_count->setText(QString::number(history.size()) + QStringLiteral(" scans saved"));
    const bool empty = history.empty();
    m_empty->setVisible(empty);
    m_scroll->setVisible(!empty);
    // These are positions in the history vector, not copies of scans, so they have a meaning only
    // together with the history they were computed from.
    std::vector<size_t> shown = m_model.filteredPositions();
    // The trend is offered while the stored history repeats a folder; it
    // then draws from the scans on show, or hides when none repeats there.
    m_trend->setHistory(history, m_model.hasMultipleScansOfSameFolder() ? shown : std::vector<size_t>{});
    // This must stay after the trend call: the trend is given a copy of the positions, while here
    // they are moved away and must not be read again.
    m_rows->setRows(&history, std::move(shown));
}

void HistoryView::refreshSelection()
{
    // Compare needs exactly two scans, Delete at least one. With one selected only Delete shows,
    // with two both do, and with three only Delete again.
    const qsizetype selected = m_model.selectedScans().size();
    m_compare->setVisible(selected == 2);
    m_delete->setVisible(selected >= 1);
    m_rows->setSelection(m_model.selectedScans());
}

void HistoryView::openScanWithId(const QUuid& id)
{
    const std::vector<AnalysisResult>& history = m_state.scanHistory();
    const auto it = std::find_if(history.begin(), history.end(), [&](const AnalysisResult& s) { return s.id == id; });
    // The call may come from a menu action that ran later than the click, so the scan can be gone
    // by now; an unknown id is then ignored.
    if (it == history.end())
        return;
    // Opening changes the screen, which ends this one: hand over a copy.
    const AnalysisResult scan = *it;
    m_model.openScan(scan);
}

// Deletes one scan directly through the state, without the confirmation box. The context menu uses
// this path; the header's Delete button goes through the model's flag and its selection instead.
void HistoryView::deleteScan(const QUuid& id)
{
    const std::vector<AnalysisResult>& history = m_state.scanHistory();
    const auto it = std::find_if(history.begin(), history.end(), [&](const AnalysisResult& s) { return s.id == id; });
    if (it == history.end())
        return;
    // The found element lives in the history that the call below changes, so a copy is passed and
    // not a reference into that vector.
    const AnalysisResult scan = *it;
    m_state.deleteResult(scan);
}

void HistoryView::openContextMenu(const QUuid& id, const QPoint& globalPos)
{
    // At most one row menu exists at a time. The guarded pointer becomes null when a closed menu
    // is destroyed, and deleting null does nothing, so this is also right for the first menu.
    delete m_menu.data();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("historyRowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QColor fg = Theme::primary();
    // Read once, when the menu opens, and used only for the wording and the icon. The action
    // itself toggles whatever state the scan has when it runs.
    const bool selected = m_model.selectedScans().contains(id);
    // Every action runs once the menu has closed and returned to the event
    // loop: opening changes the screen and deleting changes the rows.
    QAction* view = menu->addAction(Symbols::icon(QStringLiteral("eye"), fg), QStringLiteral("View Details"));
    // The id is captured by value because the reference parameter does not outlive this call.
    // Naming this view as the timer's context drops the pending action if the view is destroyed
    // first.
    connect(view, &QAction::triggered, this,
            [this, id] { QTimer::singleShot(0, this, [this, id] { openScanWithId(id); }); });
    QAction* select = menu->addAction(
        selected ? Symbols::icon(QStringLiteral("checkmark.circle"), fg) : Symbols::icon(QStringLiteral("circle"), fg),
        selected ? QStringLiteral("Deselect") : QStringLiteral("Select"));
    connect(select, &QAction::triggered, this,
            [this, id] { QTimer::singleShot(0, this, [this, id] { m_model.toggleSelection(id); }); });
    menu->addSeparator();
    QAction* remove = menu->addAction(Symbols::icon(QStringLiteral("trash"), Theme::color(QStringLiteral("red"))),
                                      QStringLiteral("Delete"));
    connect(remove, &QAction::triggered, this,
            [this, id] { QTimer::singleShot(0, this, [this, id] { deleteScan(id); }); });
    m_menu = menu;
    // popup returns at once, while the menu is still open; the choice arrives later through the
    // actions' signals.
    menu->popup(globalPos);
}

void HistoryView::presentDeleteConfirmation()
{
    // Leaves when the flag was turned off, and also when a box is already open, so a repeated
    // request does not stack a second one.
    if (!m_model.showDeleteConfirmation() || m_confirmation)
        return;
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("historyDeleteConfirmation"));
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(QStringLiteral("Delete Selected Scans"));
    box->setText(QStringLiteral("Delete Selected Scans"));
    box->setTextFormat(Qt::PlainText);
    // The number is taken when the box opens and is not updated while it is shown.
    box->setInformativeText(deleteConfirmationMessage(m_model.selectedScans().size()));
    QPushButton* remove = box->addButton(QStringLiteral("Delete"), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("historyConfirmDelete"));
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("historyConfirmCancel"));
    // Cancel is both the default and the Escape button: Return never deletes.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // Runs for every way of closing the box. Only a click on the Delete button counts as
    // confirmation; Cancel and Escape just lower the flag.
    connect(box, &QMessageBox::finished, this, [this, box, remove] {
        const bool confirmed = box->clickedButton() == remove;
        // The box is still emitting its signal here, so it is destroyed later from the event loop
        // and not at once.
        box->deleteLater();
        // Cleared by hand because the guarded pointer would stay set until the delayed deletion.
        // It comes before the model calls, whose signals may lead back into this view, and lets a
        // later request open a new box.
        m_confirmation = nullptr;
        if (confirmed)
            m_model.deleteSelectedScans();
        // Lowered after the deletion, and also when nothing was deleted; the next request needs
        // the flag to change from off to on.
        m_model.setShowDeleteConfirmation(false);
    });
    m_confirmation = box;
    box->open();
}

void HistoryView::presentComparison()
{
    // As with the delete confirmation, a flag turned off or a sheet already open ends the call
    // here.
    if (!m_model.showComparison() || m_sheet)
        return;
    const auto pair = m_model.comparisonSheetContent();
    // Without a pair to compare the flag is lowered again, so that it does not stay on with no
    // sheet open. If that signals back here, the nested call ends at the check above.
    if (!pair) {
        m_model.setShowComparison(false);
        return;
    }
    auto* sheet = new ComparisonSheet(pair->first, pair->second, this);
    sheet->setWindowModality(Qt::WindowModal);
    // The same order as for the confirmation: delayed deletion, then the pointer, then the flag,
    // so the view no longer counts the sheet as open when the model reports the change.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        sheet->deleteLater();
        m_sheet = nullptr;
        m_model.setShowComparison(false);
    });
    m_sheet = sheet;
    sheet->open();
}

void HistoryView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The count label carries a colour that was set explicitly, so it has to be set anew. The
    // background and the divider take their colours while painting and need only a repaint.
    if (event->type() == QEvent::PaletteChange) {
        Theme::setTextColor(m_count, Theme::secondary());
        update();
    }
}

void HistoryView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Theme::windowBackground());
    // bottom() is the last pixel row inside the header, so the divider starts one below it. A
    // header at y 0 with height 100 has its bottom at 99, and the line fills row 100, the gap left
    // by the layout.
    p.fillRect(QRect(0, m_header->geometry().bottom() + 1, width(), 1), Theme::separator());
}
