/*
 * Exercises HistoryModel, which filters, sorts, selects, pairs and deletes the scans held by an
 * AppState. The rules for searching, pairing and repeated folders are also tried through static
 * functions on hand-built lists, without any application state. The other tests use a fixture that
 * runs stub scanners through a real AppState and a PersistenceService on a temporary folder, so
 * selection and history change through the same signals and files as in use. Such a test calls
 * seed() first and then works on the history through the model or directly through the state.
 */
#include "state/AppState.h"
#include "support/FakeScanner.h"
#include "history/HistoryModel.h"
#include "services/PersistenceService.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using SortOrder = HistoryModel::SortOrder;

// Readable failure messages for texts.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Fixed and in UTC, so the dates depend on neither the clock nor the time zone of the machine.
// Tests give a day offset from here, and a larger day means a newer scan.
const QDateTime kBase = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// Name and path are set independently, so a test can make a search hit one without the other. The
// id is left as AnalysisResult sets it, and the tests count on it differing between results.
AnalysisResult scan(const QString& name, const QString& path, int day = 0, qint64 size = 4096)
{
    AnalysisResult r;
    r.scanDate = kBase.addDays(day);
    r.rootPath = path;
    r.rootName = name;
    r.totalSize = size;
    r.fileCount = 3;
    r.folderCount = 1;
    return r;
}

// Chosen when the second argument is a number instead of a path; the folder is then /Users/a/
// followed by the name.
AnalysisResult scan(const QString& name, int day = 0, qint64 size = 4096)
{
    return scan(name, QStringLiteral("/Users/a/") + name, day, size);
}

std::vector<QString> names(const std::vector<AnalysisResult>& scans)
{
    std::vector<QString> out;
    for (const AnalysisResult& s : scans)
        out.push_back(s.rootName);
    return out;
}

// Sets the default locale for one test and puts the previous one back.
class LocaleScope
{
public:
    // The old default is stored in the initialiser list, before the body replaces it; a
    // default-constructed QLocale takes whatever default is current.
    explicit LocaleScope(const QLocale& locale) : m_previous(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

// A scanner that hands back its result at once.
class ImmediateScanner : public Scanner
{
public:
    explicit ImmediateScanner(AnalysisResult result) : m_result(std::move(result)) {}
    // The path is ignored: what a scan yields is decided when the scanner is made, not by the
    // folder it is asked to read.
    AnalysisResult scan(const QString&) override { return m_result; }
    void cancel() override {}
    std::optional<ScanProgress> currentProgress() const override { return std::nullopt; }

private:
    AnalysisResult m_result;
};

// An AppState on a history folder of its own, its history filled by real
// scans (each new result goes to the front, as in the application).
class HistoryModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Store, state and model are built in this order because each later one is given a pointer
        // or reference to the one before it.
        store = std::make_unique<PersistenceService>(dir.path() + QStringLiteral("/history"));
        AppState::Dependencies deps;
        deps.store = store.get();
        deps.makeScanner = [this]() -> std::shared_ptr<Scanner> {
            // Each scanner uses up one pending result. front() on an empty deque is undefined, so
            // a result must be queued before each scan is started, as seed() does.
            AnalysisResult next = pending.front();
            pending.pop_front();
            return std::make_shared<ImmediateScanner>(std::move(next));
        };
        state = std::make_unique<AppState>(std::move(deps));
        model = std::make_unique<HistoryModel>(*state);
    }

    // Puts `scans` in front of the history, in that order.
    void seed(const std::vector<AnalysisResult>& scans)
    {
        // Each finished scan lands at the front, so the list is run backwards. For {a, b, c} the
        // scans run c, b, a and the history reads a, b, c.
        for (auto it = scans.rbegin(); it != scans.rend(); ++it) {
            // The result arrives through the event loop, so each scan is awaited before the next
            // one starts. Without the wait the order of the history would not be certain.
            const size_t before = state->scanHistory().size();
            pending.push_back(*it);
            state->startScan(QUrl::fromLocalFile(it->rootPath));
            ASSERT_TRUE(processEventsUntil([&] { return state->scanHistory().size() == before + 1; }));
        }
        // Puts the view and result into a known state after the scans, so that a later check for
        // the dashboard or a current result can only pass through the test's own action.
        state->setCurrentView(AppView::history);
        state->setCurrentResult(std::nullopt);
    }

    // The reference points into the live history. Copy the result or its id before anything adds
    // or deletes scans.
    const AnalysisResult& at(size_t i) const { return state->scanHistory().at(i); }

