/*
 * Converts scan results and single folder trees to JSON text and back. For writing, encode()
 * passes one JsonWriter through a helper per record. For reading, a Decoder pulls from a
 * JsonReader: each record function gives object() a table of member names and a callback that
 * stores the value by its position in that table. Faults in the syntax come from the reader and
 * name a byte, while faults in the content come from the decoder and name the member, using the
 * path kept in m_path. Folder trees are handled with explicit stacks in both directions.
 */
#include "model/ResultJson.h"

#include "model/Dates.h"
#include "model/Error.h"
#include "model/JsonReader.h"
#include "model/JsonWriter.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// ---------------------------------------------------------------- writing

namespace {

void writeUuid(JsonWriter& w, const char* key, const QUuid& id)
{
    w.key(key);
    w.value(ResultJson::uuidText(id));
}

void writeDate(JsonWriter& w, const char* key, const QDateTime& date)
{
    w.key(key);
    w.value(internetDateText(date));
}

void writeInt(JsonWriter& w, const char* key, qint64 v)
{
    w.key(key);
    w.value(v);
}

void writeText(JsonWriter& w, const char* key, const QString& text)
{
    w.key(key);
    w.value(QStringView(text));
}

// Members of every record below are written in sorted key order.

void writeCategoryStats(JsonWriter& w, const CategoryStats& s)
{
    w.beginObject();
    writeText(w, "category", rawValue(s.category));
    w.key("extensions");
    QStringList extensions(s.extensions.begin(), s.extensions.end());
    extensions.sort();  // any order is valid; a fixed one keeps files stable
    w.beginArray();
    for (const QString& e : extensions)
        w.value(QStringView(e));
    w.endArray();
    writeInt(w, "fileCount", s.fileCount);
    writeUuid(w, "id", s.id);
    writeInt(w, "totalSize", s.totalSize);
    w.endObject();
}

void writeDepthStats(JsonWriter& w, const DepthStats& s)
{
    w.beginObject();
    writeInt(w, "fileCount", s.fileCount);
    writeInt(w, "folderCount", s.folderCount);
    writeInt(w, "totalSize", s.totalSize);
    w.endObject();
}

void writeExtensionStats(JsonWriter& w, const ExtensionStats& s)
{
    w.beginObject();
    writeText(w, "category", rawValue(s.category));
    writeText(w, "ext", s.ext);
    writeInt(w, "fileCount", s.fileCount);
    writeUuid(w, "id", s.id);
    writeInt(w, "totalSize", s.totalSize);
    w.endObject();
}

// The nine names written here are the ones Decoder::fileInfo() requires. A name changed on one
// side only would make decoding fail with a missing member; the other records are tied to their
// decoders in the same way.
void writeFileInfo(JsonWriter& w, const FileInfo& f)
{
    w.beginObject();
    writeText(w, "category", rawValue(f.category));
    writeInt(w, "depth", f.depth);
    writeText(w, "fileExtension", f.fileExtension);
    writeUuid(w, "id", f.id);
    w.key("isDirectory");
    w.value(f.isDirectory);
    writeDate(w, "modificationDate", f.modificationDate);
    writeText(w, "name", f.name);
    writeText(w, "path", f.path);
    writeInt(w, "size", f.size);
    w.endObject();
}

void writeInsight(JsonWriter& w, const PatternInsight& p)
{
    w.beginObject();
    writeInt(w, "affectedCount", p.affectedCount);
    writeInt(w, "affectedSize", p.affectedSize);
    writeText(w, "description", p.description);
    writeUuid(w, "id", p.id);
    w.key("paths");
    w.beginArray();
    for (const QString& path : p.paths)
        w.value(QStringView(path));
    w.endArray();
    writeText(w, "title", p.title);
    writeText(w, "type", rawValue(p.type));
    w.endObject();
}

void writeFolderTree(JsonWriter& w, const FolderInfo& root)
{
    // Iterative, so that a deep tree costs no stack. "childFolders" sorts
    // first, so a node's children are written before its other members.
    struct Frame {
        // Points into the caller's tree, which must not change while it is being written.
        const FolderInfo* node;
        size_t next;
    };
    std::vector<Frame> stack;
    // Opens two things, the folder's object and its childFolders array. Both are closed when the
    // frame is popped.
    const auto enter = [&](const FolderInfo* node) {
        w.beginObject();
        w.key("childFolders");
        w.beginArray();
        stack.push_back({node, 0});
    };
    enter(&root);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.node->childFolders.size()) {
            // The child is fetched and `next` advanced before enter() is called, because its push
            // may move the stack and leave `top` dangling.
            const FolderInfo* child = &top.node->childFolders[top.next++];
            enter(child);
            continue;
        }
        // Refers to the folder in the tree rather than to the frame, so it stays valid after the
        // pop.
        const FolderInfo& f = *top.node;
        stack.pop_back();
        // All children are out, so the array ends and the folder's remaining members follow. For a
        // root with children A and B the text holds A complete, then B complete, and then the
        // root's own color, depth and so on.
        w.endArray();
        writeText(w, "color", rawValue(f.color));
        writeInt(w, "depth", f.depth);
        writeInt(w, "fileCount", f.fileCount);
        writeUuid(w, "id", f.id);
        writeText(w, "name", f.name);
        writeText(w, "path", f.path);
        writeInt(w, "totalSize", f.totalSize);
        w.endObject();
    }
}

