/*
 * Builds real folder trees on disk, scans them and compares counts, sizes, order, categories and
 * progress with values worked out by hand or with a second scan. A builder creates entries from
 * raw byte names and removes them at the end of the test; a table of trees drives the broad
 * checks, and separate tests cover limits, permissions, mounts and storage. Progress and
 * cancelling are tested through callbacks that run during the scan. Scans with different thread
 * counts must agree, so many expected values rest on a fixed walk order: by name, with a folder's
 * contents right after the folder.
 */
#include "services/FileSystemScanner.h"

#include "model/FileCategory.h"
#include "model/Dates.h"
#include "model/FileNameCodec.h"
#include "model/ScanError.h"
#include "services/PersistenceService.h"
#include "support/ResultComparison.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::expectSameResult;
using testsupport::Identity;

// Expected names pass through the same codec as the scanner's, so names that are not UTF-8 can be
// compared as QStrings.
QString text(const std::string& bytes) { return FileNameCodec::decode(bytes); }

// A tree built in a temporary folder from raw byte names.
class TreeBuilder
{
public:
    // The scanned tree is a folder named "root" inside the temporary one, which gives results a
    // known root name whatever the random part of the path is.
    explicit TreeBuilder(const QString& base = QDir::tempPath() + QStringLiteral("/scanner-XXXXXX"))
        : m_dir(base), m_root(QFile::encodeName(m_dir.path()).toStdString() + "/root")
    {
        ::mkdir(m_root.c_str(), 0755);
    }
    // The body runs before the members are destroyed, so the tree is removed first and
    // QTemporaryDir then removes the folder around it.
    ~TreeBuilder() { testsupport::removeTree(text(m_root)); }

    bool isValid() const { return m_dir.isValid(); }
    const std::string& root() const { return m_root; }
    std::string at(const std::string& rel) const { return m_root + "/" + rel; }