    // Members are destroyed in reverse order, so the model goes before the state it refers to, the
    // state before the queue and store it uses, and the folder last. Keep this order when adding
    // members.
    QTemporaryDir dir;
    std::unique_ptr<PersistenceService> store;
    std::deque<AnalysisResult> pending;
    std::unique_ptr<AppState> state;
    std::unique_ptr<HistoryModel> model;
};

}  // namespace

TEST(HistorySortOrderTest, TitlesAreTheRawValues)
{
    const std::vector<std::pair<SortOrder, QString>> titles = {
        {SortOrder::dateDescending, QStringLiteral("Newest First")},
        {SortOrder::dateAscending, QStringLiteral("Oldest First")},
        {SortOrder::sizeDescending, QStringLiteral("Largest First")},
        {SortOrder::sizeAscending, QStringLiteral("Smallest First")},
        {SortOrder::nameAscending, QStringLiteral("Name A-Z")},
    };
    // The orders are compared by index below, so a difference in length has to end the test first.
    ASSERT_EQ(allSortOrders().size(), titles.size());
    for (size_t i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(allSortOrders()[i], titles[i].first);
        EXPECT_EQ(rawValue(titles[i].first), titles[i].second);
        EXPECT_EQ(sortOrderFromRawValue(titles[i].second), titles[i].first);
    }
    // Near misses must not match: different case, a doubled, leading or trailing space, an en dash
    // in place of the hyphen, and empty text.
    for (const char* text : {"newest first", "Newest  First", " Name A-Z", "Name A-Z ", "Name A\u2013Z", ""})
        EXPECT_EQ(sortOrderFromRawValue(QString::fromUtf8(text)), std::nullopt) << text;
}

TEST(HistorySearchTest, CollationOfTheLocale)
{
    // No numeric, case-insensitive or diacritic option; canonically equivalent
    // spellings collate as the same name and keep their history order.
    struct Case {
        const char* name;
        std::vector<QString> history;
        std::vector<QString> sorted;
    };
    // The same word in two spellings: here each accented letter is one code point, while below it
    // is a plain e followed by the combining accent U+0301.
    const QString nfc = QString::fromUtf8("r\u00e9sum\u00e9");
    const QString nfd = QString::fromUtf8("re\u0301sume\u0301");
    // Digits compare as characters, so file10 precedes file9 because 1 sorts before 9. Accents
    // only break ties between equal letters: resume is shorter and comes first, then resumes and
    // its accented form differ by accents alone. The last two cases hold the same pair in both
    // orders, so a fixed preference for one spelling would fail one of them.
    const std::vector<Case> cases = {
        {"digits one by one", {"file9", "file10"}, {"file10", "file9"}},
        {"punctuation counts", {"ab", "a-b"}, {"a-b", "ab"}},
        {"accents count after the letters", {QString::fromUtf8("r\u00e9sum\u00e9s"), "resume", "resumes"},
         {"resume", "resumes", QString::fromUtf8("r\u00e9sum\u00e9s")}},
        {"composed then decomposed", {nfc, nfd}, {nfc, nfd}},
        {"decomposed then composed", {nfd, nfc}, {nfd, nfc}},
    };
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    for (const Case& c : cases) {
        std::vector<AnalysisResult> history;
        // Later entries get later dates, so settling equal names by newest first would reverse
        // them and be noticed.
        for (size_t i = 0; i < c.history.size(); ++i)
            history.push_back(scan(c.history[i], QStringLiteral("/%1").arg(i), int(i)));
        // The locale is passed in, so the default locale of the process plays no part here.
        EXPECT_EQ(names(HistoryModel::filteredScans(history, QString(), SortOrder::nameAscending, en)), c.sorted)
            << c.name;
    }
}

TEST(HistorySearchTest, CollationPutsCaseAfterTheLetters)
{
    const std::vector<AnalysisResult> history = {scan(QStringLiteral("gamma"), 0), scan(QStringLiteral("Beta"), 1),
                                                 scan(QStringLiteral("alpha"), 2)};
    const std::vector<QString> expected = {QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("gamma")};
    // The C locale has no collation of its own; code-point order would put Beta first.
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German),
                                  QLocale::c()}) {
        EXPECT_EQ(names(HistoryModel::filteredScans(history, QString(), SortOrder::nameAscending, locale)), expected)
            << locale.name().toStdString();
    }
}

