/*
 * Holds the state of the history screen (sort order, search text, selection, two flags) and
 * derives lists from the history that AppState owns. Nothing derived is stored except the search
 * forms: filtered lists are computed on request, and the signals tell a view when to ask again.
 * The overloads that take a history work on their arguments, and the shorter ones feed them the
 * current state. Deleting, opening and starting a scan are handed to AppState, whose
 * scanHistoryChanged signal leads back here to prune the selection.
 */
#include "history/HistoryModel.h"

#include "state/AppState.h"
#include "ui/LocalizedText.h"

#include <QCollator>

#include <algorithm>

const std::array<HistoryModel::SortOrder, 5>& allSortOrders()
{
    using S = HistoryModel::SortOrder;
    static const std::array<S, 5> all = {S::dateDescending, S::dateAscending, S::sizeDescending, S::sizeAscending,
                                         S::nameAscending};
    return all;
}

QString rawValue(HistoryModel::SortOrder order)
{
    // Indexed by the enumerator's value, so the titles must keep the order of the enum; a new sort
    // order needs an entry here and in allSortOrders.
    static const char* const titles[5] = {"Newest First", "Oldest First", "Largest First", "Smallest First",
                                          "Name A-Z"};
    return QString::fromLatin1(titles[int(order)]);
}

// The inverse of rawValue, by trying each order in turn. The match is exact and case-sensitive:
// "Oldest First" gives dateAscending, "oldest first" gives nullopt.
std::optional<HistoryModel::SortOrder> sortOrderFromRawValue(QStringView text)
{
    for (HistoryModel::SortOrder order : allSortOrders()) {
        if (text == rawValue(order))
            return order;
    }
    return std::nullopt;
}

HistoryModel::HistoryModel(AppState& appState, QObject* parent) : QObject(parent), m_appState(appState)
{
    connect(&m_appState, &AppState::scanHistoryChanged, this, &HistoryModel::pruneSelection);
}

// Like the setters below, ignores an equal value, so a slot that writes the value back starts no
// loop, and stores before it emits, so slots read the new value.
void HistoryModel::setSortOrder(SortOrder order)
{
    if (m_sortOrder == order)
        return;
    m_sortOrder = order;
    emit sortOrderChanged();
}

void HistoryModel::setSearchText(const QString& text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit searchTextChanged();
}

void HistoryModel::setShowDeleteConfirmation(bool show)
{
    if (m_showDeleteConfirmation == show)
        return;
    m_showDeleteConfirmation = show;
    emit showDeleteConfirmationChanged();
}

void HistoryModel::setShowComparison(bool show)
{
    if (m_showComparison == show)
        return;
    m_showComparison = show;
    emit showComparisonChanged();
}

void HistoryModel::setSelectedScans(QSet<QUuid> selected)
{
    if (m_selectedScans == selected)
        return;
    m_selectedScans = std::move(selected);
    emit selectedScansChanged();
}

// Keeps the selected ids that are still stored: {A, B} against a history of B and C becomes {B}.
// If nothing was lost, setSelectedScans sees an equal set and stays silent.
void HistoryModel::pruneSelection()
{
    QSet<QUuid> stored;
    for (const AnalysisResult& scan : m_appState.scanHistory())
        stored.insert(scan.id);
    setSelectedScans(m_selectedScans & stored);
}

std::vector<AnalysisResult> HistoryModel::filteredScans() const
{
    return filteredScans(m_appState.scanHistory(), m_searchText, m_sortOrder);
}

// The positions index the current history and go stale when it changes. This is the path that uses
// the cache of search forms; filteredScans passes none.
std::vector<size_t> HistoryModel::filteredPositions() const
{
    return filteredPositions(m_appState.scanHistory(), m_searchText, m_sortOrder, QLocale(), &m_searchForms);
}

bool HistoryModel::hasMultipleScansOfSameFolder() const { return hasMultipleScansOfSameFolder(m_appState.scanHistory()); }

// Lets the selection grow to two ids, the number a comparison needs. With {A, B} selected,
// toggling C changes nothing and emits nothing, while toggling A leaves {B}.
void HistoryModel::toggleSelection(const QUuid& id)
{
    QSet<QUuid> selected = m_selectedScans;
    if (selected.contains(id))
        selected.remove(id);
    else if (selected.size() < 2)
        selected.insert(id);
    setSelectedScans(std::move(selected));
}

void HistoryModel::deleteSelectedScans()
{
    // Each deletion changes the history (and prunes the selection), so work
    // from a copy and look every scan up afresh.
    const QSet<QUuid> selected = m_selectedScans;
    for (const QUuid& id : selected) {
        const std::vector<AnalysisResult>& history = m_appState.scanHistory();
        const auto it =
            std::find_if(history.begin(), history.end(), [&](const AnalysisResult& scan) { return scan.id == id; });
        if (it != history.end()) {
            // A copy, because a reference would point into the list that deleteResult changes.
            const AnalysisResult scan = *it;
            m_appState.deleteResult(scan);
        }
    }
    setSelectedScans({});
}

void HistoryModel::openScan(const AnalysisResult& scan)
{
    m_appState.openResult(scan);
}

void HistoryModel::requestNewScan() { m_appState.setShowFolderPicker(true); }

std::optional<std::pair<AnalysisResult, AnalysisResult>> HistoryModel::comparisonSheetContent() const
{
    return comparisonSheetContent(m_appState.scanHistory(), m_selectedScans);
}

