#include "model/FolderPath.h"

#include <QHashFunctions>

#include <vector>

// One piece of a path: the whole text of a root, or a name below `parent`.
struct FolderPath::Segment {
    std::shared_ptr<Segment> parent;
    QString text;
    qsizetype length = 0;     // of the whole path up to and including this piece
    bool separator = false;   // a "/" comes between the parent's path and `text`

    Segment() = default;
    Segment(const Segment&) = delete;
    Segment& operator=(const Segment&) = delete;
    // The chain above is let go piece by piece, not by one destructor
    // calling the next, so that any depth fits any thread's stack.
    ~Segment()
    {
        std::shared_ptr<Segment> up = std::move(parent);
        while (up && up.use_count() == 1)
            up = std::move(up->parent);
    }
};

FolderPath::FolderPath(const QString& text)
{
    if (text.isEmpty())
        return;
    auto segment = std::make_shared<Segment>();
    segment->text = text;
    segment->length = text.size();
    m_last = std::move(segment);
}

FolderPath FolderPath::child(const QString& name) const
{
    auto segment = std::make_shared<Segment>();
    const qsizetype base = size();
    segment->separator = !(base == 1 && toString() == QLatin1String("/"));
    segment->parent = m_last;
    segment->text = name;
    segment->length = base + (segment->separator ? 1 : 0) + name.size();
    return FolderPath(std::move(segment));
}

qsizetype FolderPath::size() const { return m_last ? m_last->length : 0; }

QString FolderPath::toString() const
{
    if (!m_last)
        return QString();
    if (!m_last->parent && !m_last->separator)
        return m_last->text;  // shared, not copied
    std::vector<const Segment*> pieces;
    for (const Segment* s = m_last.get(); s; s = s->parent.get())
        pieces.push_back(s);
    QString out;
    out.reserve(m_last->length);
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        if ((*it)->separator)
            out += QLatin1Char('/');
        out += (*it)->text;
    }
    return out;
}

bool operator==(const FolderPath& a, const FolderPath& b)
{
    if (a.m_last == b.m_last)
        return true;
    return a.size() == b.size() && a.toString() == b.toString();
}

bool operator==(const FolderPath& a, const QString& b) { return a.size() == b.size() && a.toString() == b; }

size_t qHash(const FolderPath& path, size_t seed) { return qHash(path.toString(), seed); }
