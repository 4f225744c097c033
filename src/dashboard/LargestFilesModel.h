#pragma once

#include "model/FileInfo.h"

#include <QAbstractTableModel>
#include <QCollatorSortKey>
#include <QDateTime>
#include <QFont>

#include <vector>

// The rows of the largest-files table: the files that match the search, in
// the sort order. The search keys and the name collation keys are made once
// per list, so a keystroke costs one pass and one sort.
class LargestFilesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { nameColumn, sizeColumn, typeColumn, modifiedColumn, depthColumn, columnCount_ };
    enum class Field { name, size, modificationDate };
    struct SortKey {
        Field field;
        bool reverse;
        friend bool operator==(const SortKey&, const SortKey&) = default;
    };
    // Roles the name cell's painter reads.
    enum Role { folderRole = Qt::UserRole + 1, categoryRole };

    explicit LargestFilesModel(QObject* parent = nullptr);

    void setFiles(std::vector<FileInfo> files);
    const std::vector<FileInfo>& files() const { return m_files; }
    void setSearchText(const QString& text);
    const QString& searchText() const { return m_searchText; }
    void setSortOrder(std::vector<SortKey> order);
    const std::vector<SortKey>& sortOrder() const { return m_sortOrder; }

    // Recomputes the rows from the files, the search and the sort order.
    void updateDisplayedFiles();
    // The moment every row's "Modified" text is told relative to: one for
    // all rows, so that equal dates read equal; a new one repaints them.
    void setNow(const QDateTime& now);
    const QDateTime& now() const { return m_now; }

    // The displayed row's file.
    const FileInfo& fileAt(int row) const { return m_files[m_displayed[size_t(row)]]; }
    int displayedCount() const { return int(m_displayed.size()); }
    // The first handed-in file with this id, also one the search hides.
    const FileInfo* findFile(const QUuid& id) const;
    bool matchesSearch(const FileInfo& file) const;

    // The sort key a column offers, if any.
    static std::optional<Field> sortField(int column);
    // The containing folder of a path: "/" for a file directly below the root.
    static QString containingFolder(const QString& path);
    // The "Modified" text: relative to `now`, "—" for a file with no date.
    static QString modifiedText(const QDateTime& date, const QDateTime& now);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct SearchKeys {
        QString name, path, ext;
    };
    bool matches(size_t index, const QString& foldedQuery) const;
    // Sorts every file by the sort order; the rows are then its matching subsequence.
    void sortAll();
    // The search forms of every file's name, path and extension under the
    // current locale (see LocalizedText).
    void makeSearchKeys();

    std::vector<FileInfo> m_files;
    std::vector<SearchKeys> m_keys;
    QString m_keysLocale;
    // A name as runs of digits (compared by value) and other text (compared
    // by the locale's collation, without regard to case).
    struct NameRun {
        bool digits;
        QString number;  // digits without leading zeros
        std::optional<QCollatorSortKey> text;
    };
    static int compareNames(const std::vector<NameRun>& a, const std::vector<NameRun>& b);
    std::vector<std::vector<NameRun>> m_nameKeys;
    QString m_searchText;
    std::vector<SortKey> m_sortOrder{{Field::size, true}};
    std::vector<size_t> m_sorted;
    std::vector<size_t> m_displayed;
    QDateTime m_now = QDateTime::currentDateTimeUtc();
    QFont m_sizeFont, m_captionFont, m_depthFont;
};