    // A failed ASSERT returns from the helper alone: the test is marked as failed but carries on
    // with an incomplete tree. These helpers must return void for ASSERT to compile.
    void folder(const std::string& rel) { ASSERT_EQ(::mkdir(at(rel).c_str(), 0755), 0) << rel; }
    void file(const std::string& rel, qint64 size, bool sparse = false)
    {
        // Raw bytes: names that are not UTF-8 must not pass through QString.
        const int fd = ::open(at(rel).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << rel;
        // ftruncate sets the length without writing data, so a file of 2^40 bytes takes next to no
        // space. Up to 65536 bytes, real content is written unless the caller asks for a sparse
        // file.
        if (sparse || size > 65536) {
            ASSERT_EQ(::ftruncate(fd, size), 0) << rel;
        } else {
            const std::string data(size_t(size), 'x');
            ASSERT_EQ(::write(fd, data.data(), data.size()), ssize_t(data.size()));
        }
        ::close(fd);
        struct stat st {};
        ASSERT_EQ(::lstat(at(rel).c_str(), &st), 0) << rel;
    }
    void link(const std::string& target, const std::string& rel) { ASSERT_EQ(::symlink(target.c_str(), at(rel).c_str()), 0); }
    void fifo(const std::string& rel) { ASSERT_EQ(::mkfifo(at(rel).c_str(), 0644), 0); }
    void socket(const std::string& rel)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // sun_path is a short fixed array. The strict comparison leaves room for the terminating
        // zero that strcpy adds, so a long temporary path fails here instead of overrunning it.
        ASSERT_LT(at(rel).size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, at(rel).c_str());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        // bind creates the socket's entry in the folder, and the entry stays after the descriptor
        // is closed.
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    // Sets access and modification time to a whole second. A symbolic link's own time is changed,
    // not its target's, and negative seconds reach dates before 1970.
    void mtime(const std::string& rel, qint64 seconds)
    {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, at(rel).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }

private:
    QTemporaryDir m_dir;
    std::string m_root;
};

AnalysisResult scanWith(const std::string& root, int threads, FileSystemScanner::Options options = {})
{
    // The thread count given as an argument wins over the one in the options, which are a copy of
    // the caller's.
    options.threads = threads;
    FileSystemScanner scanner(std::move(options));
    return scanner.scan(text(root));
}

std::vector<QString> largestNames(const AnalysisResult& r)
{
    std::vector<QString> out;
    for (const FileInfo& f : r.largestFiles)
        out.push_back(f.name);
    return out;
}

// Rows of the table fill these fields by position, so their order must not change without the
// rows. The estimate also counts links, which are neither files nor folders: a tree of four links
// has 0, 0 and an estimate of 4.
struct Expected {
    qint64 files = 0;
    qint64 folders = 0;
    qint64 bytes = 0;
    qint64 maxDepth = 0;
    // Depth 1 holds the root's own entries, and each value lists files, folders and bytes. A row
    // that leaves this empty although its tree has entries skips the comparison.
    std::map<qint64, DepthStats> depths;
    std::map<QString, std::pair<qint64, qint64>> extensions;  // ext -> files, bytes
    std::vector<QString> largest;                              // names, in order
    qint64 estimate = 0;                                       // entries the walk found
};

struct TreeCase {
    const char* name;
    std::function<void(TreeBuilder&)> build;
    std::optional<Expected> expected;  // nothing: "Cannot access directory"
};

// Creates a chain of nested folders with a 5-byte file in the last and returns its relative path.
// With 30 levels that path has 30 * 200 + 29 = 6029 bytes, beyond Linux's PATH_MAX of 4096, so no
// single call could take it. The leaf lies at depth 31.
std::string chainOfLongNames(TreeBuilder& t, int levels)
{
    // Built relative to descriptors: the path is longer than PATH_MAX.
    const std::string component(200, 'c');
    int fd = ::open(t.root().c_str(), O_RDONLY | O_DIRECTORY);
    std::string rel;
    for (int i = 0; i < levels; ++i) {
        ::mkdirat(fd, component.c_str(), 0755);
        // The next level is opened before the current one is closed, because it is found relative
        // to it. No more than two descriptors are held at a time.
        const int next = ::openat(fd, component.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        rel += (rel.empty() ? "" : "/") + component;
    }
    const int file = ::openat(fd, "leaf.txt", O_CREAT | O_WRONLY, 0644);
    EXPECT_EQ(::write(file, "hello", 5), 5);
    ::close(file);
    ::close(fd);
    return rel;
}

// Each row pairs a function that fills an empty root with the result a scan must give. The table
// is built once, and the returned reference stays valid until the program ends.
const std::vector<TreeCase>& treeCases()
{
    static const std::vector<TreeCase> cases = {
        {"empty folder", [](TreeBuilder&) {}, std::nullopt},
        {"only hidden entries",
         [](TreeBuilder& t) {
             t.file(".profile", 10);
             t.folder(".git");
             t.file(".git/config", 100);
         },
         std::nullopt},
        {"only symbolic links, a broken link and a loop",
         [](TreeBuilder& t) {
             t.link("/etc", "to-folder");
             t.link("/etc/hostname", "to-file");
             t.link("missing", "broken");
             // This link names itself, so following it would fail with ELOOP. The four links are
             // found by the walk but add no file, folder or byte.
             t.link("loop", "loop");
         },
         Expected{0, 0, 0, 0, {}, {}, {}, 4}},
        {"a link to a folder is not followed",
         [](TreeBuilder& t) {
             t.folder("real");
             t.file("real/a.txt", 7);
             // Following the alias would count a.txt twice and give 14 bytes instead of 7.
             t.link("real", "alias");
         },
         Expected{1, 1, 7, 2, {{1, {0, 1, 0}}, {2, {1, 0, 7}}}, {{"txt", {1, 7}}}, {"a.txt"}, 3}},
        {"a package is one folder and is not entered",
         [](TreeBuilder& t) {
             t.folder("Tool.app");
             t.folder("Tool.app/Contents");
             // These 5000 bytes appear nowhere in the expected values, and the estimate of 1 shows
             // that not even the entries inside the package are counted.
             t.file("Tool.app/Contents/binary", 5000);
         },
         Expected{0, 1, 0, 1, {{1, {0, 1, 0}}}, {}, {}, 1}},
        {"a lone empty subfolder",
         [](TreeBuilder& t) { t.folder("empty"); },
         Expected{0, 1, 0, 1, {{1, {0, 1, 0}}}, {}, {}, 1}},
        {"upper-case extensions, no extension and odd extensions",
         [](TreeBuilder& t) {
             t.file("Report.PDF", 30);
             t.file("README", 20);
             // Nothing follows the dot, so the extension is empty and this file shares a row with
             // README: 2 files, 20 + 10 = 30 bytes.
             t.file("a.", 10);
             // The key is put in lower case but not trimmed: "txt " with its space is an extension
             // of its own.
             t.file("notes.TXT ", 5);
             t.file("x.md\n", 4);
             // The part after the last dot counts, so the key is "gz" and not "tar.gz".
             t.file("archive.tar.gz", 8);
             t.file("shot.\tPNG ", 6);
             t.file(".json", 1000);  // only an extension: hidden
         },
         Expected{7, 0, 83, 1, {{1, {7, 0, 83}}},
                  {{"pdf", {1, 30}}, {"", {2, 30}}, {"txt ", {1, 5}}, {"md\n", {1, 4}}, {"gz", {1, 8}}, {"\tpng ", {1, 6}}},
                  {"Report.PDF", "README", "a.", "archive.tar.gz", "shot.\tPNG ", "notes.TXT ", "x.md\n"}, 7}},
        {"names with spaces, commas, quotes, line feeds and non-UTF-8 bytes",
         [](TreeBuilder& t) {
             t.folder(" dir with spaces ");
             t.file(" dir with spaces /a,b.csv", 3);
             t.file("quote\"d.json", 2);
             t.file("line\nfeed.txt", 1);
             t.folder("bad\xff\xfe");
             // At depth 2 this file's 4 bytes join the 3 of a,b.csv, giving 7; the two files
             // beside the folders make up the 3 at depth 1.
             t.file("bad\xff\xfe/in\xe9.txt", 4);
         },
         Expected{4, 2, 10, 2, {{1, {2, 2, 3}}, {2, {2, 0, 7}}}, {{"csv", {1, 3}}, {"json", {1, 2}}, {"txt", {2, 5}}},
                  {text("in\xe9.txt"), "a,b.csv", "quote\"d.json", "line\nfeed.txt"}, 6}},
        {"255-byte names, a leading dash, tabs, carriage returns, NFC and NFD forms of one name",
         [](TreeBuilder& t) {
             // 251 + 4 = 255 bytes, the longest single name that common Linux file systems accept.
             t.file(std::string(251, 'n') + ".txt", 6);
             t.file("-rf", 5);
             t.file("tab\there\r.csv", 4);
             t.file("caf\xc3\xa9.md", 3);   // NFC
             t.file("cafe\xcc\x81.md", 2);  // NFD: another name, another file
         },
         Expected{5, 0, 20, 1, {{1, {5, 0, 20}}}, {{"txt", {1, 6}}, {"", {1, 5}}, {"csv", {1, 4}}, {"md", {2, 5}}},
                  {QString::fromStdString(std::string(251, 'n') + ".txt"), "-rf", "tab\there\r.csv",
                   QString::fromUtf8("caf\xc3\xa9.md"), QString::fromUtf8("cafe\xcc\x81.md")}, 5}},
        {"hard links count once per name",
         [](TreeBuilder& t) {
             t.file("one.bin", 100);
             // Both names lead to the same 100 bytes on disk, yet each adds its full size: 2 files
             // and 200 bytes.
             ASSERT_EQ(::link(t.at("one.bin").c_str(), t.at("two.bin").c_str()), 0);
         },
         Expected{2, 0, 200, 1, {{1, {2, 0, 200}}}, {{"bin", {2, 200}}}, {"one.bin", "two.bin"}, 2}},
        {"a chain deeper than PATH_MAX",
         [](TreeBuilder& t) { chainOfLongNames(t, 30); },
         Expected{1, 30, 5, 31, {}, {{"txt", {1, 5}}}, {"leaf.txt"}, 31}},
        {"a FIFO and a socket are examined, never opened",
         [](TreeBuilder& t) {
             // Opening a FIFO for reading blocks until a writer comes, so a scan that opened it
             // would hang. Both special entries count as files of size 0 without an extension.
             t.fifo("pipe");
             t.socket("sock");
             t.file("b.log", 9);
         },
         Expected{3, 0, 9, 1, {{1, {3, 0, 9}}}, {{"", {2, 0}}, {"log", {1, 9}}}, {"b.log", "pipe", "sock"}, 3}},
        {"a sparse file counts its logical size",
         [](TreeBuilder& t) { t.file("disk.img", qint64(1) << 40, true); },
         Expected{1, 0, qint64(1) << 40, 1, {{1, {1, 0, qint64(1) << 40}}}, {{"img", {1, qint64(1) << 40}}}, {"disk.img"}, 1}},
        {"equal sizes keep the order they were found in",
         [](TreeBuilder& t) {
             // Created out of order on purpose: the expected a, b, c is the order of names, not of
             // creation. z.bin follows because the walk reaches folder "d" after them, and e.bin
             // leads by its size alone.
             t.file("c.bin", 5);
             t.file("a.bin", 5);
             t.file("b.bin", 5);
             t.folder("d");
             t.file("d/z.bin", 5);
             t.file("e.bin", 6);
         },
         Expected{5, 1, 26, 2, {{1, {4, 1, 21}}, {2, {1, 0, 5}}}, {{"bin", {5, 26}}},
                  {"e.bin", "a.bin", "b.bin", "c.bin", "z.bin"}, 6}},
    };
    return cases;
}

}  // namespace

TEST(FileSystemScanner, AwkwardTrees)
{
    for (const TreeCase& c : treeCases()) {
        SCOPED_TRACE(c.name);
        TreeBuilder tree;
        ASSERT_TRUE(tree.isValid());
        c.build(tree);
        // A tree without one visible entry must end in the error for a folder that cannot be read.
        // A tree of links does have entries, so it gives a result with zero counts.
        if (!c.expected) {
            try {
                scanWith(tree.root(), 2);
                ADD_FAILURE() << "no error";
            } catch (const ScanError& e) {
                EXPECT_EQ(e.kind(), ScanError::Kind::cannotAccessDirectory);
                EXPECT_EQ(e.description(), "Cannot access directory: " + text(tree.root()));
            }
            continue;
        }
        const Expected& x = *c.expected;
        FileSystemScanner::Options options;
        options.threads = 2;
        // The scanner is kept here, not made inside scanWith, because its progress is read after
        // the scan.
        FileSystemScanner scanner(options);
        const AnalysisResult r = scanner.scan(text(tree.root()));
        EXPECT_EQ(r.rootPath, text(tree.root()));
        EXPECT_EQ(r.rootName, "root");
        EXPECT_EQ(r.fileCount, x.files);
        EXPECT_EQ(r.folderCount, x.folders);
        EXPECT_EQ(r.totalSize, x.bytes);
        EXPECT_EQ(r.maxDepth, x.maxDepth);
        EXPECT_EQ(scanner.currentProgress()->estimatedTotalFiles, x.estimate);  // links and all
        // An empty distribution is a real expectation only when the tree has no files or folders.
        // The deep chain leaves it out to avoid listing 31 depths.
        if (!x.depths.empty() || x.files + x.folders == 0) {
            EXPECT_EQ(r.depthDistribution, x.depths);
        }
        std::map<QString, std::pair<qint64, qint64>> extensions;
        qint64 categoryFiles = 0;
        for (const auto& [key, stats] : r.extensionStats) {
            EXPECT_EQ(key, stats.ext);
            // The expected category is worked out from a trimmed copy while the key keeps its
            // characters: "\tpng " is looked up as "png", but "md\n" stays as it is.
            QString lookup = stats.ext;  // the lookup trims spaces and tabs, never line breaks
            while (lookup.endsWith(' ') || lookup.endsWith('\t'))
                lookup.chop(1);
            while (lookup.startsWith(' ') || lookup.startsWith('\t'))
                lookup.remove(0, 1);
            EXPECT_EQ(stats.category, categoryForKey(lookup)) << stats.ext.toStdString();
            extensions[key] = {stats.fileCount, stats.totalSize};
        }
        EXPECT_EQ(extensions, x.extensions);
        // A category without files must not be listed. The counts must add up to the file count,
        // so no file is missing from the breakdown or counted in two categories.
        for (const CategoryStats& cs : r.categoryBreakdown) {
            EXPECT_GE(cs.fileCount, 1);
            categoryFiles += cs.fileCount;
        }
        EXPECT_EQ(categoryFiles, x.files);
        EXPECT_EQ(largestNames(r), x.largest);
        if (x.files + x.folders == 0) {
            EXPECT_TRUE(r.categoryBreakdown.empty());
            EXPECT_TRUE(r.insights.empty());
        }
        // One thread and several give the same result.
        expectSameResult(scanWith(tree.root(), 1), r, Identity::ignored);
        expectSameResult(scanWith(tree.root(), 7), r, Identity::ignored);
    }
}

TEST(FileSystemScanner, NamesThatAreNotTextKeepTheirBytesThroughTheResultAndItsStoredForm)
{
    TreeBuilder tree;
    ASSERT_TRUE(tree.isValid());
    // The scanned folder's own name is not text: a rescan of its stored path must find it.
    tree.folder("top\xfe");
    // The sizes fall from 60 to 10, so row i is also entry i of the largest files; the checks
    // below rely on that, also with the fixed indexes 4 and 5. Some literals are split because a
    // hex escape would otherwise swallow a following hex digit, such as the b of "bytes".
    const struct {
        std::string name;
        qint64 size;
    } files[] = {
        {"top\xfe/bad\xff\xfe" "bytes.dat", 60},
        {"top\xfe/lone\x80" "continuation", 50},
        {"top\xfe/cut\xe2\x82", 40},
        {"top\xfe/\xf4\x8e\xbe\x80" "looks-escaped.bin", 30},
        {"top\xfe/dir\xe9/inner\xff.t\xfft", 20},
        {"top\xfe/caf\xc3\xa9.txt", 10},
    };
    // This folder must exist before the loop creates the fifth file inside it.
    tree.folder("top\xfe/dir\xe9");
    for (const auto& f : files) {
        tree.file(f.name, f.size);
        tree.mtime(f.name, 1700000000);  // whole seconds, as the stored form keeps them
    }

    const QString rootPath = text(tree.at("top\xfe"));
    const AnalysisResult r = FileSystemScanner().scan(rootPath);
    // Encoding the text must give back the exact bytes on disk; comparing two decoded strings
    // could hide a loss that both share.
    EXPECT_EQ(FileNameCodec::encode(r.rootPath), QByteArray::fromStdString(tree.at("top\xfe")));
    EXPECT_EQ(FileNameCodec::encode(r.rootName), QByteArray("top\xfe"));
    ASSERT_EQ(r.largestFiles.size(), std::size(files));
    for (size_t i = 0; i < std::size(files); ++i) {
        const FileInfo& f = r.largestFiles[i];
        const std::string expected = tree.at(files[i].name);
        SCOPED_TRACE(expected);
        EXPECT_EQ(FileNameCodec::encode(f.path), QByteArray::fromStdString(expected));
        EXPECT_EQ(FileNameCodec::encode(f.name), QByteArray::fromStdString(expected.substr(expected.rfind('/') + 1)));
        // The path opens the very file.
        const int fd = ::open(FileNameCodec::encode(f.path).constData(), O_RDONLY);
        ASSERT_GE(fd, 0);
        struct stat st {};
        EXPECT_EQ(::fstat(fd, &st), 0);
        EXPECT_EQ(st.st_size, files[i].size);
        ::close(fd);
    }
    // The byte that is not text survives in the extension too, between the two letters.
    EXPECT_EQ(FileNameCodec::encode(r.largestFiles[4].fileExtension), QByteArray("t\xfft"));
    // A valid UTF-8 name must decode to its ordinary text, with no special form for the accented
    // letter.
    EXPECT_EQ(r.largestFiles[5].path, rootPath + QString::fromUtf8("/caf\xc3\xa9.txt"));

    // Stored and read back, nothing changes; a valid name is stored as its UTF-8.
    testsupport::ScratchDir history;
    PersistenceService store(history.path());
    store.save(r);
    const std::vector<AnalysisResult> loaded = store.loadHistory();
    ASSERT_EQ(loaded.size(), 1u);
    AnalysisResult expected = r;
    // The stored form keeps whole seconds, so the milliseconds are taken off first: a scan at
    // 12:00:00.345 is expected back as 12:00:00.000.
    expected.scanDate = r.scanDate.addMSecs(-r.scanDate.time().msec());
    // This comparison leaves out Identity::ignored, unlike those between separate scans, because a
    // loaded result is the same scan and not a new one.
    expectSameResult(expected, loaded.front());
    QFile stored(history.path() + QLatin1Char('/') + PersistenceService::fileName(r.id));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // Searching the raw file shows that the letter is written as its two UTF-8 bytes and not as a
    // JSON escape.
    EXPECT_TRUE(stored.readAll().contains("\"name\": \"caf\xc3\xa9.txt\""));

    // A rescan of the stored root path scans the same folder.
    const AnalysisResult again = FileSystemScanner().scan(loaded.front().rootPath);
    expectSameResult(r, again, Identity::ignored);
}

// The sizes 30, 3, 2, 1 and 0 fix each file's place in the list of largest files, so the checks
// can use indexes 0 to 4. The empty file is listed as well.
TEST(FileSystemScanner, FileRecordsCarryPathDepthExtensionCategoryAndDate)
{
    TreeBuilder tree;
    tree.folder("Docs");
    tree.file("Docs/Report.PDF", 30);
    tree.mtime("Docs/Report.PDF", 1700000000);
    tree.file("top", 3);
    tree.file("notes.txt\t", 2);
    tree.file("shot. PNG\t", 1);
    tree.file("page.md\n", 0);
    const AnalysisResult r = scanWith(tree.root(), 3);
    ASSERT_EQ(r.largestFiles.size(), 5u);
    const FileInfo& pdf = r.largestFiles[0];
    EXPECT_EQ(pdf.path, text(tree.at("Docs/Report.PDF")));
    EXPECT_EQ(pdf.name, "Report.PDF");
    EXPECT_EQ(pdf.fileExtension, "pdf");
    EXPECT_EQ(pdf.category, categoryForKey(u"pdf"));
    EXPECT_EQ(pdf.depth, 2);
    EXPECT_FALSE(pdf.isDirectory);
    // The date is expected in UTC, so the result does not depend on the time zone of the machine.
    EXPECT_EQ(pdf.modificationDate, QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc()));
    EXPECT_EQ(r.largestFiles[1].fileExtension, "");
    EXPECT_EQ(r.largestFiles[1].category, FileCategory::other);
    EXPECT_EQ(r.largestFiles[2].fileExtension, "txt\t");  // stored untrimmed
    EXPECT_EQ(r.largestFiles[2].category, FileCategory::documents);
    // Spaces and tabs at either end are trimmed for the category only; a line feed is not.
    EXPECT_EQ(r.largestFiles[3].fileExtension, " png\t");
    EXPECT_EQ(r.largestFiles[3].category, FileCategory::images);
    // The statistics use the untrimmed extension as their key, although the category was found
    // with the trimmed one.
    EXPECT_EQ(r.extensionStats.at(" png\t").category, FileCategory::images);
    EXPECT_EQ(r.largestFiles[4].fileExtension, "md\n");
    EXPECT_EQ(r.largestFiles[4].category, FileCategory::other);
    EXPECT_NE(r.largestFiles[0].id, r.largestFiles[1].id);
    const auto other = std::find_if(r.categoryBreakdown.begin(), r.categoryBreakdown.end(),
                                    [](const CategoryStats& c) { return c.category == FileCategory::other; });
    ASSERT_NE(other, r.categoryBreakdown.end());
    // QString() is null, but Qt treats null and empty strings as equal, so it finds the empty
    // extension of "top".
    EXPECT_TRUE(other->extensions.contains(QString()));
    // Largest category first.
    EXPECT_EQ(r.categoryBreakdown.front().category, categoryForKey(u"pdf"));
}

