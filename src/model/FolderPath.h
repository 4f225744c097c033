#pragma once

#include <QString>

#include <memory>

// The path of a folder-tree node. A node made below another keeps only its
// own name and a share of its parent's path, so a tree of any depth holds
// each name once and its memory grows with the number of folders, not with
// their depth times their number. The full text is built when it is read.
// Immutable; copies share everything. Safe to copy and read from any thread.
class FolderPath
{
public:
    FolderPath() = default;
    // A whole path as it stands (a root, a path read back from storage).
    FolderPath(const QString& text);  // implicit: reads like the QString it replaces

    // The path of `name` inside this folder: this path, "/" unless this path
    // is "/" itself, then `name`.
    FolderPath child(const QString& name) const;

    QString toString() const;
    operator QString() const { return toString(); }
    // The length of toString(), without building it.
    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }

    friend bool operator==(const FolderPath& a, const FolderPath& b);
    friend bool operator==(const FolderPath& a, const QString& b);

private:
    struct Segment;
    explicit FolderPath(std::shared_ptr<Segment> last) : m_last(std::move(last)) {}

    std::shared_ptr<Segment> m_last;
};

size_t qHash(const FolderPath& path, size_t seed = 0);
