/*
 * Serves a list of files as a table that can be sorted by several keys and filtered by a search
 * text. m_files keeps the given order; m_sorted holds indices into it in sort order, and
 * m_displayed the part of those that matches the search, which is what the rows stand for. New
 * files or a new order run sortAll and then updateDisplayedFiles, while a new search text needs
 * only the latter. Name and search keys are worked out beforehand, so sorting and filtering need
 * not prepare the names again for each comparison.
 */
#include "dashboard/LargestFilesModel.h"

#include "model/Dates.h"
#include "model/Formatting.h"
#include "model/RootPath.h"
#include "ui/DisplaySafe.h"
#include "ui/LocalizedText.h"
#include "ui/RelativeDate.h"
#include "ui/Theme.h"

#include <QCollator>

#include <algorithm>
#include <numeric>
#include <optional>

LargestFilesModel::LargestFilesModel(QObject* parent)
    : QAbstractTableModel(parent),
      m_sizeFont(Theme::font(Theme::TextStyle::body, Theme::kDefaultWeight, Theme::Design::standard, true)),
      m_captionFont(Theme::font(Theme::TextStyle::caption)),
      m_depthFont(Theme::font(Theme::TextStyle::caption, Theme::kDefaultWeight, Theme::Design::standard, true))
{
}

void LargestFilesModel::setFiles(std::vector<FileInfo> files)
{
    // The name keys, search keys and both index lists depend on m_files by position, so they are
    // rebuilt below, keys before sorting.
    m_files = std::move(files);
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_nameKeys.clear();
    m_nameKeys.reserve(m_files.size());
    makeSearchKeys();
    for (const FileInfo& f : m_files) {
        std::vector<NameRun> runs;
        // Composed form and case folding let names that differ only in case or in how accents are
        // encoded give the same runs.
        const QString name = f.name.normalized(QString::NormalizationForm_C).toCaseFolded();
        qsizetype i = 0;
        // Splits the name into alternating runs of digits and other characters: "img007b" becomes
        // "img", the number "7" and "b".
        while (i < name.size()) {
            const bool digits = name.at(i).isDigit();
            qsizetype j = i;
            while (j < name.size() && name.at(j).isDigit() == digits)
                ++j;
            const QString run = name.mid(i, j - i);
            if (digits) {
                // Leading zeros go, but the last digit stays, so "000" becomes "0" and not an
                // empty number.
                qsizetype z = 0;
                while (z + 1 < run.size() && run.at(z) == QLatin1Char('0'))
                    ++z;
                runs.push_back({true, run.mid(z), std::nullopt});
            } else {
                // The sort key holds the collation work done once, which makes later comparisons
                // cheap.
                runs.push_back({false, {}, collator.sortKey(run)});
            }
            i = j;
        }
        m_nameKeys.push_back(std::move(runs));
    }
    sortAll();
    updateDisplayedFiles();
}

void LargestFilesModel::setSearchText(const QString& text)
{
    m_searchText = text;
    updateDisplayedFiles();
}

void LargestFilesModel::setSortOrder(std::vector<SortKey> order)
{
    m_sortOrder = std::move(order);
    // Sorting covers the whole list, not just the matches, so later searches can reuse the order.
    sortAll();
    updateDisplayedFiles();
}

void LargestFilesModel::setNow(const QDateTime& now)
{
    m_now = now;
    // Only the relative dates depend on the time, so a refresh of that column is enough and
    // selection and scroll position survive. An empty table has no last row to name.
    if (!m_displayed.empty())
        emit dataChanged(index(0, modifiedColumn), index(int(m_displayed.size()) - 1, modifiedColumn),
                         {Qt::DisplayRole});
}

void LargestFilesModel::makeSearchKeys()
{
    const QLocale locale;
    // Remembers the locale the keys were made for; updateDisplayedFiles compares it with the
    // current one.
    m_keysLocale = locale.bcp47Name();
    m_keys.clear();
    m_keys.reserve(m_files.size());
    for (const FileInfo& f : m_files) {
        m_keys.push_back({LocalizedText::searchForm(f.name, locale), LocalizedText::searchForm(f.path, locale),
                          LocalizedText::searchForm(f.fileExtension, locale)});
    }
}

bool LargestFilesModel::matches(size_t index, const QString& query) const
{
    // The index is a position in m_files, not a row, and the query has to be in search form
    // already, like the keys.
    const SearchKeys& k = m_keys[index];
    return LocalizedText::containsSearchForm(k.name, query) || LocalizedText::containsSearchForm(k.path, query) ||
           LocalizedText::containsSearchForm(k.ext, query);
}

bool LargestFilesModel::matchesSearch(const FileInfo& file) const
{
    return LocalizedText::containsCaseInsensitive(file.name, m_searchText) ||
           LocalizedText::containsCaseInsensitive(file.path, m_searchText) ||
           LocalizedText::containsCaseInsensitive(file.fileExtension, m_searchText);
}

// A stable sort of the matching files equals the matching files of a stable
// sort of them all, in the same order: so a keystroke only filters.
void LargestFilesModel::updateDisplayedFiles()
{
    beginResetModel();
    m_displayed.clear();
    if (m_searchText.isEmpty()) {
        m_displayed = m_sorted;
    } else {
        m_displayed.reserve(m_sorted.size());
        // The keys follow the user's locale, also one changed since they were made.
        const QLocale locale;
        if (locale.bcp47Name() != m_keysLocale)
            makeSearchKeys();
        // The query is brought into the same form and locale as the keys, once for the whole pass.
        const QString query = LocalizedText::searchForm(m_searchText, locale);
        for (size_t i : m_sorted)
            if (matches(i, query))
                m_displayed.push_back(i);
    }
    endResetModel();
}