// Each file is larger than those found before it, so a list of the largest must keep replacing
// what it holds. Sizes 250 down to 151 remain.
TEST(FileSystemScanner, KeepsTheHundredLargestOf250)
{
    TreeBuilder tree;
    for (int i = 1; i <= 250; ++i) {
        char name[16];
        // The zeros in front make name order and number order agree; without them "f10" would be
        // found before "f2".
        std::snprintf(name, sizeof name, "f%03d.dat", i);  // found in increasing size order
        tree.file(name, i);
    }
    const AnalysisResult r = scanWith(tree.root(), 4);
    ASSERT_EQ(r.largestFiles.size(), 100u);
    for (size_t i = 0; i < 100; ++i)
        EXPECT_EQ(r.largestFiles[i].size, 250 - qint64(i));
    // Dropping a file from the list of largest must not drop it from the totals: 250 files and
    // 31375 bytes.
    EXPECT_EQ(r.fileCount, 250);
    EXPECT_EQ(r.totalSize, 250 * 251 / 2);
}

TEST(FileSystemScanner, EqualSizesKeepTheOrderTheyWereFoundInAcrossTheCuts)
{
    // 300 files found in name order; most of one size, every seventh larger,
    // the last the largest: the buffer is cut twice among equal sizes.
    TreeBuilder tree;
    std::vector<std::pair<QString, qint64>> files;
    for (int i = 0; i < 300; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "n%03d", i);
        // 299 % 7 is 5, so without its special case the last file would have size 10 and never
        // enter the list.
        const qint64 size = i == 299 ? 30 : (i % 7 == 3 ? 20 : 10);
        tree.file(name, size);
        files.emplace_back(QString::fromLatin1(name), size);
    }
    // The stable sort is the model for the scanner: larger sizes first, and equal sizes stay in
    // name order. An ordinary sort would leave the order of equals open.
    std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<QString> expected;
    for (size_t i = 0; i < 100; ++i)
        expected.push_back(files[i].first);
    const AnalysisResult r = scanWith(tree.root(), 4);
    EXPECT_EQ(largestNames(r), expected);
    EXPECT_EQ(expected.front(), "n299");
    // The names n000 to n064 are 65, of which 9 (n003, n010 and so on to n059) have size 20,
    // leaving 56 of size 10. With n299 that makes 1 + 43 + 56 = 100.
    EXPECT_EQ(expected.back(), "n064");  // 43 of size 20, then the first 56 of size 10
}