TEST_F(HistoryModelTest, StartsEmpty)
{
    // Nothing has been seeded and the store's folder is new, so these are the model's own starting
    // values.
    EXPECT_TRUE(model->selectedScans().isEmpty());
    EXPECT_EQ(model->sortOrder(), SortOrder::dateDescending);
    EXPECT_TRUE(model->searchText().isEmpty());
    EXPECT_FALSE(model->showDeleteConfirmation());
    EXPECT_FALSE(model->showComparison());
    EXPECT_TRUE(model->filteredScans().empty());
    EXPECT_FALSE(model->hasMultipleScansOfSameFolder());
    EXPECT_EQ(model->comparisonSheetContent(), std::nullopt);
}

TEST_F(HistoryModelTest, SearchKeepsNameOrPathMatchesInHistoryOrder)
{
    LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
    // The names and paths differ on purpose: Work has "doc" only in its path, and Pictures has a
    // space only in its path.
    seed({scan(QStringLiteral("Documents"), QStringLiteral("/Users/a/Documents"), 5),
          scan(QStringLiteral("Work"), QStringLiteral("/Users/a/docs/Work"), 4),
          scan(QStringLiteral("My Music"), QStringLiteral("/Users/a/My Music"), 3),
          scan(QString::fromUtf8("r\u00e9sum\u00e9"), QString::fromUtf8("/Users/a/r\u00e9sum\u00e9"), 2),
          scan(QStringLiteral("Pictures"), QStringLiteral("/Volumes/Photo Disk/Pictures"), 1)});
    struct Case {
        QString query;
        std::vector<QString> kept;
    };
    // The query is used as typed, without trimming: "docs " finds nothing, since a slash follows
    // docs in Work's path, and a single space finds the two entries containing one. Case is
    // ignored but accents are not, so "resume" misses the accented name. The decomposed upper-case
    // query still finds the composed name, so equivalent spellings must be matched as one.
    const std::vector<Case> cases = {
        {QString(), {"Documents", "Work", "My Music", QString::fromUtf8("r\u00e9sum\u00e9"), "Pictures"}},
        {QStringLiteral("DOC"), {"Documents", "Work"}},
        {QStringLiteral("docs "), {}},
        {QStringLiteral(" "), {"My Music", "Pictures"}},
        {QStringLiteral("resume"), {}},
        {QString::fromUtf8("RE\u0301SUME\u0301"), {QString::fromUtf8("r\u00e9sum\u00e9")}},
        {QStringLiteral("/users/a/"), {"Documents", "Work", "My Music", QString::fromUtf8("r\u00e9sum\u00e9")}},
        {QStringLiteral("photo disk"), {"Pictures"}},
    };
    for (const Case& c : cases) {
        model->setSearchText(c.query);
        EXPECT_EQ(names(model->filteredScans()), c.kept) << c.query.toStdString();
    }
}

TEST_F(HistoryModelTest, SortOrdersAreStable)
{
    LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
    // History order: b1, alpha, b2, gamma, B3; b1 and b2 share a date, alpha and gamma a size.
    seed({scan(QStringLiteral("beta"), QStringLiteral("/b1"), 3, 300), scan(QStringLiteral("alpha"), 4, 100),
          scan(QStringLiteral("beta"), QStringLiteral("/b2"), 3, 50), scan(QStringLiteral("gamma"), 1, 100),
          scan(QStringLiteral("Beta"), QStringLiteral("/B3"), 2, 200)});
    // Identifies the scans by path, because two of them are both named beta.
    const auto paths = [this] {
        std::vector<QString> out;
        for (const AnalysisResult& s : model->filteredScans())
            out.push_back(s.rootPath);
        return out;
    };
    // Ties keep history order in both directions, so ascending is not simply descending reversed.
    // By date, b1 precedes b2 either way. By size, alpha and gamma, both 100, stay in that order
    // whether they follow B3 with 200 or come before it.
    const std::vector<std::pair<SortOrder, std::vector<QString>>> cases = {
        {SortOrder::dateDescending, {"/Users/a/alpha", "/b1", "/b2", "/B3", "/Users/a/gamma"}},
        {SortOrder::dateAscending, {"/Users/a/gamma", "/B3", "/b1", "/b2", "/Users/a/alpha"}},
        {SortOrder::sizeDescending, {"/b1", "/B3", "/Users/a/alpha", "/Users/a/gamma", "/b2"}},
        {SortOrder::sizeAscending, {"/b2", "/Users/a/alpha", "/Users/a/gamma", "/B3", "/b1"}},
        // Case decides between beta and Beta only after the letters; the two
        // equal names keep their history order.
        {SortOrder::nameAscending, {"/Users/a/alpha", "/b1", "/b2", "/B3", "/Users/a/gamma"}},
    };
    for (const auto& [order, expected] : cases) {
        model->setSortOrder(order);
        EXPECT_EQ(paths(), expected) << rawValue(order).toStdString();
    }
}