void LargestFilesModel::sortAll()
{
    m_sorted.resize(m_files.size());
    // Starts from the given order, which also stands when there are no sort keys.
    std::iota(m_sorted.begin(), m_sorted.end(), size_t(0));
    if (!m_sortOrder.empty()) {
        // Files equal in every key keep their given order, because the sort is stable. A later key
        // is consulted only when the earlier ones tie.
        std::stable_sort(m_sorted.begin(), m_sorted.end(), [this](size_t a, size_t b) {
            for (const SortKey& key : m_sortOrder) {
                int c = 0;
                switch (key.field) {
                case Field::name: c = compareNames(m_nameKeys[a], m_nameKeys[b]); break;
                // The second comparison yields 1 or 0, so c is -1, 0 or 1 without a subtraction of
                // sizes that could overflow.
                case Field::size: c = m_files[a].size < m_files[b].size ? -1 : m_files[a].size > m_files[b].size; break;
                case Field::modificationDate: {
                    const qint64 x = m_files[a].modificationDate.toMSecsSinceEpoch();
                    const qint64 y = m_files[b].modificationDate.toMSecsSinceEpoch();
                    c = x < y ? -1 : x > y;
                    break;
                }
                }
                // Reversing swaps the test rather than negating the result, so equal files still
                // compare as not less, which std::stable_sort requires.
                if (c != 0)
                    return key.reverse ? c > 0 : c < 0;
            }
            return false;
        });
    }
}

int LargestFilesModel::compareNames(const std::vector<NameRun>& a, const std::vector<NameRun>& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const NameRun& x = a[i];
        const NameRun& y = b[i];
        int c = 0;
        if (x.digits && y.digits) {
            // With leading zeros gone, the number with more digits is the larger, so "file9" comes
            // before "file10". Nothing is converted to an integer, so long digit runs cannot
            // overflow. "a07" and "a7" tie.
            c = x.number.size() != y.number.size() ? (x.number.size() < y.number.size() ? -1 : 1)
                                                   : x.number.compare(y.number);
        } else if (x.digits != y.digits) {
            c = x.digits ? -1 : 1;  // digits before letters
        } else {
            // Both runs are text here, so both optionals hold a sort key.
            c = x.text->compare(*y.text);
        }
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    // When the shared runs are equal the name with fewer runs comes first: "file" before "file2".
    return a.size() < b.size() ? -1 : a.size() > b.size();
}

const FileInfo* LargestFilesModel::findFile(const QUuid& id) const
{
    const auto it = std::find_if(m_files.begin(), m_files.end(), [&](const FileInfo& f) { return f.id == id; });
    // The pointer leads into m_files and holds until setFiles replaces the list; an unknown id
    // gives null.
    return it == m_files.end() ? nullptr : &*it;
}

std::optional<LargestFilesModel::Field> LargestFilesModel::sortField(int column)
{
    switch (column) {
    case nameColumn: return Field::name;
    case sizeColumn: return Field::size;
    case modifiedColumn: return Field::modificationDate;
    // The type and depth columns have no sort field.
    default: return std::nullopt;
    }
}

QString LargestFilesModel::containingFolder(const QString& path)
{
    const QString p = normalizedRootPath(path);
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    // A path that normalises to "/a/b.txt" gives "/a", "/b.txt" gives "/" rather than nothing, and
    // a bare "b.txt" gives an empty string.
    if (slash < 0)
        return QString();
    if (slash == 0)
        return QStringLiteral("/");
    return p.left(slash);
}

QString LargestFilesModel::modifiedText(const QDateTime& date, const QDateTime& now)
{
    // distantPast counts as having no date and shows a dash, like an invalid date.
    if (!date.isValid() || date == distantPast())
        return QStringLiteral("\u2014");
    return relativeDateText(date, now);
}

int LargestFilesModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_displayed.size());
}

int LargestFilesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columnCount_; }

QVariant LargestFilesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_displayed.size()))
        return {};
    const FileInfo& f = fileAt(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case nameColumn: return displaySafe(f.name);
        case sizeColumn: return formatByteCount(f.size);
        case typeColumn:
            return f.fileExtension.isEmpty() ? QStringLiteral("\u2014")
                                             : QStringLiteral(".") + displaySafe(f.fileExtension);
        case modifiedColumn: return modifiedText(f.modificationDate, m_now);
        case depthColumn: return QString::number(f.depth);
        }
        break;
    // The folder and category roles answer for any column; the delegate reads them along with the
    // display text.
    case folderRole: return displaySafe(containingFolder(f.path));
    case categoryRole: return int(f.category);
    case Qt::FontRole:
        // The name column falls through to an empty value, which leaves the font to the view; the
        // delegate brings its own.
        switch (column) {
        case sizeColumn: return m_sizeFont;
        case typeColumn:
        case modifiedColumn: return m_captionFont;
        case depthColumn: return m_depthFont;
        }
        break;
    case Qt::ForegroundRole:
        switch (column) {
        case sizeColumn:
        case typeColumn:
        case modifiedColumn: return Theme::secondary();
        case depthColumn: return Theme::tertiary();
        }
        break;
    }
    return {};
}

QVariant LargestFilesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case nameColumn: return QStringLiteral("Name");
    case sizeColumn: return QStringLiteral("Size");
    case typeColumn: return QStringLiteral("Type");
    case modifiedColumn: return QStringLiteral("Modified");
    case depthColumn: return QStringLiteral("Depth");
    }
    return {};
}