// Three categories share the size 5. They were found as documents, archives, images but are
// expected as images, documents, archives, so a tie is settled by the fixed category order and not
// by the walk.
TEST(FileSystemScanner, CategoriesOfEqualSizeKeepTheCategoryOrder)
{
    TreeBuilder tree;
    tree.file("a.txt", 5);  // documents, found first
    tree.file("b.zip", 5);  // archives
    tree.file("c.png", 5);  // images
    tree.file("d.mp3", 9);  // audio
    tree.file("e.ttf", 1);  // fonts
    const AnalysisResult r = scanWith(tree.root(), 2);
    std::vector<FileCategory> order;
    for (const CategoryStats& c : r.categoryBreakdown)
        order.push_back(c.category);
    EXPECT_EQ(order, (std::vector<FileCategory>{FileCategory::audio, FileCategory::images, FileCategory::documents,
                                                FileCategory::archives, FileCategory::fonts}));
}

TEST(FileSystemScanner, SizesSaturateAndOutOfRangeDatesBecomeTheDistantPast)
{
    // File systems on disk often refuse lengths near 2^63 or dates this far away, so the tree is
    // built on tmpfs or the test is skipped.
    if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        GTEST_SKIP() << "no tmpfs at /dev/shm for sizes near 2^63 and far dates";
    TreeBuilder tree(QStringLiteral("/dev/shm/scanner-XXXXXX"));
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    // The two lengths add up to 2^64 - 3, more than a qint64 holds. Each total they enter must
    // stop at 2^63 - 1 instead of wrapping to a negative number.
    tree.file("huge1.log", kMax, true);
    tree.file("huge2.log", kMax - 1, true);
    tree.file("future.txt", 1);
    tree.mtime("future.txt", 300000000000LL);  // year 11476
    tree.file("ancient.txt", 2);
    tree.mtime("ancient.txt", -70000000000LL);  // before year 1
    tree.file("old.txt", 3);
    // This is the first second of year 1, the edge of the range: it must be kept as a date, while
    // ancient.txt before it must not.
    tree.mtime("old.txt", -62135596800LL);  // 0001-01-01, still in range
    const AnalysisResult r = scanWith(tree.root(), 2);
    EXPECT_EQ(r.totalSize, kMax);
    EXPECT_EQ(r.extensionStats.at("log").totalSize, kMax);
    EXPECT_EQ(r.depthDistribution.at(1).totalSize, kMax);
    for (const CategoryStats& c : r.categoryBreakdown)
        EXPECT_GE(c.totalSize, 0);
    ASSERT_EQ(r.insights.size(), 1u);
    EXPECT_EQ(r.insights[0].affectedSize, kMax);
    std::map<QString, QDateTime> dates;
    for (const FileInfo& f : r.largestFiles)
        dates[f.name] = f.modificationDate;
    // A date too far in the future also becomes the distant past, not some latest date.
    EXPECT_EQ(dates["future.txt"], distantPast());
    EXPECT_EQ(dates["ancient.txt"], distantPast());
    EXPECT_EQ(dates["old.txt"], QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc()));
}