TEST_F(HistoryModelTest, SortsWhatTheSearchKeeps)
{
    // The music scan lies between the other two in size, and the older docs scan is first in the
    // history. The expected list therefore needs both the filter and the sort to take effect.
    seed({scan(QStringLiteral("docs-old"), 1, 10), scan(QStringLiteral("music"), 2, 20),
          scan(QStringLiteral("docs-new"), 3, 30)});
    model->setSearchText(QStringLiteral("docs"));
    model->setSortOrder(SortOrder::sizeDescending);
    EXPECT_EQ(names(model->filteredScans()), (std::vector<QString>{"docs-new", "docs-old"}));
}

TEST(HistoryPairingTest, MultipleScansOfOneFolder)
{
    struct Case {
        const char* name;
        std::vector<QString> paths;
        bool multiple;
    };
    // Paths are compared exactly: case, a trailing slash or another Unicode spelling makes a
    // different folder. In the last case the two /y entries are not neighbours, so comparing
    // adjacent entries would miss them.
    const std::vector<Case> cases = {
        {"empty", {}, false},
        {"one scan", {"/Users/a/Work"}, false},
        {"same folder twice", {"/Users/a/Work", "/Users/a/Work"}, true},
        {"paths differ in case", {"/Users/a/Work", "/Users/a/work"}, false},
        {"trailing slash differs", {"/Users/a/Work", "/Users/a/Work/"}, false},
        {"composed and decomposed spellings differ", {QString::fromUtf8("/r\u00e9sum\u00e9"),
                                                      QString::fromUtf8("/re\u0301sume\u0301")}, false},
        {"repeat among others", {"/x", "/y", "/z", "/y"}, true},
    };
    for (const Case& c : cases) {
        std::vector<AnalysisResult> history;
        for (const QString& p : c.paths)
            history.push_back(scan(QStringLiteral("n"), p));
        EXPECT_EQ(HistoryModel::hasMultipleScansOfSameFolder(history), c.multiple) << c.name;
    }
}

TEST_F(HistoryModelTest, RepeatedFolderShowsWhateverTheSearch)
{
    seed({scan(QStringLiteral("Work"), QStringLiteral("/Users/a/Work"), 2),
          scan(QStringLiteral("Work"), QStringLiteral("/Users/a/Work"), 1),
          scan(QStringLiteral("Other"), QStringLiteral("/Users/a/Other"), 0)});
    // The answer comes from the whole history. The search for Other leaves one visible scan, yet
    // the two Work scans still count.
    EXPECT_TRUE(model->hasMultipleScansOfSameFolder());
    model->setSearchText(QStringLiteral("Other"));
    EXPECT_EQ(model->filteredScans().size(), 1u);
    EXPECT_TRUE(model->hasMultipleScansOfSameFolder());
}

TEST_F(HistoryModelTest, SelectionHoldsAtMostTwo)
{
    seed({scan(QStringLiteral("a"), 3), scan(QStringLiteral("b"), 2), scan(QStringLiteral("c"), 1)});
    const QUuid a = at(0).id, b = at(1).id, c = at(2).id;
    struct Step {
        QUuid toggled;
        QSet<QUuid> after;
    };
    // Select two, a third changes nothing, deselect one, then the third fits.
    const std::vector<Step> steps = {{a, {a}}, {b, {a, b}}, {c, {a, b}}, {a, {b}}, {c, {b, c}}, {c, {b}}, {b, {}}};
    // Connected before the first step so that every change of the selection is counted.
    QSignalSpy changed(model.get(), &HistoryModel::selectedScansChanged);
    int expectedSignals = 0;
    QSet<QUuid> before;
    for (const Step& s : steps) {
        model->toggleSelection(s.toggled);
        EXPECT_EQ(model->selectedScans(), s.after);
        // Adds one only if the step changed the set. Toggling c while a and b are selected must
        // stay silent, so the seven steps give six signals.
        expectedSignals += s.after != before;
        EXPECT_EQ(changed.count(), expectedSignals);
        before = s.after;
    }
}