template <class Map, class KeyText, class WriteValue>
void writeTable(JsonWriter& w, const Map& map, KeyText keyText, WriteValue writeValue)
{
    // Holds pointers to the map's values rather than copies, so the map must stay unchanged until
    // the loop below is done.
    std::vector<std::pair<QString, const typename Map::mapped_type*>> entries;
    entries.reserve(map.size());
    for (const auto& [key, value] : map)
        entries.emplace_back(keyText(key), &value);
    // Sorts by the text of the key, not by its value: depths 2 and 10 are written as "10" and then
    // "2". The depth table is read back into a map keyed by number, so this order has no effect
    // there.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    w.beginObject();
    for (const auto& [key, value] : entries) {
        w.key(QStringView(key));
        writeValue(w, *value);
    }
    w.endObject();
}

}  // namespace

QByteArray ResultJson::encode(const AnalysisResult& r)
{
    // JSON has no form for infinity or NaN, and JsonWriter leaves this check to its caller. It
    // comes first, so nothing is built for a result that cannot be written.
    if (!std::isfinite(r.scanDuration))
        throw Error(QStringLiteral("The scan duration is not a finite number and cannot be written as JSON"));
    JsonWriter w;
    w.beginObject();
    w.key("categoryBreakdown");
    w.beginArray();
    for (const CategoryStats& s : r.categoryBreakdown)
        writeCategoryStats(w, s);
    w.endArray();
    w.key("depthDistribution");
    writeTable(
        w, r.depthDistribution, [](qint64 depth) { return QString::number(depth); }, writeDepthStats);
    w.key("extensionStats");
    writeTable(
        w, r.extensionStats, [](const QString& ext) { return ext; }, writeExtensionStats);
    writeInt(w, "fileCount", r.fileCount);
    writeInt(w, "folderCount", r.folderCount);
    // Without a tree the member is left out altogether. Decoder::result() lists folderTree as its
    // one optional member, so such text can be read back.
    if (r.folderTree) {
        w.key("folderTree");
        writeFolderTree(w, *r.folderTree);
    }
    writeUuid(w, "id", r.id);
    w.key("insights");
    w.beginArray();
    for (const PatternInsight& p : r.insights)
        writeInsight(w, p);
    w.endArray();
    w.key("largestFiles");
    w.beginArray();
    for (const FileInfo& f : r.largestFiles)
        writeFileInfo(w, f);
    w.endArray();
    writeInt(w, "maxDepth", r.maxDepth);
    writeText(w, "rootName", r.rootName);
    writeText(w, "rootPath", r.rootPath);
    writeDate(w, "scanDate", r.scanDate);
    w.key("scanDuration");
    w.value(r.scanDuration);
    writeInt(w, "totalSize", r.totalSize);
    w.endObject();
    return w.take();
}

QByteArray ResultJson::encode(const FolderInfo& folder)
{
    JsonWriter w;
    writeFolderTree(w, folder);
    return w.take();
}

