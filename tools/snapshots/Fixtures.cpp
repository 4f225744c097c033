/*
 * Builds made-up scan results, a scan history and folder trees from constants, so that pictures
 * drawn from them show the same data each time. The main result grows out of the extension table:
 * its rows are summed into categories and totals, the totals are spread over the depths, and the
 * insights are worked out last from those figures. The history reuses whole results under other
 * paths and dates. The folder trees share only the root path with the results; their sizes and
 * counts are figures of their own.
 */
#include "Fixtures.h"

#include "model/Dates.h"
#include "model/FileCategory.h"
#include "model/FileNameCodec.h"

#include <algorithm>
#include <iterator>

#include <map>

namespace fixtures {

namespace {

const QString kRoot = QStringLiteral("/home/ada/Projects");

struct ExtensionRow {
    const char* ext;
    qint64 files;
    qint64 bytes;
};

// Extensions of the fixture scan with their counts and sizes.
const ExtensionRow kExtensions[] = {
    {"mp4", 38, 14'200'000'000},   {"mov", 12, 9'850'000'000},  {"jpg", 4210, 6'120'000'000},
    {"png", 2890, 2'310'000'000},  {"heic", 640, 1'450'000'000}, {"js", 18'400, 1'980'000'000},
    {"json", 6'120, 420'000'000},  {"ts", 2'300, 210'000'000},   {"rs", 840, 46'000'000},
    {"py", 1'210, 38'000'000},     {"pdf", 310, 1'720'000'000},  {"docx", 95, 160'000'000},
    {"md", 720, 12'000'000},       {"zip", 41, 3'400'000'000},   {"iso", 2, 5'100'000'000},
    {"dmg", 3, 2'700'000'000},     {"mp3", 1'900, 8'300'000'000}, {"wav", 40, 2'100'000'000},
    {"sqlite", 14, 960'000'000},   {"csv", 88, 340'000'000},     {"ttf", 130, 48'000'000},
    {"psd", 22, 2'900'000'000},    {"sketch", 9, 610'000'000},   {"log", 980, 410'000'000},
    {"cache", 3'400, 760'000'000}, {"tmp", 210, 90'000'000},     {"dylib", 60, 380'000'000},
    {"", 1'150, 520'000'000},      {"xyz", 75, 64'000'000},
};

// Share of all files at each depth, in thousandths; the last depth takes the rest.
const int kDepthShare[] = {4, 21, 63, 118, 170, 182, 151, 109, 73, 44, 27, 16, 11, 7};

// Path and name both come from `relative`, but the depth is not derived from it: callers pass the
// number of path parts, 2 for Media/x.mov and 3 for Media/Raw/x.mp4. The extension is also taken
// as given, and the category is looked up from it unchanged.
FileInfo file(const QString& relative, const QString& ext, qint64 size, qint64 depth, const QDateTime& modified)
{
    FileInfo f;
    f.path = kRoot + QLatin1Char('/') + relative;
    f.name = relative.section(QLatin1Char('/'), -1);
    f.size = size;
    f.fileExtension = ext;
    f.category = categoryForKey(ext);
    f.depth = depth;
    f.modificationDate = modified;
    return f;
}

std::vector<FileInfo> largestFiles(const QDateTime& when)
{
    // 240 letters and a 14-character ending make 254, just under the 255 that common file systems
    // allow for one name.
    const QString longName = QString(240, QLatin1Char('n')) + QStringLiteral("-long-name.mkv");
    // Listed by falling size, and nothing sorts them later, so a new entry belongs at its place by
    // size. The names try out quotes, a leading dash, outer spaces, a line break, a tab, a
    // right-to-left override and bytes that are not UTF-8, which therefore go through
    // FileNameCodec. The split literal after \xff is needed: b, a and d are hex digits and would
    // otherwise be read as part of the escape.
    std::vector<FileInfo> files = {
        file(QStringLiteral("Media/Final Cut, v2 \"master\".mov"), QStringLiteral("mov"), 4'812'000'000, 2, when.addDays(-40)),
        file(QStringLiteral("Downloads/-rf.iso"), QStringLiteral("iso"), 4'300'000'000, 2, when.addDays(-400)),
        file(QStringLiteral("Media/Raw/VACATION 2019.MP4"), QStringLiteral("mp4"), 3'950'000'000, 3, when.addDays(-700)),
        file(QStringLiteral("Media/Raw/") + longName, QStringLiteral("mkv"), 2'640'000'000, 3, when.addDays(-12)),
        file(QStringLiteral("Backups/   spaces around.zip   "), QStringLiteral("zip   "), 1'870'000'000, 2, when.addDays(-3)),
        file(QStringLiteral("Installers/Xcode_15.dmg"), QStringLiteral("dmg"), 1'620'000'000, 2, when.addDays(-90)),
        file(QStringLiteral("Design/Brand/Ünïcödé café – poster.psd"), QStringLiteral("psd"), 1'210'000'000, 3, when.addDays(-55)),
        file(QStringLiteral("Music/データ分析/ライブ録音.wav"), QStringLiteral("wav"), 980'000'000, 3, when.addDays(-200)),
        file(QStringLiteral("logs/line\nbreak.log"), QStringLiteral("log"), 402'000'000, 2, when.addDays(-1)),
        file(QStringLiteral("app/data/store.sqlite"), QStringLiteral("sqlite"), 388'000'000, 3, when.addDays(-2)),
        file(QStringLiteral("tmp/tab\there.tmp"), QStringLiteral("tmp"), 64'000'000, 2, when.addDays(-5)),
        file(QStringLiteral("Downloads/invoice\u202Efdp.exe"), QStringLiteral("exe"), 52'000'000, 2, when.addDays(-8)),
        file(FileNameCodec::decode(std::string("Downloads/\xff" "bad-bytes\xe9.bin")), QStringLiteral("bin"), 41'000'000, 2,
             when.addDays(-9)),
        file(QStringLiteral("scripts/Makefile"), QString(), 38'000'000, 2, when.addDays(-30)),
        file(QStringLiteral("notes/archive."), QString(), 21'000'000, 2, distantPast()),
    };
    return files;
}

}  // namespace

// A constant in UTC instead of the clock, so that ages counted from it depend neither on the day
// nor on the time zone of the run. The progress snapshots use it as a build's start and add the
// elapsed milliseconds.
QDateTime referenceNow() { return QDateTime(QDate(2026, 12, 18), QTime(12, 0), Qt::UTC); }

AnalysisResult result(const QDateTime& scanDate)
{
    AnalysisResult r;
    r.scanDate = scanDate;
    r.rootPath = kRoot;
    r.rootName = QStringLiteral("Projects");
    r.scanDuration = 14.37;

    std::map<FileCategory, CategoryStats> categories;
    for (const ExtensionRow& row : kExtensions) {
        const QString ext = QString::fromLatin1(row.ext);
        ExtensionStats stats;
        stats.ext = ext;
        stats.category = categoryForKey(ext);
        stats.fileCount = row.files;
        stats.totalSize = row.bytes;
        // Each extension may have one row only: a second would replace the first here, while the
        // category and overall totals below would count both.
        r.extensionStats[ext] = stats;

        CategoryStats& c = categories[stats.category];
        c.category = stats.category;
        c.fileCount += row.files;
        c.totalSize += row.bytes;
        c.extensions.insert(ext);
        r.fileCount += row.files;
        r.totalSize += row.bytes;
    }
    for (auto& [category, stats] : categories)
        r.categoryBreakdown.push_back(stats);
    std::sort(r.categoryBreakdown.begin(), r.categoryBreakdown.end(),
              [](const CategoryStats& a, const CategoryStats& b) { return a.totalSize > b.totalSize; });

    r.folderCount = 9'412;
    // The 14 shares plus the remainder give 15 depths, 0 to 14. This has to follow the table loop,
    // since the shares are taken from its totals of 45,909 files and 67,198,000,000 bytes.
    const qint64 depths = qint64(std::size(kDepthShare)) + 1;
    r.maxDepth = depths - 1;
    qint64 filesLeft = r.fileCount, bytesLeft = r.totalSize, foldersLeft = r.folderCount;
    for (qint64 depth = 0; depth < depths; ++depth) {
        DepthStats d;
        if (depth + 1 < depths) {
            const int share = kDepthShare[depth];
            // Integer division rounds down: depth 0 gets 45,909 * 4 / 1000 = 183 files. The bytes
            // are divided first, which loses nothing while the total is a multiple of 1000.
            d.fileCount = r.fileCount * share / 1000;
            d.totalSize = r.totalSize / 1000 * share;
            d.folderCount = r.folderCount * share / 1000;
        } else {
            // The shares add up to 996, so the last depth takes the other 4 thousandths and all
            // that rounding dropped: 190 files where its plain share would be 183. The depths thus
            // add up exactly to the totals.
            d.fileCount = filesLeft;
            d.totalSize = bytesLeft;
            d.folderCount = foldersLeft;
        }
        filesLeft -= d.fileCount;
        bytesLeft -= d.totalSize;
        foldersLeft -= d.folderCount;
        r.depthDistribution[depth] = d;
    }

    r.largestFiles = largestFiles(scanDate);

    const ExtensionStats& js = r.extensionStats.at(QStringLiteral("js"));
    const ExtensionStats& json = r.extensionStats.at(QStringLiteral("json"));
    PatternInsight modules;
    modules.type = PatternInsight::InsightType::nodeModules;
    modules.title = QStringLiteral("Possible Node Modules");
    modules.description = QStringLiteral("Large number of JavaScript/JSON files detected, possibly from node_modules");
    // Taken from the js and json rows, which must therefore stay in the table: 2,400,000,000 bytes
    // in 24,520 files.
    modules.affectedSize = js.totalSize + json.totalSize;
    modules.affectedCount = js.fileCount + json.fileCount;
    r.insights.push_back(modules);

    PatternInsight deep;
    deep.type = PatternInsight::InsightType::nodeModules;
    qint64 deepFiles = 0, deepBytes = 0;
    // Depths 11 to 14 count, depth 10 does not: 734 + 504 + 321 + 190 = 1,749 files.
    for (const auto& [depth, d] : r.depthDistribution) {
        if (depth > 10) {
            deepFiles += d.fileCount;
            deepBytes += d.totalSize;
        }
    }
    deep.title = QStringLiteral("Deeply Nested Files");
    deep.description = QStringLiteral("Found %1 files at depth > 10 levels").arg(deepFiles);
    deep.affectedSize = deepBytes;
    deep.affectedCount = deepFiles;
    r.insights.push_back(deep);

    PatternInsight cache;
    cache.type = PatternInsight::InsightType::largeCache;
    for (const char* key : {"cache", "tmp", "log"}) {
        const ExtensionStats& s = r.extensionStats.at(QString::fromLatin1(key));
        cache.affectedCount += s.fileCount;
        cache.affectedSize += s.totalSize;
    }
    cache.title = QStringLiteral("Cache Files Detected");
    // The count is computed (3,400 + 210 + 980 = 4,590) but the size is written into the text, so
    // it must be changed by hand along with the rows; now they give 760 + 90 + 410 MB = 1.26 GB.
    cache.description = QStringLiteral("Found %1 cache/temp files totaling 1.26 GB").arg(cache.affectedCount);
    r.insights.push_back(cache);

    PatternInsight old;
    old.type = PatternInsight::InsightType::oldFiles;
    old.title = QStringLiteral("Old Files");
    old.description = QStringLiteral("Files not modified for more than a year");
    // The size is that of the two paths below, 4.3 GB and 3.95 GB, which largestFiles() dates 400
    // and 700 days before the scan. Keep both places in step.
    old.affectedSize = 8'250'000'000;
    old.affectedCount = 312;
    old.paths = {kRoot + QStringLiteral("/Downloads/-rf.iso"), kRoot + QStringLiteral("/Media/Raw/VACATION 2019.MP4")};
    r.insights.push_back(old);
    return r;
}

AnalysisResult tinyResult(const QDateTime& scanDate)
{
    AnalysisResult r;
    r.scanDate = scanDate;
    r.rootPath = QStringLiteral("/tmp/one");
    r.rootName = QStringLiteral("one");
    r.totalSize = 1200;
    r.fileCount = 1;
    r.folderCount = 1;
    r.maxDepth = 0;
    r.scanDuration = 0.004;
    CategoryStats c;
    c.category = FileCategory::documents;
    c.fileCount = 1;
    c.totalSize = 1200;
    c.extensions = {QStringLiteral("txt")};
    r.categoryBreakdown.push_back(c);
    ExtensionStats e;
    e.ext = QStringLiteral("txt");
    e.category = FileCategory::documents;
    e.fileCount = 1;
    e.totalSize = 1200;
    r.extensionStats[e.ext] = e;
    // Filled by position, so this depends on the order in which DepthStats declares its fields.
    r.depthDistribution[0] = DepthStats{1, 0, 1200};
    FileInfo f;
    f.path = QStringLiteral("/tmp/one/readme.txt");
    f.name = QStringLiteral("readme.txt");
    f.size = 1200;
    f.fileExtension = QStringLiteral("txt");
    f.category = FileCategory::documents;
    f.modificationDate = scanDate.addDays(-1);
    r.largestFiles.push_back(f);
    return r;
}

std::vector<AnalysisResult> history(const QDateTime& now)
{
    std::vector<AnalysisResult> list;
    // Works on its own copy of the result and changes only the path, name, date and three totals.
    // Categories, extensions, depths and file paths keep the source's figures, so for a scale
    // other than 1 they no longer add up to the totals. Scaled values are cut to whole numbers:
    // 45,909 files at 0.31 become 14,231.
    auto add = [&](AnalysisResult r, const QString& path, qint64 secondsAgo, double scale) {
        r.rootPath = path;
        // The part after the last slash of "/" is empty, hence the name of its own.
        r.rootName = path == QStringLiteral("/") ? QStringLiteral("/") : path.section(QLatin1Char('/'), -1);
        r.scanDate = now.addSecs(-secondsAgo);
        r.totalSize = qint64(double(r.totalSize) * scale);
        r.fileCount = qint64(double(r.fileCount) * scale);
        r.folderCount = qint64(double(r.folderCount) * scale);
        list.push_back(std::move(r));
    };
    const qint64 hour = 3600, day = 24 * hour;
    // Entries go in newest first and are not sorted afterwards. The root comes twice, 2 hours and
    // 16 days old, as an earlier and smaller scan of the same folder.
    add(result(), kRoot, 2 * hour, 1.0);
    add(result(), QStringLiteral("/home/ada/Downloads"), 26 * hour, 0.31);
    add(result(), QStringLiteral("/media/ada/Backup Drive/Photos, 2019–2024"), 3 * day, 2.4);
    add(result(), kRoot, 16 * day, 0.82);
    add(tinyResult(), QStringLiteral("/home/ada/Documents/A folder with a very long name that will not fit on one line"),
        45 * day, 1.0);
    add(result(), QStringLiteral("/"), 120 * day, 7.5);
    add(tinyResult(), QStringLiteral("/tmp/one"), 400 * day, 1.0);
    return list;
}

FolderInfo folderTree()
{
    qint64 index = 0;
    // Sizes and counts passed in are the folder's own; the children's finished totals are added,
    // so web-app becomes 150 MB + 1.9 GB = 2.05 GB. Children are arguments and thus built before
    // their parent, which also sets the colours: Media/Raw takes index 0, Media/Exports 1, Media
    // 2, and the root comes last with 13. Inserting a folder shifts the colours of those built
    // after it.
    auto node = [&](const QString& relative, qint64 ownBytes, qint64 files, qint64 depth,
                    std::vector<FolderInfo> children) {
        FolderInfo f;
        f.path = relative.isEmpty() ? kRoot : kRoot + QLatin1Char('/') + relative;
        f.name = f.path.toString().section(QLatin1Char('/'), -1);
        f.depth = depth;
        f.color = folderColorAt(index++);
        f.totalSize = ownBytes;
        f.fileCount = files;
        for (const FolderInfo& c : children) {
            f.totalSize += c.totalSize;
            f.fileCount += c.fileCount;
        }
        std::sort(children.begin(), children.end(),
                  [](const FolderInfo& a, const FolderInfo& b) { return a.totalSize > b.totalSize; });
        f.childFolders = std::move(children);
        return f;
    };
    return node(QString(), 120'000'000, 40, 0,
                {node(QStringLiteral("Media"), 4'812'000'000, 12, 1,
                      {node(QStringLiteral("Media/Raw"), 19'200'000'000, 44, 2, {}),
                       node(QStringLiteral("Media/Exports, final"), 3'100'000'000, 9, 2, {})}),
                 node(QStringLiteral("Photos"), 2'000'000'000, 800, 1,
                      {node(QStringLiteral("Photos/2023"), 3'900'000'000, 3100, 2, {}),
                       node(QStringLiteral("Photos/2024"), 3'600'000'000, 2900, 2, {})}),
                 node(QStringLiteral("Code"), 200'000'000, 300, 1,
                      {node(QStringLiteral("Code/web-app"), 150'000'000, 900, 2,
                            {node(QStringLiteral("Code/web-app/node_modules"), 1'900'000'000, 21'000, 3, {})}),
                       node(QStringLiteral("Code/tools"), 90'000'000, 600, 2, {})}),
                 node(QStringLiteral("Music"), 10'400'000'000, 1940, 1, {}),
                 node(QStringLiteral("Downloads"), 9'700'000'000, 120, 1, {}),
                 node(QStringLiteral("Design"), 3'500'000'000, 31, 1, {})});
}

// Unlike the builder in folderTree(), takes the totals as final and the colour index from the
// caller; whoever adds children must add their figures too.
FolderInfo folderNode(const QString& path, qint64 bytes, qint64 files, qint64 depth, qint64 colour)
{
    FolderInfo f;
    f.path = path;
    f.name = path.section(QLatin1Char('/'), -1);
    f.depth = depth;
    f.color = folderColorAt(colour);
    f.totalSize = bytes;
    f.fileCount = files;
    return f;
}

FolderInfo flatFolderTree(int subfolders, bool deepChain)
{
    const auto node = folderNode;
    const QString names[] = {QStringLiteral("Media"),     QStringLiteral("Photos"),   QStringLiteral("Code"),
                             QStringLiteral("Music"),     QStringLiteral("Downloads"), QStringLiteral("Design"),
                             QStringLiteral("Documents"), QStringLiteral("Archive"),   QStringLiteral("Notes"),
                             QStringLiteral("Games"),     QStringLiteral("Backups"),   QStringLiteral("Videos"),
                             QStringLiteral("Books"),     QStringLiteral("Scans"),     QStringLiteral("Fonts"),
                             QStringLiteral("Misc")};
    FolderInfo root = node(kRoot, 420'000'000, 64, 0, 0);
    // Anything outside 0 to 16 is pulled to the nearer end, which keeps the index into the names
    // valid.
    const int count = std::clamp(subfolders, 0, int(std::size(names)));
    for (int i = 0; i < count; ++i) {
        // Sizes fall as 9.6, 4.8, 3.2 GB and so on, while the file counts rise: 40, 350, 660.
        const qint64 bytes = 9'600'000'000 / (i + 1);
        root.childFolders.push_back(node(kRoot + QLatin1Char('/') + names[i], bytes, 40 + 310 * i, 1, i + 1));
    }
    if (deepChain && count > 0) {
        // These pointers reach into the vectors, so the chain starts only when all subfolders are
        // in place and ends before the sort below. Each level adds a single child to a still empty
        // list, so no later push moves a folder already in the chain.
        FolderInfo* at = &root.childFolders[0];
        const QString levels[] = {QStringLiteral("Raw footage from the summer trip to the coast"),
                                  QStringLiteral("Second week, the islands and the long ferry crossings"),
                                  QStringLiteral("Camera B, everything shot from the deck of the boat")};
        qint64 depth = 2;
        std::vector<FolderInfo*> chain{at};
        for (const QString& name : levels) {
            at->childFolders.push_back(node(at->path + QLatin1Char('/') + name, 0, 0, depth, depth + 5));
            at = &at->childFolders.back();
            chain.push_back(at);
            ++depth;
        }
        // The chain's innermost folder holds the bytes; each folder above holds it and files of its own.
        qint64 below = 0;
        qint64 filesBelow = 0;
        // Runs from the innermost folder outwards, because each total needs the one below it: 2.4,
        // 2.7 and 3.0 GB with 120, 240 and 360 files. The outermost folder existed before and
        // never shrinks: it keeps its 9.6 GB, more than the 3.3 GB needed, but goes from 40 to 400
        // files.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            FolderInfo* f = *it;
            const qint64 own = it == chain.rbegin() ? 2'400'000'000 : 300'000'000;
            if (f == chain.front()) {
                f->totalSize = std::max(f->totalSize, below + own);
                f->fileCount = std::max(f->fileCount, filesBelow + 40);
            } else {
                f->totalSize = below + own;
                f->fileCount = filesBelow + 120;
            }
            below = f->totalSize;
            filesBelow = f->fileCount;
        }
    }
    // Has to wait for the chain, which may raise the first subfolder's figures. Two subfolders
    // without a chain give 420 MB + 9.6 GB + 4.8 GB = 14.82 GB and 64 + 40 + 350 = 454 files.
    for (const FolderInfo& c : root.childFolders) {
        root.totalSize += c.totalSize;
        root.fileCount += c.fileCount;
    }
    // With the present figures the list already falls; the stable sort would leave folders of
    // equal size in the order of the names above.
    std::stable_sort(root.childFolders.begin(), root.childFolders.end(),
                     [](const FolderInfo& a, const FolderInfo& b) { return a.totalSize > b.totalSize; });
    return root;
}

}  // namespace fixtures