// Recursion builds 84 folders below the root with 9 files in each folder and in the root, 765
// files in all. That gives several threads enough work to finish in varying order.
TEST(FileSystemScanner, SeveralThreadsGiveTheSingleThreadedResult)
{
    TreeBuilder tree;
    int serial = 0;
    const char* exts[] = {"js", "json", "png", "txt", "log", "", "PDF", "cache"};
    std::function<void(const std::string&, int)> grow = [&](const std::string& dir, int depth) {
        for (int f = 0; f < 9; ++f) {
            ++serial;
            // The extensions take turns by serial number. An empty one also drops the dot, and
            // "PDF" must be put in lower case like any other.
            const std::string ext = exts[serial % 8];
            // 7919 shares no factor with 5000, so the sizes look scattered and no two of the 765
            // files have the same one. The largest files are therefore fixed by size alone.
            tree.file(dir + "f" + std::to_string(serial) + (ext.empty() ? "" : "." + ext), (serial * 7919) % 5000);
        }
        if (depth >= 4)
            return;
        for (int d = 0; d < 4; ++d) {
            const std::string sub = dir + "d" + std::to_string(d);
            tree.folder(sub);
            grow(sub + "/", depth + 1);
        }
    };
    grow("", 1);
    // The scan with one thread is the reference for the others; its folder count is checked first,
    // so that agreement on a wrong tree does not pass.
    const AnalysisResult single = scanWith(tree.root(), 1);
    EXPECT_EQ(single.folderCount, 4 + 16 + 64);
    EXPECT_EQ(single.largestFiles.size(), 100u);
    for (int threads : {2, 8, 16}) {
        SCOPED_TRACE(threads);
        expectSameResult(scanWith(tree.root(), threads), single, Identity::ignored);
    }
}