// The stored form is upper case without braces; parseUuid() takes either case.
QString ResultJson::uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

std::optional<QUuid> ResultJson::parseUuid(QStringView text)
{
    // The layout is checked by hand because QUuid::fromString() also takes other spellings, such
    // as one in braces. Only 36 characters with hyphens at 8, 13, 18 and 23 and hex digits
    // elsewhere go on to it.
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < 36; ++i) {
        const char16_t c = text[i].unicode();
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (hyphen ? c != u'-' : !hex)
            return std::nullopt;
    }
    const QUuid id = QUuid::fromString(text);
    // fromString gives the null UUID on failure; the all-zero text is valid too.
    if (id.isNull() && text != QLatin1StringView("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return id;
}

// ---------------------------------------------------------------- reading

namespace {

// A text from the input, made safe to quote inside a message.
QString shown(QStringView text)
{
    // Counts UTF-16 units of the input, so escapes can make the output longer. The limit keeps a
    // huge input string from filling the message.
    constexpr qsizetype kLimit = 60;
    QString out;
    for (qsizetype i = 0; i < text.size() && i < kLimit; ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else if (c == u'"' || c == u'\\')
            out += QLatin1Char('\\') + c;
        else
            out += c;
    }
    if (text.size() > kLimit)
        out += QStringLiteral("...");
    return QLatin1Char('"') + out + QLatin1Char('"');
}

const char* kindName(JsonReader::Kind kind)
{
    switch (kind) {
    case JsonReader::Kind::null:
        return "null";
    case JsonReader::Kind::boolean:
        return "true or false";
    case JsonReader::Kind::number:
        return "a number";
    case JsonReader::Kind::string:
        return "a string";
    case JsonReader::Kind::array:
        return "an array";
    case JsonReader::Kind::object:
        return "an object";
    }
    // The switch covers each kind, so this is reached only by a value outside the enum.
    return "a value";
}

// The record being read: its required member names, in field order.
template <size_t N>
using Keys = std::array<QByteArrayView, N>;

// Reads one document from front to back, so either result() or rootFolder() is called, and only
// once. The text is not copied and must stay alive until that call returns. The first fault
// throws, and the partly filled record is dropped with it.
class Decoder
{
public:
    Decoder(QByteArrayView text, QString root) : m_reader(text), m_root(std::move(root)) {}

    AnalysisResult result()
    {
        static constexpr Keys<15> keys = {"id",           "scanDate",          "rootPath",       "rootName",
                                          "totalSize",    "fileCount",         "folderCount",    "maxDepth",
                                          "scanDuration", "categoryBreakdown", "largestFiles",   "depthDistribution",
                                          "extensionStats", "insights",        "folderTree"};
        AnalysisResult r{.id = QUuid()};  // the stored id replaces it; no random one is drawn
        // The case numbers are positions in `keys`, and bit 14 marks keys[14], folderTree, as
        // optional. Inserting or moving a name means changing the cases and the mask with it.
        object(keys, 1u << 14, [&](int field) {
            switch (field) {
            case 0: r.id = uuid(); break;
            case 1: r.scanDate = date(); break;
            case 2: r.rootPath = text(); break;
            case 3: r.rootName = text(); break;
            case 4: r.totalSize = integer(); break;
            case 5: r.fileCount = integer(); break;
            case 6: r.folderCount = integer(); break;
            case 7: r.maxDepth = integer(); break;
            case 8: r.scanDuration = number(); break;
            // When a member appears twice the later one counts. Assignments overwrite by
            // themselves, but the lists grow by push_back and so have to be cleared first.
            case 9: r.categoryBreakdown.clear(); array([&] { r.categoryBreakdown.push_back(categoryStats()); }); break;
            case 10: r.largestFiles.clear(); array([&] { r.largestFiles.push_back(fileInfo()); }); break;
            case 11: r.depthDistribution = depthTable(); break;
            case 12: r.extensionStats = extensionTable(); break;
            case 13: r.insights.clear(); array([&] { r.insights.push_back(insight()); }); break;
            case 14:
                // An explicit null counts the same as a missing member: the result has no tree.
                if (m_reader.peek() == JsonReader::Kind::null) {
                    m_reader.readNull();
                    r.folderTree.reset();
                } else {
                    r.folderTree = folder();
                }
                break;
            }
        });
        // The closing brace ends the record, not necessarily the text, so anything but whitespace
        // after it is refused here.
        m_reader.expectEnd();
        return r;
    }

    FolderInfo rootFolder()
    {
        FolderInfo f = folder();
        m_reader.expectEnd();
        return f;
    }

private:
    // The member being read, for messages: result.largestFiles[2].size. The
    // segments only point at names that outlive them, so reading costs no
    // allocation for them.
    struct Segment {
        // fail() takes the first that applies: `key` if it is set, then `index` if it is not
        // negative, and `member` otherwise.
        QByteArrayView member;          // .member
        const QString* key = nullptr;   // ["table key"]
        qint64 index = -1;              // [index]
    };
    // Keeps a segment on the path for the length of a scope, also when an exception leaves it. The
    // message is unaffected by that unwinding, because fail() builds it before throwing. Copying
    // is disabled because a second destructor would pop a segment that belongs to someone else.
    class Step
    {
    public:
        Step(Decoder* d, Segment segment) : m_d(d) { m_d->m_path.push_back(segment); }
        ~Step() { m_d->m_path.pop_back(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        Decoder* m_d;
    };

    [[noreturn]] void fail(const QString& what) const
    {
        // The path runs from the outermost segment inwards. For a fault inside the extension table
        // it yields text such as result.extensionStats["txt"].fileCount.
        QString where = m_root;
        for (const Segment& s : m_path) {
            if (s.key)
                where += QLatin1Char('[') + shown(*s.key) + QLatin1Char(']');
            else if (s.index >= 0)
                where += QStringLiteral("[%1]").arg(s.index);
            else
                where += QLatin1Char('.') + QString::fromUtf8(s.member);
        }
        throw Error(where + QStringLiteral(": ") + what);
    }

    void expect(JsonReader::Kind kind, const char* name)
    {
        // peek() consumes nothing, so the read that follows still sees the value. Checking here
        // first gives a message with the member's path, where the reader's own check would name
        // only a byte. Malformed text still throws from peek() itself.
        const JsonReader::Kind found = m_reader.peek();
        if (found != kind)
            fail(QStringLiteral("expected %1, found %2").arg(QLatin1StringView(name), QLatin1StringView(kindName(found))));
    }

    // Calls `field` with the position of each known member while the reader stands before its
    // value, and `field` must consume exactly that one value. Members may come in any order. Each
    // bit of `optional` belongs to the name at the same position in `keys`.
    template <size_t N, class Field>
    void object(const Keys<N>& keys, quint32 optional, Field&& field)
    {
        // `seen` and `optional` hold one bit per name in 32 bits.
        static_assert(N <= 32);
        expect(JsonReader::Kind::object, "an object");
        m_reader.beginObject();
        quint32 seen = 0;
        QByteArray key;
        while (m_reader.nextMember(&key)) {
            int index = -1;
            for (size_t i = 0; i < N; ++i) {
                if (QByteArrayView(key) == keys[i]) {
                    index = int(i);
                    break;
                }
            }
            if (index < 0) {
                // An unknown member is passed over, but its value must still be well-formed JSON.
                m_reader.skipValue();
                continue;
            }
            // The segment takes the name from the table, because the buffer of `key` is reused for
            // the next member.
            Step step(this, {keys[size_t(index)], nullptr, -1});
            field(index);
            // Setting a bit again changes nothing, so a repeated member is accepted.
            seen |= 1u << index;
        }
        // Runs after the last Step has gone, so the path names the enclosing record, as in
        // result.largestFiles[2]: missing member "size".
        for (size_t i = 0; i < N; ++i) {
            if (!(seen & (1u << i)) && !(optional & (1u << i)))
                fail(QStringLiteral("missing member \"%1\"").arg(QString::fromLatin1(keys[i])));
        }
    }

    // `element` must consume exactly one value on each call, since the reader looks for a comma or
    // the closing bracket right afterwards.
    template <class Element>
    void array(Element&& element)
    {
        expect(JsonReader::Kind::array, "an array");
        m_reader.beginArray();
        qint64 index = 0;
        while (m_reader.nextElement()) {
            Step step(this, {{}, nullptr, index++});
            element();
        }
    }

    qint64 integer()
    {
        expect(JsonReader::Kind::number, "an integer");
        const JsonReader::Number n = m_reader.readNumber();
        // The notation decides, not the value: 1.0 and 1e3 are refused although they are whole
        // numbers.
        if (!n.integral)
            fail(QStringLiteral("expected an integer, found %1").arg(shown(QString::fromLatin1(n.text))));
        if (!n.inRange)
            fail(QStringLiteral("the integer %1 is outside the signed 64-bit range")
                     .arg(shown(QString::fromLatin1(n.text))));
        return n.integer;
    }

    double number()
    {
        expect(JsonReader::Kind::number, "a number");
        const JsonReader::Number n = m_reader.readNumber();
        // Integers are welcome here, as the reader fills `real` for them too: 5 is read as 5.0.
        // Only a number beyond the range of a double, such as 1e999, fails.
        if (!n.finite)
            fail(QStringLiteral("the number %1 is out of range").arg(shown(QString::fromLatin1(n.text))));
        return n.real;
    }

    QString text()
    {
        expect(JsonReader::Kind::string, "a string");
        return m_reader.readString();
    }

    bool flag()
    {
        expect(JsonReader::Kind::boolean, "true or false");
        return m_reader.readBool();
    }

    QUuid uuid()
    {
        const QString t = text();
        const std::optional<QUuid> id = ResultJson::parseUuid(t);
        if (!id)
            fail(QStringLiteral("%1 is not a UUID").arg(shown(t)));
        return *id;
    }

    QDateTime date()
    {
        const QString t = text();
        const std::optional<QDateTime> d = parseInternetDate(t);
        if (!d)
            fail(QStringLiteral("%1 is not a date of the form 2025-03-01T14:05:09Z").arg(shown(t)));
        return *d;
    }

    FileCategory category()
    {
        const QString t = text();
        const std::optional<FileCategory> c = fileCategoryFromRawValue(t);
        // An unknown name is an error rather than being mapped to some default category.
        if (!c)
            fail(QStringLiteral("unknown category %1").arg(shown(t)));
        return *c;
    }

    QStringList texts()
    {
        QStringList out;
        array([&] { out.push_back(text()); });
        return out;
    }

    CategoryStats categoryStats()
    {
        static constexpr Keys<5> keys = {"id", "category", "fileCount", "totalSize", "extensions"};
        CategoryStats s{.id = QUuid()};  // the stored id replaces it; no random one is drawn
        object(keys, 0, [&](int field) {
            switch (field) {
            case 0: s.id = uuid(); break;
            case 1: s.category = category(); break;
            case 2: s.fileCount = integer(); break;
            case 3: s.totalSize = integer(); break;
            case 4: {
                const QStringList list = texts();
                // Repeated entries in the stored list collapse into one.
                s.extensions = QSet<QString>(list.begin(), list.end());
                break;
            }
            }
        });
        return s;
    }

    ExtensionStats extensionStats()
    {
        static constexpr Keys<5> keys = {"id", "ext", "category", "fileCount", "totalSize"};
        ExtensionStats s{.id = QUuid()};  // the stored id replaces it; no random one is drawn
        object(keys, 0, [&](int field) {
            switch (field) {
            case 0: s.id = uuid(); break;
            case 1: s.ext = text(); break;
            case 2: s.category = category(); break;
            case 3: s.fileCount = integer(); break;
            case 4: s.totalSize = integer(); break;
            }
        });
        return s;
    }

    DepthStats depthStats()
    {
        static constexpr Keys<3> keys = {"fileCount", "folderCount", "totalSize"};
        DepthStats s;
        object(keys, 0, [&](int field) {
            switch (field) {
            case 0: s.fileCount = integer(); break;
            case 1: s.folderCount = integer(); break;
            case 2: s.totalSize = integer(); break;
            }
        });
        return s;
    }

    FileInfo fileInfo()
    {
        static constexpr Keys<9> keys = {"id",       "path",  "name",  "size",       "fileExtension",
                                         "category", "depth", "modificationDate", "isDirectory"};
        FileInfo f{.id = QUuid()};  // the stored id replaces it; no random one is drawn
        object(keys, 0, [&](int field) {
            switch (field) {
            case 0: f.id = uuid(); break;
            case 1: f.path = text(); break;
            case 2: f.name = text(); break;
            case 3: f.size = integer(); break;
            case 4: f.fileExtension = text(); break;
            case 5: f.category = category(); break;
            case 6: f.depth = integer(); break;
            case 7: f.modificationDate = date(); break;
            case 8: f.isDirectory = flag(); break;
            }
        });
        return f;
    }

    PatternInsight insight()
    {
        static constexpr Keys<7> keys = {"id",           "type",          "title", "description",
                                         "affectedSize", "affectedCount", "paths"};
        PatternInsight p{.id = QUuid()};  // the stored id replaces it; no random one is drawn
        object(keys, 0, [&](int field) {
            switch (field) {
            case 0: p.id = uuid(); break;
            case 1: {
                const QString t = text();
                const auto type = insightTypeFromRawValue(t);
                if (!type)
                    fail(QStringLiteral("unknown insight type %1").arg(shown(t)));
                p.type = *type;
                break;
            }
            case 2: p.title = text(); break;
            case 3: p.description = text(); break;
            case 4: p.affectedSize = integer(); break;
            case 5: p.affectedCount = integer(); break;
            case 6: p.paths = texts(); break;
            }
        });
        return p;
    }

    // A folder tree, read with a stack of its open folders instead of
    // recursion, so that its depth (bounded by the reader's nesting limit)
    // costs heap, not stack.
    FolderInfo folder()
    {
        static constexpr Keys<8> keys = {"id",        "path",         "name",  "totalSize",
                                         "fileCount", "childFolders", "depth", "color"};
        // The position of "childFolders" in `keys`; the two must change together.
        constexpr int kChildFolders = 5;
        // A folder whose closing brace has not been reached yet. `inChildren` tells the loop
        // whether the reader stands in the folder's child array or among its members, and so
        // whether to call nextElement() or nextMember().
        struct Open {
            FolderInfo node{QUuid()};  // the stored id replaces it; no random one is drawn
            quint32 seen = 0;
            bool inChildren = false;
            qint64 nextChild = 0;
        };
        std::vector<Open> stack;
        const auto enter = [&] {
            expect(JsonReader::Kind::object, "an object");
            m_reader.beginObject();
            // Growing the stack may move its entries, so a reference such as `top` must not be
            // used after enter(). The loop takes a new one on each pass.
            stack.emplace_back();
        };
        enter();
        QByteArray key;
        for (;;) {
            Open& top = stack.back();
            if (top.inChildren) {
                if (m_reader.nextElement()) {
                    // Pushed before enter(), so a child that is not an object is reported with its
                    // index. It stays until that child is complete. Step does not fit here,
                    // because these segments live across several passes of the loop.
                    m_path.push_back({{}, nullptr, top.nextChild++});
                    enter();
                } else {
                    top.inChildren = false;
                    m_path.pop_back();  // .childFolders
                }
                continue;
            }
            if (!m_reader.nextMember(&key)) {
                // Runs at the closing brace of each folder. All eight members are required,
                // childFolders too, which may be an empty array.
                for (size_t i = 0; i < keys.size(); ++i) {
                    if (!(top.seen & (1u << i)))
                        fail(QStringLiteral("missing member \"%1\"").arg(QString::fromLatin1(keys[i])));
                }
                // Moved out before its entry is popped and then moved into the parent, so a
                // finished subtree is not copied at each level on the way up.
                FolderInfo done = std::move(top.node);
                stack.pop_back();
                // The last open folder is the root. Each push made here has been matched by a pop,
                // so the path is as it was on entry.
                if (stack.empty())
                    return done;
                stack.back().node.childFolders.push_back(std::move(done));
                m_path.pop_back();  // [index]
                continue;
            }
            // Looks the name up in the table; the position found serves both as the bit in `seen`
            // and as the case number below.
            const auto found = std::find(keys.begin(), keys.end(), QByteArrayView(key));
            if (found == keys.end()) {
                m_reader.skipValue();
                continue;
            }
            const int field = int(found - keys.begin());
            top.seen |= 1u << field;
            m_path.push_back({keys[size_t(field)], nullptr, -1});
            if (field == kChildFolders) {
                expect(JsonReader::Kind::array, "an array");
                m_reader.beginArray();
                // A second childFolders member replaces the children read from the first.
                top.node.childFolders.clear();
                top.inChildren = true;
                top.nextChild = 0;
                continue;  // the segment stays until the array ends
            }
            FolderInfo& f = top.node;
            // Position 5 has no case, as childFolders was dealt with above.
            switch (field) {
            case 0: f.id = uuid(); break;
            case 1: f.path = text(); break;
            case 2: f.name = text(); break;
            case 3: f.totalSize = integer(); break;
            case 4: f.fileCount = integer(); break;
            case 6: f.depth = integer(); break;
            case 7: {
                const QString t = text();
                const auto color = folderColorFromRawValue(t);
                if (!color)
                    fail(QStringLiteral("unknown folder colour %1").arg(shown(t)));
                f.color = *color;
                break;
            }
            }
            m_path.pop_back();
        }
    }

    // A member name of the depth table: an optional sign and decimal digits, in range.
    static std::optional<qint64> depthKey(QStringView key)
    {
        qsizetype i = 0;
        bool negative = false;
        // A plus sign and leading zeros are accepted, unlike in JSON numbers: "3", "+3" and "03"
        // all mean depth 3.
        if (i < key.size() && (key[i] == u'-' || key[i] == u'+')) {
            negative = key[i] == u'-';
            ++i;
        }
        // Refuses an empty name and a sign with no digits after it.
        if (i == key.size())
            return std::nullopt;
        const quint64 limit = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
        quint64 magnitude = 0;
        for (; i < key.size(); ++i) {
            const char16_t c = key[i].unicode();
            if (c < u'0' || c > u'9')
                return std::nullopt;
            const unsigned digit = unsigned(c - u'0');
            // The same test as in JsonReader::readNumber(): it stops before the product could pass
            // the limit. "-9223372036854775808" still fits, as the negative limit is one larger.
            if (magnitude > (limit - digit) / 10)
                return std::nullopt;
            magnitude = magnitude * 10 + digit;
        }
        return negative ? qint64(0 - magnitude) : qint64(magnitude);
    }

    std::map<qint64, DepthStats> depthTable()
    {
        std::map<qint64, DepthStats> out;
        expect(JsonReader::Kind::object, "an object");
        m_reader.beginObject();
        QString key;
        while (m_reader.nextMember(&key)) {
            // Points at `key` itself, which keeps its text until the next nextMember() call. The
            // Step ends with the loop body, before that call.
            Step step(this, {{}, &key, -1});
            const std::optional<qint64> depth = depthKey(key);
            if (!depth)
                fail(QStringLiteral("the member name is not a decimal integer"));
            // Names that mean the same depth fall on one entry, and the later one replaces the
            // earlier.
            out.insert_or_assign(*depth, depthStats());
        }
        return out;
    }

    std::map<QString, ExtensionStats> extensionTable()
    {
        std::map<QString, ExtensionStats> out;
        expect(JsonReader::Kind::object, "an object");
        m_reader.beginObject();
        QString key;
        while (m_reader.nextMember(&key)) {
            Step step(this, {{}, &key, -1});
            ExtensionStats s = extensionStats();
            // The name is copied into the map, as nextMember() overwrites `key` on the next pass.
            out.insert_or_assign(key, std::move(s));
        }
        return out;
    }

    JsonReader m_reader;
    QString m_root;
    // The way from the root to the value being read, outermost first; empty while no member is
    // being read.
    std::vector<Segment> m_path;
};

}  // namespace

// The temporary Decoder lives until the call is complete, and the strings in the returned record
// are their own copies, so `text` may be released afterwards.
AnalysisResult ResultJson::decodeResult(QByteArrayView text) { return Decoder(text, QStringLiteral("result")).result(); }

// Reads the form written by encode(const FolderInfo&), which is the bare tree; messages start with
// "folder" instead of "result".
FolderInfo ResultJson::decodeFolder(QByteArrayView text) { return Decoder(text, QStringLiteral("folder")).rootFolder(); }