std::vector<AnalysisResult> HistoryModel::filteredScans(const std::vector<AnalysisResult>& history,
                                                        const QString& searchText, SortOrder order,
                                                        const QLocale& locale)
{
    std::vector<AnalysisResult> scans;
    const std::vector<size_t> positions = filteredPositions(history, searchText, order, locale);
    scans.reserve(positions.size());
    for (size_t at : positions)
        scans.push_back(history[at]);
    return scans;
}

std::vector<size_t> HistoryModel::filteredPositions(const std::vector<AnalysisResult>& history,
                                                    const QString& searchText, SortOrder order,
                                                    const QLocale& locale)
{
    return filteredPositions(history, searchText, order, locale, nullptr);
}

// Filters first, then sorts positions rather than scans, so no AnalysisResult is copied or moved.
// An empty search text keeps every scan without making search forms. The cache may be null; the
// forms are then made anew for each scan.
std::vector<size_t> HistoryModel::filteredPositions(const std::vector<AnalysisResult>& history,
                                                    const QString& searchText, SortOrder order,
                                                    const QLocale& locale, SearchForms* cache)
{
    std::vector<size_t> kept;
    kept.reserve(history.size());
    // Search forms depend on the locale, so a change of locale discards all of them.
    if (cache && cache->localeName != locale.bcp47Name()) {
        cache->localeName = locale.bcp47Name();
        cache->forms.clear();
    }
    const QString query = searchText.isEmpty() ? QString() : LocalizedText::searchForm(searchText, locale);
    for (size_t i = 0; i < history.size(); ++i) {
        const AnalysisResult& scan = history[i];
        if (searchText.isEmpty()) {
            kept.push_back(i);
            continue;
        }
        // Two stored files may carry one id: a kept form counts only for the texts it was made of.
        const SearchForms::Entry* entry = nullptr;
        SearchForms::Entry made;
        if (cache) {
            const auto known = cache->forms.constFind(scan.id);
            if (known != cache->forms.constEnd() && known->name == scan.rootName && known->path == scan.rootPath)
                entry = &*known;
        }
        if (!entry) {
            made = {scan.rootName, scan.rootPath, LocalizedText::searchForm(scan.rootName, locale),
                    LocalizedText::searchForm(scan.rootPath, locale)};
            if (cache)
                cache->forms.insert(scan.id, made);
            entry = &made;
        }
        if (LocalizedText::containsSearchForm(entry->nameForm, query)
            || LocalizedText::containsSearchForm(entry->pathForm, query))
            kept.push_back(i);
    }

    const auto by = [&](auto before) {
        // Stable, so equal scans keep their history order: sizes 5, 9, 5 sorted largest first give
        // positions 1, 0, 2.
        std::stable_sort(kept.begin(), kept.end(), [&](size_t a, size_t b) { return before(history[a], history[b]); });
    };
    switch (order) {
    case SortOrder::dateDescending:
        by([](const AnalysisResult& a, const AnalysisResult& b) { return a.scanDate > b.scanDate; });
        break;
    case SortOrder::dateAscending:
        by([](const AnalysisResult& a, const AnalysisResult& b) { return a.scanDate < b.scanDate; });
        break;
    case SortOrder::sizeDescending:
        by([](const AnalysisResult& a, const AnalysisResult& b) { return a.totalSize > b.totalSize; });
        break;
    case SortOrder::sizeAscending:
        by([](const AnalysisResult& a, const AnalysisResult& b) { return a.totalSize < b.totalSize; });
        break;
    case SortOrder::nameAscending: {
        // Made once for the whole sort and not per comparison; names are ordered by the locale's
        // rules.
        const QCollator collator = LocalizedText::collator(locale);
        by([&](const AnalysisResult& a, const AnalysisResult& b) {
            return collator.compare(a.rootName, b.rootName) < 0;
        });
        break;
    }
    }
    return kept;
}

bool HistoryModel::hasMultipleScansOfSameFolder(const std::vector<AnalysisResult>& history)
{
    if (history.size() < 2)
        return false;
    // Duplicates collapse in the set: paths A, B, A leave 2 entries for 3 scans, so the answer is
    // true.
    QSet<QString> paths;
    for (const AnalysisResult& scan : history)
        paths.insert(scan.rootPath);
    return size_t(paths.size()) < history.size();
}

// The pair follows the order of the history, not of age or selection: with scans C, A, B stored
// and B and A selected it is (A, B). Gives nullopt unless exactly two ids are selected and both
// are stored.
std::optional<std::pair<AnalysisResult, AnalysisResult>> HistoryModel::comparisonSheetContent(
    const std::vector<AnalysisResult>& history, const QSet<QUuid>& selected)
{
    if (selected.size() != 2)
        return std::nullopt;
    const auto first = std::find_if(history.begin(), history.end(),
                                    [&](const AnalysisResult& scan) { return selected.contains(scan.id); });
    if (first == history.end())
        return std::nullopt;
    // The other selected scan, searched from the end. Both identifiers must
    // name stored scans: one scan is never compared with itself.
    const auto last = std::find_if(history.rbegin(), history.rend(), [&](const AnalysisResult& scan) {
        return scan.id != first->id && selected.contains(scan.id);
    });
    if (last == history.rend())
        return std::nullopt;
    return std::make_pair(*first, *last);
}