TEST(FileSystemScanner, UnreadableFoldersAsAnUnprivilegedUser)
{
    TreeBuilder tree;
    tree.file("visible.txt", 10);
    tree.folder("closed");  // no permissions at all
    tree.file("closed/secret.txt", 1000);
    tree.folder("listable");  // read, but no search permission
    tree.file("listable/a.txt", 2000);
    tree.folder("listable/sub");
    tree.folder("open");
    tree.file("open/unreadable.txt", 30);  // a file without read permission is still examined
    // Permission checks do not bind root, so the scan must run as another user. The tree is
    // complete before it is handed over, because the modes set later would get in the way.
    testsupport::handToUnprivileged(text(tree.root()));
    const std::string root = tree.root();
    const QByteArray out = testsupport::runUnprivileged([root]() -> QByteArray {
        // The modes are changed inside the callback and put back before it returns, so the tree
        // can be removed afterwards.
        if (::chmod((root + "/closed").c_str(), 0) != 0 || ::chmod((root + "/listable").c_str(), 0444) != 0 ||
            ::chmod((root + "/open/unreadable.txt").c_str(), 0) != 0)
            return "chmod failed";
        // The callback returns plain bytes, so the numbers of both scans are joined into one text
        // and checked outside.
        QByteArray text;
        for (int threads : {1, 4}) {
            FileSystemScanner::Options options;
            options.threads = threads;
            FileSystemScanner scanner(options);
            const AnalysisResult r = scanner.scan(QFile::decodeName(QByteArray::fromStdString(root)));
            text += QByteArray::number(r.fileCount) + " " + QByteArray::number(r.folderCount) + " " +
                    QByteArray::number(r.totalSize) + " " +
                    QByteArray::number(scanner.currentProgress()->estimatedTotalFiles.value_or(-1)) + ";";
        }
        ::chmod((root + "/closed").c_str(), 0755);
        ::chmod((root + "/listable").c_str(), 0755);
        return text;
    });
    // Files: visible, unreadable. Folders: closed, listable, open. The two
    // entries of "listable" are found but their attributes cannot be read.
    EXPECT_EQ(out, "2 3 40 7;2 3 40 7;");
}

TEST(FileSystemScanner, UnreadableRootCannotBeAccessed)
{
    TreeBuilder tree;
    tree.file("a.txt", 1);
    testsupport::handToUnprivileged(text(tree.root()));
    const std::string root = tree.root();
    const QByteArray out = testsupport::runUnprivileged([root]() -> QByteArray {
        ::chmod(root.c_str(), 0);
        FileSystemScanner scanner;
        // This text stays if the scan returns without throwing, and then fails the comparison at
        // the end.
        QByteArray result = "no error";
        try {
            scanner.scan(QFile::decodeName(QByteArray::fromStdString(root)));
        } catch (const ScanError& e) {
            // what() must carry the full message with the path, as description() does in the tests
            // above.
            result = e.what();
        }
        ::chmod(root.c_str(), 0755);
        return result;
    });
    EXPECT_EQ(out, "Cannot access directory: " + QByteArray::fromStdString(root));
}

TEST(FileSystemScanner, KernelVirtualMountsAreReportedNotEntered)
{
    TreeBuilder tree;
    tree.folder("proc");
    tree.file("a.txt", 4);
    if (geteuid() != 0 || ::mount("proc", tree.at("proc").c_str(), "proc", 0, nullptr) != 0)
        GTEST_SKIP() << "mounting needs root";
    struct Unmount {
        std::string path;
        // MNT_DETACH takes the mount out of the tree at once, even if something still uses it.
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }  // before the tree is removed, whatever happens
    } unmount{tree.at("proc")};
    const AnalysisResult r = scanWith(tree.root(), 4);
    EXPECT_EQ(r.fileCount, 1);
    // The mount point itself counts as a folder at depth 1, but none of the many entries that proc
    // shows below it.
    EXPECT_EQ(r.folderCount, 1);
    EXPECT_EQ(r.totalSize, 4);
    EXPECT_EQ(r.maxDepth, 1);
}

TEST(FileSystemScanner, ASubtreeRemovedDuringTheScanIsSkipped)
{
    TreeBuilder tree;
    tree.folder("a");
    tree.file("a/1.txt", 1);
    tree.folder("b");
    tree.folder("b/c");
    tree.file("b/c/2.txt", 2);
    tree.file("z.txt", 3);
    const std::string gone = tree.at("b");
    FileSystemScanner::Options options;
    // With one thread the callback runs at a known moment: its first call comes after the root was
    // read and before any other folder is.
    options.threads = 1;
    bool removed = false;
    options.afterFolder = [&] {
        if (!removed) {  // right after the root was read
            removed = true;
            testsupport::removeTree(text(gone));
        }
    };
    FileSystemScanner scanner(options);
    const AnalysisResult r = scanner.scan(text(tree.root()));
    EXPECT_TRUE(removed);
    // "b" was listed but vanished before it could be examined: like an
    // unreadable entry it counts toward the estimate only.
    EXPECT_EQ(r.fileCount, 2);
    EXPECT_EQ(r.folderCount, 1);
    EXPECT_EQ(r.totalSize, 4);
    // The four are "a", "b" and "z.txt" in the root, and "a/1.txt". Neither "b/c" nor its file was
    // ever listed.
    EXPECT_EQ(scanner.currentProgress()->estimatedTotalFiles, 4);
}

namespace {

// Records every publication of a scan; `onPublication` may cancel.
struct Recorder {
    std::vector<ScanProgress> published;
    std::function<void(FileSystemScanner&, const ScanProgress&)> onPublication;
};

// Either the result or the error is set, as a scan returns or throws. Exceptions other than
// ScanError pass through to the test.
struct Outcome {
    std::optional<AnalysisResult> result;
    std::optional<ScanError::Kind> error;
    std::vector<ScanProgress> published;
    std::optional<ScanProgress> last;
};

// Runs one scan and gathers what it returned or threw, what it published and the progress it ended
// with. Both callbacks receive the scanner itself, so a test can cancel from within the scan;
// cancelFirst does so before it starts.
Outcome scanRecording(const std::string& root, Recorder recorder, int threads = 1,
                      std::function<void(FileSystemScanner&)> afterFolder = {}, bool cancelFirst = false)
{
    // The options need their callbacks before the scanner exists, so these reach it through a
    // pointer that is set once it is built. It must be set before scan() runs.
    FileSystemScanner* self = nullptr;
    FileSystemScanner::Options options;
    options.threads = threads;
    options.afterPublication = [&](const ScanProgress& p) {
        // Recording comes first, so the list keeps the order of publication even when the callback
        // cancels the scan.
        recorder.published.push_back(p);
        if (recorder.onPublication)
            recorder.onPublication(*self, p);
    };
    if (afterFolder)
        options.afterFolder = [&] { afterFolder(*self); };
    FileSystemScanner scanner(options);
    self = &scanner;
    if (cancelFirst)
        scanner.cancel();
    Outcome out;
    try {
        out.result = scanner.scan(text(root));
    } catch (const ScanError& e) {
        out.error = e.kind();
    }
    out.published = recorder.published;
    out.last = scanner.currentProgress();
    return out;
}

// Numbers from 1001 to 1250 all have four digits, so the files are found in order of size: the
// 100th is f1100.txt with 100 bytes.
void make250(TreeBuilder& tree)
{
    for (int i = 1; i <= 250; ++i)
        tree.file("f" + std::to_string(1000 + i) + ".txt", i);
}

}  // namespace