TEST_F(HistoryModelTest, ComparisonPairFollowsTheHistory)
{
    seed({scan(QStringLiteral("newest"), 3), scan(QStringLiteral("middle"), 2), scan(QStringLiteral("oldest"), 1)});
    const QUuid newest = at(0).id, middle = at(1).id, oldest = at(2).id;

    // The older scan is selected first on purpose: the pair must follow the history, newest first,
    // and not the order of the clicks.
    model->toggleSelection(oldest);
    EXPECT_EQ(model->comparisonSheetContent(), std::nullopt);
    model->toggleSelection(newest);
    auto pair = model->comparisonSheetContent();
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->first.id, newest);
    EXPECT_EQ(pair->second.id, oldest);

    // Neither the sort order nor a search that hides both changes the pair.
    model->setSortOrder(SortOrder::dateAscending);
    model->setSearchText(QStringLiteral("middle"));
    pair = model->comparisonSheetContent();
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->first.id, newest);
    EXPECT_EQ(pair->second.id, oldest);

    // One scan has to be deselected first, because a third selection would be ignored.
    model->toggleSelection(newest);
    model->toggleSelection(middle);
    pair = model->comparisonSheetContent();
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->first.id, middle);
    EXPECT_EQ(pair->second.id, oldest);
}

TEST(HistoryPairingTest, PairNeedsTwoStoredScans)
{
    const std::vector<AnalysisResult> history = {scan(QStringLiteral("a"), 2), scan(QStringLiteral("b"), 1)};
    const QUuid gone = QUuid::createUuid();
    struct Case {
        const char* name;
        QSet<QUuid> selected;
        bool paired;
    };
    // Two selected ids are not enough; both must be found in the history. Ids without a stored
    // scan give no pair, whether one or both are missing.
    const std::vector<Case> cases = {
        {"none", {}, false},
        {"one", {history[0].id}, false},
        {"two", {history[0].id, history[1].id}, true},
        {"one of two gone", {history[0].id, gone}, false},
        {"both gone", {gone, QUuid::createUuid()}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HistoryModel::comparisonSheetContent(history, c.selected).has_value(), c.paired) << c.name;

    // A history holding one result twice (two files with one id) still never
    // pairs a scan with itself.
    const std::vector<AnalysisResult> doubled = {history[0], history[0]};
    // Two entries match the one known id, and two ids are selected, so comparing only those counts
    // would wrongly produce a pair.
    EXPECT_EQ(HistoryModel::comparisonSheetContent(doubled, {history[0].id, gone}), std::nullopt);
}

TEST_F(HistoryModelTest, SelectionIsPrunedWhenTheHistoryChanges)
{
    seed({scan(QStringLiteral("a"), 3), scan(QStringLiteral("b"), 2), scan(QStringLiteral("c"), 1)});
    // Full copies, because the deletion below shifts the history and deleteResult() takes the
    // result itself.
    const AnalysisResult a = at(0), b = at(1), c = at(2);
    model->toggleSelection(a.id);
    model->toggleSelection(b.id);
    QSignalSpy changed(model.get(), &HistoryModel::selectedScansChanged);

    // Deleting from a row's menu goes straight to AppState.
    state->deleteResult(a);
    // The model has to notice a deletion it did not start, drop the id that is gone and announce
    // this once.
    EXPECT_EQ(model->selectedScans(), QSet<QUuid>{b.id});
    EXPECT_EQ(changed.count(), 1);
    // The gone scan neither pairs b with itself nor blocks another selection.
    EXPECT_EQ(model->comparisonSheetContent(), std::nullopt);
    // Fits only because the stale id was removed; with it still held, the limit of two would
    // refuse c.
    model->toggleSelection(c.id);
    EXPECT_EQ(model->selectedScans(), (QSet<QUuid>{b.id, c.id}));
    EXPECT_TRUE(model->comparisonSheetContent());

    // A new scan changes the history too, and keeps what is still stored.
    seed({scan(QStringLiteral("d"), 4)});
    EXPECT_EQ(model->selectedScans(), (QSet<QUuid>{b.id, c.id}));
}

TEST_F(HistoryModelTest, DeleteSelectedScans)
{
    seed({scan(QStringLiteral("a"), 3), scan(QStringLiteral("b"), 2), scan(QStringLiteral("c"), 1)});
    // Taken now, since b moves from index 1 to index 0 once the others are deleted.
    const QUuid b = at(1).id;

    // Nothing selected: nothing deleted.
    model->deleteSelectedScans();
    EXPECT_EQ(state->scanHistory().size(), 3u);
    EXPECT_TRUE(model->selectedScans().isEmpty());

    // A selected scan hidden by the search is deleted all the same.
    model->toggleSelection(at(0).id);
    model->toggleSelection(at(2).id);
    model->setSearchText(QStringLiteral("b"));
    // deleteSelectedScans() neither needs nor resets this flag: the first call above ran without
    // it, and it is still set after the second. Closing the confirmation is left to the caller.
    model->setShowDeleteConfirmation(true);
    model->deleteSelectedScans();
    ASSERT_EQ(state->scanHistory().size(), 1u);
    // The survivor is b, the one scan the search shows, so deletion goes by the selection and not
    // by what is visible.
    EXPECT_EQ(at(0).id, b);
    EXPECT_TRUE(model->selectedScans().isEmpty());
    EXPECT_TRUE(model->showDeleteConfirmation());
    EXPECT_FALSE(state->error());
}

TEST_F(HistoryModelTest, OpenScanAndNewScanGoThroughAppState)
{
    seed({scan(QStringLiteral("a"), 2), scan(QStringLiteral("b"), 1)});
    const AnalysisResult b = at(1);
    model->openScan(b);
    // seed() left no current result and the history view, so both the result and the switch to the
    // dashboard must come from openScan().
    ASSERT_TRUE(state->currentResult());
    EXPECT_EQ(state->currentResult()->id, b.id);
    EXPECT_EQ(state->currentView(), AppView::dashboard);

    EXPECT_FALSE(state->showFolderPicker());
    model->requestNewScan();
    EXPECT_TRUE(state->showFolderPicker());
}

TEST_F(HistoryModelTest, FailedDeletionKeepsTheScanAndStillClearsTheSelection)
{
    seed({scan(QStringLiteral("a"), 3), scan(QStringLiteral("b"), 2), scan(QStringLiteral("c"), 1)});
    const QUuid a = at(0).id, c = at(2).id;
    // A folder where a's file was cannot be unlinked, not even by root.
    const QString file = store->storageURL() + QStringLiteral("/scan_") +
                         a.toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".json");
    // Removing the file also proves that the name built above is the one the store uses:
    // upper-case UUID, no braces. The folder put in its place is not empty, so removing it as an
    // empty directory fails too.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("/inside")));

    model->toggleSelection(a);
    model->toggleSelection(c);
    model->deleteSelectedScans();
    EXPECT_TRUE(model->selectedScans().isEmpty());
    // One failure does not hold back the rest: c is gone, while a stays listed in its old place
    // because its file entry could not be removed.
    ASSERT_EQ(state->scanHistory().size(), 2u);
    EXPECT_EQ(at(0).id, a);
    EXPECT_EQ(at(1).rootName, "b");
    ASSERT_TRUE(state->error());
    // A failed deletion is reported under the same kind as a failed save.
    EXPECT_EQ(state->error()->kind(), AppError::Kind::saveFailed);
    EXPECT_EQ(model->filteredScans().front().id, a);
}

