#pragma once

#include "dashboard/LargestFilesModel.h"

#include <QDateTime>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include <array>
#include <functional>

class FileActions;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;
class QVariantAnimation;
class QWheelEvent;
class SymbolLabel;

// The dashboard's card of the largest files: a collapsible header with the
// count, a search field and a sortable table with any number of rows
// selected. Reveal, Copy Path and Open go through FileActions: from a row's
// context menu, a double click (reveal) and the header's button (reveals
// every selected file, one request each). A request the desktop cannot carry
// out is announced by revealFailed or openFailed with the file's path; the
// header's reveal of several files announces once, when every request is
// settled, with every path that failed.
//
// The "Modified" texts of all rows are told relative to one moment, taken
// from the clock when the table is shown, when a list is handed in and once
// a minute while the table is on screen.
class LargestFilesSection : public QWidget
{
    Q_OBJECT
public:
    explicit LargestFilesSection(FileActions& actions, QWidget* parent = nullptr);

    // Another list at the same place keeps the query, the sort, the expansion
    // and the selected ids the new list still has.
    void setFiles(std::vector<FileInfo> files);
    void setFileActions(FileActions& actions) { m_actions = &actions; }
    // The clock the "Modified" texts read; the system's by default.
    void setClock(std::function<QDateTime()> clock);
    // Tells every row's "Modified" text anew from one reading of the clock.
    void refreshDates();

    const LargestFilesModel& model() const { return *m_model; }
    const QSet<QUuid>& selection() const { return m_selection; }
    void setSelection(const QSet<QUuid>& ids);
    bool isExpanded() const { return m_isExpanded; }
    void toggleExpanded();

    void revealSelected();
    void revealFile(const FileInfo& file);
    void copyPath(const FileInfo& file);
    void openFile(const FileInfo& file);

    // The parts, for tests and snapshots.
    QTableView* table() const { return m_table; }
    QLineEdit* searchField() const { return m_search; }
    QToolButton* clearButton() const { return m_clear; }
    QPushButton* revealButton() const { return m_reveal; }
    QToolButton* collapseButton() const { return m_collapse; }
    QString countText() const;
    // The context menu of the last right click on a row; null before one.
    QMenu* contextMenu() const { return m_menu; }
    // The minute timer of the "Modified" texts: it runs only while the table shows.
    QTimer* dateTimer() const { return m_dateTimer; }

signals:
    void revealFailed(const QStringList& paths);
    void openFailed(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void headerClicked(int column);
    void restoreSelection();
    void selectionEdited();
    void showContextMenu(const QPoint& pos);
    void rowActivated(const QModelIndex& index);
    void refreshHeader();
    void syncColors();
    // One request per path; one announcement of the failed ones once all are answered.
    void reveal(const QStringList& paths);
    // Keeps every column at least its minimum width and "Name" at its 200
    // by narrowing the other columns, `dragged` first.
    void keepColumnWidths(int dragged = -1);
    // Whether the table takes a turn of the wheel: it scrolls the table until
    // the table is at its end, then the page around it goes on.
    bool tableTakesWheel(const QWheelEvent& event);

    FileActions* m_actions;
    LargestFilesModel* m_model;
    QSet<QUuid> m_selection;
    bool m_isExpanded = true;
    bool m_restoring = false;
    bool m_fittingColumns = false;
    // The widths the user gave the columns (at first the ideal ones); shown
    // narrower only while "Name" needs the room.
    std::array<int, LargestFilesModel::columnCount_> m_wantedWidths{};
    std::function<QDateTime()> m_clock;
    QTimer* m_dateTimer;
    QUuid m_menuFile;
    // Who takes the rest of a touchpad gesture: none yet, the table, the page.
    enum class WheelTaker { none, table, page };
    WheelTaker m_wheelTaker = WheelTaker::none;

    QToolButton* m_collapse;
    SymbolLabel* m_chevron;
    SymbolLabel* m_symbol;
    QLabel* m_title;
    QLabel* m_count;
    QPushButton* m_reveal;
    QWidget* m_body = nullptr;
    QVariantAnimation* m_fold = nullptr;
    QWidget* m_searchRow;
    SymbolLabel* m_glass;
    QLineEdit* m_search;
    QToolButton* m_clear;
    QTableView* m_table;
    QMenu* m_menu = nullptr;
};