TEST(FileSystemScannerProgress, PublishesThePhasesInOrder)
{
    TreeBuilder tree;
    make250(tree);
    const Outcome out = scanRecording(tree.root(), {});
    ASSERT_TRUE(out.result);
    std::vector<ScanProgress> p;
    for (const ScanProgress& x : out.published) {
        if (x.phase != ScanPhase::scanning || x.filesScanned == 0)  // timed walk ticks are optional
            p.push_back(x);
    }
    // One each for initializing, scanning, finalizing and complete, and three while analyzing: at
    // the start, at entry 100 and at entry 200.
    ASSERT_EQ(p.size(), 7u);
    const ScanPhase phases[] = {ScanPhase::initializing, ScanPhase::scanning, ScanPhase::analyzing, ScanPhase::analyzing,
                                ScanPhase::analyzing, ScanPhase::finalizing, ScanPhase::complete};
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ(p[i].phase, phases[i]) << i;
        EXPECT_EQ(p[i].startTime, p[0].startTime);
    }
    // The number of entries is not known until the walk is over, so the estimate first appears
    // with the analyzing phase.
    EXPECT_FALSE(p[1].estimatedTotalFiles);
    EXPECT_EQ(p[2].estimatedTotalFiles, 250);
    EXPECT_EQ(p[2].filesScanned, 0);
    EXPECT_EQ(p[2].currentPath, "");
    EXPECT_EQ(p[3].filesScanned, 100);
    EXPECT_EQ(p[3].bytesScanned, 100 * 101 / 2);
    EXPECT_EQ(p[3].currentPath, text(tree.at("f1100.txt")));
    EXPECT_EQ(p[4].filesScanned, 200);
    // The last 50 entries publish nothing, and the final progress does not catch up: it stays at
    // 200 although the result counts 250 files.
    EXPECT_EQ(p[6].filesScanned, 200);  // as the last 100th entry
    EXPECT_EQ(p[6].currentPath, text(tree.at("f1200.txt")));
    EXPECT_EQ(out.last->phase, ScanPhase::complete);
    EXPECT_EQ(out.result->fileCount, 250);
}

// With two entries the hundredth is never reached, so the final progress still shows the zeros
// from the start of the analysis. The result itself holds the true counts.
TEST(FileSystemScannerProgress, FewerThanAHundredEntriesRepeatTheAnalyzingStart)
{
    TreeBuilder tree;
    tree.file("a.txt", 5);
    tree.folder("b");
    const Outcome out = scanRecording(tree.root(), {});
    ASSERT_TRUE(out.result);
    ASSERT_TRUE(out.last);
    EXPECT_EQ(out.last->phase, ScanPhase::complete);
    EXPECT_EQ(out.last->filesScanned, 0);
    EXPECT_EQ(out.last->foldersScanned, 0);
    EXPECT_EQ(out.last->bytesScanned, 0);
    EXPECT_EQ(out.last->estimatedTotalFiles, 2);
    EXPECT_EQ(out.result->fileCount, 1);
    EXPECT_EQ(out.result->folderCount, 1);
}

TEST(FileSystemScannerCancel, AtEveryPhase)
{
    TreeBuilder tree;
    make250(tree);
    struct Case {
        const char* name;
        std::function<bool(const ScanProgress&)> when;  // cancel at this publication
        bool cancelled;                                  // else the scan completes
        qint64 lastFiles;                                // filesScanned of the last publication
        qint64 estimate;                                 // entries the walk found before it stopped
    };
    // A cancel before the walk leaves an estimate of 0, one after it the full 250. From finalizing
    // on, a cancel comes too late and the scan still returns its result.
    const Case cases[] = {
        {"initializing", [](const ScanProgress& p) { return p.phase == ScanPhase::initializing; }, true, 0, 0},
        {"scanning", [](const ScanProgress& p) { return p.phase == ScanPhase::scanning; }, true, 0, 0},
        {"analyzing start", [](const ScanProgress& p) { return p.phase == ScanPhase::analyzing; }, true, 0, 250},
        {"100th entry",
         [](const ScanProgress& p) { return p.phase == ScanPhase::analyzing && p.filesScanned == 100; }, true, 100, 250},
        {"finalizing", [](const ScanProgress& p) { return p.phase == ScanPhase::finalizing; }, false, 200, 250},
        {"complete", [](const ScanProgress& p) { return p.phase == ScanPhase::complete; }, false, 200, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        bool done = false;
        recorder.onPublication = [&](FileSystemScanner& s, const ScanProgress& p) {
            // The flag limits each case to one cancel, at the first publication that matches, and
            // later proves that the phase was reached at all.
            if (!done && c.when(p)) {
                done = true;
                s.cancel();
            }
        };
        const Outcome out = scanRecording(tree.root(), recorder);
        ASSERT_TRUE(done);
        ASSERT_TRUE(out.last);
        if (c.cancelled) {
            EXPECT_EQ(out.error, ScanError::Kind::cancelled);
            EXPECT_EQ(out.last->phase, ScanPhase::cancelled);
            // The cancelled phase must be published as well, not just be readable from the scanner
            // afterwards.
            EXPECT_EQ(out.published.back().phase, ScanPhase::cancelled);
        } else {
            ASSERT_TRUE(out.result);
            EXPECT_EQ(out.result->fileCount, 250);
            EXPECT_EQ(out.last->phase, ScanPhase::complete);
        }
        EXPECT_EQ(out.last->filesScanned, c.lastFiles);
        EXPECT_EQ(out.last->estimatedTotalFiles, c.estimate);
    }
}

// scan() must not clear a cancel that was requested earlier, or a stop pressed just before the
// start would be lost.
TEST(FileSystemScannerCancel, ACancelBeforeTheScanStaysInForce)
{
    TreeBuilder tree;
    make250(tree);
    const Outcome out = scanRecording(tree.root(), {}, 4, {}, true);
    EXPECT_EQ(out.error, ScanError::Kind::cancelled);
    ASSERT_TRUE(out.last);
    EXPECT_EQ(out.last->phase, ScanPhase::cancelled);
}

TEST(FileSystemScannerCancel, StopsTheWalkAtTheNextFolder)
{
    TreeBuilder tree;
    for (int i = 0; i < 40; ++i) {
        tree.folder("d" + std::to_string(i));
        tree.file("d" + std::to_string(i) + "/x.txt", 1);
    }
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        // Several threads may run the callback at once, so the counter is atomic.
        std::atomic<int> folders{0};
        const Outcome out = scanRecording(tree.root(), {}, threads, [&](FileSystemScanner& s) {
            // fetch_add returns the value before adding, so exactly one call sees 0 and cancels.
            if (folders.fetch_add(1) == 0)
                s.cancel();  // right after the root was read
        });
        EXPECT_EQ(out.error, ScanError::Kind::cancelled);
        // Only folders already taken by a thread when the flag went up are read.
        EXPECT_LE(folders.load(), threads);
        EXPECT_EQ(out.last->phase, ScanPhase::cancelled);
    }
}