TEST_F(HistoryModelTest, ReadsTheStoredHistory)
{
    // Results saved in an earlier session come back newest first.
    {
        // The block ends this service before another one opens the same folder, so the results can
        // only come back from disk.
        PersistenceService earlier(store->storageURL());
        earlier.save(scan(QStringLiteral("old"), QStringLiteral("/Users/a/Work"), 1));
        earlier.save(scan(QStringLiteral("new"), QStringLiteral("/Users/a/Work"), 2));
    }
    PersistenceService reopened(store->storageURL());
    AppState::Dependencies deps;
    deps.store = &reopened;
    // No scan is started in this test, so the factory may return an empty pointer.
    deps.makeScanner = [] { return std::shared_ptr<Scanner>(); };
    // Declared after the service it points to and before the model that refers to it, so
    // destruction runs in the safe order.
    AppState loaded(std::move(deps));
    HistoryModel history(loaded);
    EXPECT_EQ(names(history.filteredScans()), (std::vector<QString>{"new", "old"}));
    EXPECT_TRUE(history.hasMultipleScansOfSameFolder());
    // Selects the older scan first; the pair must still put the newer one first, as it does for
    // scans made in the same session.
    history.toggleSelection(loaded.scanHistory().at(1).id);
    history.toggleSelection(loaded.scanHistory().at(0).id);
    const auto pair = history.comparisonSheetContent();
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->first.rootName, "new");
    EXPECT_EQ(pair->second.rootName, "old");
}
