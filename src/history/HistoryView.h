#pragma once

#include "history/HistoryModel.h"

#include <QDateTime>
#include <QMenu>
#include <QMessageBox>

#include "history/ComparisonSheet.h"
#include <QPointer>
#include <QWidget>

#include <functional>

class AppState;
class ComparisonSheet;
class HistoryActionButton;
class ProminentButton;
class HistoryEmptyState;
class HistoryScanList;
class HistorySearchBox;
class TrendChartSection;
class QComboBox;
class QLabel;
class QScrollArea;

// The scan-history screen: the title with the number of stored scans and the
// "Compare", "Delete" and "New Scan" buttons (each there only while it
// applies), the search box and the sort picker, then either the empty state
// or the list of scan cards. A click on a card opens the scan; its context
// menu selects, deselects or deletes it. Everything the screen decides is
// HistoryModel's; the screen draws it and wires the controls to it.
class HistoryView : public QWidget
{
    Q_OBJECT

public:
    explicit HistoryView(AppState& state, QWidget* parent = nullptr);
    ~HistoryView() override;

    HistoryModel& model() { return m_model; }

    QLabel* countLabel() const { return m_count; }
    HistoryActionButton* compareButton() const { return m_compare; }
    HistoryActionButton* deleteButton() const { return m_delete; }
    ProminentButton* newScanButton() const { return m_newScan; }
    HistorySearchBox* searchBox() const { return m_search; }
    QComboBox* sortPicker() const { return m_sort; }
    QLabel* sortLabel() const { return m_sortLabel; }
    HistoryEmptyState* emptyState() const { return m_empty; }
    QScrollArea* listArea() const { return m_scroll; }
    HistoryScanList* scanList() const { return m_rows; }
    TrendChartSection* trendSection() const { return m_trend; }
    // The row menu while it is open, else null.
    QMenu* contextMenu() const { return m_menu.data(); }
    // The delete confirmation while it is open, else null.
    QMessageBox* deleteConfirmation() const { return m_confirmation.data(); }
    // The comparison sheet while it is open, else null.
    ComparisonSheet* comparisonSheet() const { return m_sheet.data(); }

    // The moment the cards tell relative dates against; none means the clock.
    void setNow(std::function<QDateTime()> now);
    // Opens the context menu of the scan with this id at a global position.
    void openContextMenu(const QUuid& id, const QPoint& globalPos);

    // "This will permanently delete 2 scan(s) from history."
    static QString deleteConfirmationMessage(qsizetype count);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildHeader();
    void syncSortLook();
    void refreshList();
    void refreshSelection();
    void presentDeleteConfirmation();
    void presentComparison();
    void deleteScan(const QUuid& id);
    void openScanWithId(const QUuid& id);

    AppState& m_state;
    HistoryModel m_model;
    QWidget* m_header = nullptr;
    QLabel* m_count = nullptr;
    HistoryActionButton* m_compare = nullptr;
    HistoryActionButton* m_delete = nullptr;
    ProminentButton* m_newScan = nullptr;
    HistorySearchBox* m_search = nullptr;
    QComboBox* m_sort = nullptr;
    QLabel* m_sortLabel = nullptr;
    HistoryEmptyState* m_empty = nullptr;
    QScrollArea* m_scroll = nullptr;
    TrendChartSection* m_trend = nullptr;
    HistoryScanList* m_rows = nullptr;
    QPointer<QMenu> m_menu;
    QPointer<QMessageBox> m_confirmation;
    QPointer<ComparisonSheet> m_sheet;
};
