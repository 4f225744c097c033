#pragma once

#include "model/AnalysisResult.h"

#include <QHash>
#include <QHashFunctions>
#include <QLocale>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class AppState;

// The logic behind the history screen: search text, sort order, the selection
// of up to two scans, deleting, opening, asking for a new scan and the pair
// handed to the comparison. HistoryView owns one for as long as it is shown,
// draws from it and wires its controls to it. GUI thread only.
//
// The selection holds identifiers. It is pruned whenever the history changes,
// so an identifier whose scan is gone never counts toward the limit of two,
// the screen's counts or a comparison.
class HistoryModel : public QObject
{
    Q_OBJECT

public:
    // The orders of the visible list, in picker order.
    enum class SortOrder { dateDescending, dateAscending, sizeDescending, sizeAscending, nameAscending };

    // No selection, no search text, newest first, nothing presented.
    explicit HistoryModel(AppState& appState, QObject* parent = nullptr);

    AppState& appState() const { return m_appState; }

    const QSet<QUuid>& selectedScans() const { return m_selectedScans; }

    SortOrder sortOrder() const { return m_sortOrder; }
    void setSortOrder(SortOrder order);

    // Exactly as typed.
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);

    bool showDeleteConfirmation() const { return m_showDeleteConfirmation; }
    void setShowDeleteConfirmation(bool show);

    bool showComparison() const { return m_showComparison; }
    void setShowComparison(bool show);

    // The history narrowed by the search text and ordered by the sort order;
    // derived afresh on every call.
    std::vector<AnalysisResult> filteredScans() const;
    // The same list as positions in AppState::scanHistory().
    std::vector<size_t> filteredPositions() const;
    // Whether two stored scans share a root path; the search plays no part.
    bool hasMultipleScansOfSameFolder() const;
    // Deselects a selected scan, else selects it unless two are selected already.
    void toggleSelection(const QUuid& id);
    // Deletes every selected scan through AppState, then clears the selection
    // whatever became of the deletions.
    void deleteSelectedScans();
    // Shows the scan on the dashboard.
    void openScan(const AnalysisResult& scan);
    // Opens the folder picker.
    void requestNewScan();
    // The two selected scans in history order, or nothing unless exactly two are selected.
    std::optional<std::pair<AnalysisResult, AnalysisResult>> comparisonSheetContent() const;

    // The same computations on a given history.
    static std::vector<AnalysisResult> filteredScans(const std::vector<AnalysisResult>& history,
                                                     const QString& searchText, SortOrder order,
                                                     const QLocale& locale = QLocale());
    // The same list as positions in `history`, for views that draw the
    // stored scans in place instead of copying them.
    static std::vector<size_t> filteredPositions(const std::vector<AnalysisResult>& history,
                                                 const QString& searchText, SortOrder order,
                                                 const QLocale& locale = QLocale());
    // The search forms of a scan's root name and root path, by scan id, so
    // that a search keystroke does not fold every stored text again.
    struct SearchForms {
        struct Entry {
            QString name, path;          // the texts the forms were made of
            QString nameForm, pathForm;
        };
        QString localeName;
        QHash<QUuid, Entry> forms;
    };
    static std::vector<size_t> filteredPositions(const std::vector<AnalysisResult>& history,
                                                 const QString& searchText, SortOrder order, const QLocale& locale,
                                                 SearchForms* cache);
    static bool hasMultipleScansOfSameFolder(const std::vector<AnalysisResult>& history);
    static std::optional<std::pair<AnalysisResult, AnalysisResult>> comparisonSheetContent(
        const std::vector<AnalysisResult>& history, const QSet<QUuid>& selected);

signals:
    void selectedScansChanged();
    void sortOrderChanged();
    void searchTextChanged();
    void showDeleteConfirmationChanged();
    void showComparisonChanged();

private:
    void setSelectedScans(QSet<QUuid> selected);
    void pruneSelection();

    AppState& m_appState;
    QSet<QUuid> m_selectedScans;
    SortOrder m_sortOrder = SortOrder::dateDescending;
    QString m_searchText;
    bool m_showDeleteConfirmation = false;
    bool m_showComparison = false;
    mutable SearchForms m_searchForms;
};

// The five orders in picker order.
const std::array<HistoryModel::SortOrder, 5>& allSortOrders();
// The title shown in the sort picker, which is also the order's raw value ("Newest First").
QString rawValue(HistoryModel::SortOrder order);
// The order whose title equals `text` exactly (case and spacing included), or nothing.
std::optional<HistoryModel::SortOrder> sortOrderFromRawValue(QStringView text);

inline size_t qHash(HistoryModel::SortOrder order, size_t seed = 0) noexcept { return ::qHash(int(order), seed); }