// Three subfolders at each of six levels make 1092 folders, far more than can be open at once
// under the limit set below. A scan without that limit gives the expected numbers.
TEST(FileSystemScanner, RunningOutOfDescriptorsLosesNothing)
{
    TreeBuilder tree;
    std::function<void(const std::string&, int)> grow = [&](const std::string& dir, int depth) {
        // The size equals the depth, so a lost folder shows in the total size as well as in the
        // counts.
        tree.file(dir + "f.txt", depth);
        if (depth == 6)
            return;
        for (int d = 0; d < 3; ++d) {
            const std::string sub = dir + "d" + std::to_string(d);
            tree.folder(sub);
            grow(sub + "/", depth + 1);
        }
    };
    grow("", 0);
    const AnalysisResult full = scanWith(tree.root(), 8);
    EXPECT_EQ(full.folderCount, 3 + 9 + 27 + 81 + 243 + 729);
    testsupport::handToUnprivileged(text(tree.root()));
    const std::string root = tree.root();
    const QByteArray out = testsupport::runUnprivileged([root]() -> QByteArray {
        // Room for a few folders at a time only: the walk must reopen the rest.
        const rlimit low{24, 24};
        if (setrlimit(RLIMIT_NOFILE, &low) != 0)
            return "setrlimit failed";
        FileSystemScanner::Options options;
        options.threads = 8;
        FileSystemScanner scanner(options);
        const AnalysisResult r = scanner.scan(QFile::decodeName(QByteArray::fromStdString(root)));
        return QByteArray::number(r.fileCount) + " " + QByteArray::number(r.folderCount) + " " +
               QByteArray::number(r.totalSize);
    });
    EXPECT_EQ(out, QByteArray::number(full.fileCount) + " " + QByteArray::number(full.folderCount) + " " +
                       QByteArray::number(full.totalSize));
}

TEST(FileSystemScanner, AFolderBoundInsideItselfIsCountedOnce)
{
    TreeBuilder tree;
    tree.folder("a");
    tree.file("a/f", 4);
    tree.folder("a/inner");
    tree.folder("a/deeper");
    tree.file("a/deeper/g", 2);
    tree.folder("b");
    tree.file("b/h", 1);
    tree.folder("b/loop");
    // a inside itself, and the root inside one of its own folders.
    const std::pair<std::string, std::string> binds[] = {{tree.at("a"), tree.at("a/inner")},
                                                         {tree.root(), tree.at("b/loop")}};
    // Paths are added after each successful mount, so a skip halfway through undoes just what was
    // done. Unmounting runs in reverse, last mount first.
    struct Unmount {
        std::vector<std::string> paths;
        ~Unmount()  // before the tree is removed, whatever happens
        {
            for (auto it = paths.rbegin(); it != paths.rend(); ++it)
                ::umount2(it->c_str(), MNT_DETACH);
        }
    } unmount;
    for (const auto& [source, target] : binds) {
        if (geteuid() != 0 || ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
            GTEST_SKIP() << "bind mounts need root and a mount namespace that allows them: " << std::strerror(errno);
        unmount.paths.push_back(target);
    }
    for (int threads : {1, 4}) {
        const AnalysisResult r = scanWith(tree.root(), threads);
        // The files are f, g and h with 4 + 2 + 1 = 7 bytes. Entering either mount would count
        // them again.
        EXPECT_EQ(r.fileCount, 3) << threads;
        EXPECT_EQ(r.totalSize, 7) << threads;
        // The five are "a", "a/inner", "a/deeper", "b" and "b/loop".
        EXPECT_EQ(r.folderCount, 5) << threads;  // the two mount points count as folders, like unreadable ones
        EXPECT_EQ(r.maxDepth, 3) << threads;
    }
}

TEST(FileSystemScannerProgress, EveryHundredthEntryCarriesItsOwnPathAcrossFolders)
{
    // Branches of nested folders, so that consecutive publications lie in
    // folders that share more or less of their path, or only the root.
    TreeBuilder tree;
    // The list is filled while the tree is built: "f.." sorts before "sub", and a subfolder's
    // contents follow its own entry at once. Changing the names could break this match with the
    // walk.
    std::vector<std::string> walkOrder;  // relative paths, as the walk meets them
    const std::function<void(const std::string&, int)> make = [&](const std::string& rel, int level) {
        // The number of files differs by level, 23, 30, 37, 44 and 51, so the hundreds fall at
        // varying places. Each branch has 185 files and 5 folders, 570 entries in all.
        for (int i = 0; i < 23 + 7 * level; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "f%02d", i);
            tree.file(rel + name, 1);
            walkOrder.push_back(rel + name);
        }
        if (level < 4) {
            tree.folder(rel + "sub");
            walkOrder.push_back(rel + "sub");
            make(rel + "sub/", level + 1);
        }
    };
    for (const char* top : {"a", "b", "c"}) {
        tree.folder(top);
        walkOrder.push_back(top);
        make(std::string(top) + "/", 0);
    }
    const Outcome out = scanRecording(tree.root(), {});
    ASSERT_TRUE(out.result);
    std::vector<QString> published;
    for (const ScanProgress& p : out.published) {
        // The first analyzing publication has no path and zero counts, so it is left out. Folders
        // count toward the hundred too, hence the sum.
        if (p.phase == ScanPhase::analyzing && p.filesScanned + p.foldersScanned > 0)
            published.push_back(p.currentPath);
    }
    std::vector<QString> expected;
    // Index 99 is the 100th entry, a/sub/sub/sub/f05. With 570 entries, five paths are expected,
    // the last at index 499.
    for (size_t i = 99; i < walkOrder.size(); i += 100)
        expected.push_back(text(tree.at(walkOrder[i])));
    EXPECT_EQ(published, expected);
}
