/*
 * Drives the largest-files section as a user would, by typing, clicking and raising context menu
 * signals, then checks what its model displays and which requests come out. A test builds its own
 * Card, or a DatedCard where the clock matters, and either one hands FileInfo entries to a shown
 * section wired to a FakeFileActions. Requests end up in the fake's log as lines such as "reveal
 * /README", and its failing and deferring switches decide how they are answered. Row numbers count
 * displayed rows, so what an index means depends on the sort and search in force at that point.
 * The widgets need a running QApplication before the first test starts.
 */
#include "dashboard/LargestFilesSection.h"

#include "support/FakeFileActions.h"

#include "model/Dates.h"
#include "model/FileNameCodec.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The name is whatever follows the last slash, so "/README" gives "README". The date lies exactly
// three days back, which CellTexts relies on when it expects "3 days ago".
FileInfo file(const QString& path, qint64 size, const QString& ext = {})
{
    FileInfo f;
    f.path = path;
    f.name = path.section(QLatin1Char('/'), -1);
    f.size = size;
    f.fileExtension = ext;
    f.modificationDate = QDateTime::currentDateTimeUtc().addDays(-3);
    return f;
}

// Several tests lean on the details here: sizes never increase, main.cpp and "alpha 2.txt" tie at
// 500, "2" and "10" tell number-aware name order from plain text order, and README has neither an
// extension nor a folder below the root.
std::vector<FileInfo> sample()
{
    return {file(QStringLiteral("/data/Movies/holiday.MOV.mp4"), 900, QStringLiteral("mp4")),
            file(QStringLiteral("/data/src/main.cpp"), 500, QStringLiteral("cpp")),
            file(QStringLiteral("/data/src/alpha 2.txt"), 500, QStringLiteral("txt")),
            file(QStringLiteral("/data/src/alpha 10.txt"), 400, QStringLiteral("txt")),
            file(QStringLiteral("/README"), 100)};
}

QStringList names(const LargestFilesSection& s)
{
    QStringList out;
    for (int r = 0; r < s.model().displayedCount(); ++r)
        out << s.model().fileAt(r).name;
    return out;
}

// The fake is declared before the section because the section is built with a reference to it.
// Members are destroyed in reverse order, so the fake also outlives the section.
struct Card {
    FakeFileActions actions;
    LargestFilesSection section{actions};
    Card(std::vector<FileInfo> files = sample())
    {
        section.setFiles(std::move(files));
        // The size leaves room for all five sample rows with empty space below them, which the
        // context menu test clicks into. Showing the section matters too, since isVisible() is
        // false for a child whose window is not shown.
        section.resize(900, 600);
        section.show();
    }
    void type(const QString& text)
    {
        // Key clicks insert at the cursor, so without clearing first a second query would be added
        // to the one before.
        section.searchField()->clear();
        QTest::keyClicks(section.searchField(), text);
    }
    // The point is in viewport coordinates, so clicks must be sent to the table's viewport and not
    // to the table itself. The row must be displayed at the time of the call, as the index comes
    // from the current order.
    QPoint rowCentre(int row) const
    {
        return section.table()->visualRect(section.model().index(row, 0)).center();
    }
    void selectRows(std::initializer_list<int> rows)
    {
        // The Select flag adds to the selection, so earlier rows are dropped here first.
        // Afterwards exactly the given rows are selected, whatever order they were listed in.
        section.table()->clearSelection();
        for (int r : rows)
            section.table()->selectionModel()->select(section.model().index(r, 0),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

TEST(LargestFilesSection, StartsLargestFirstWithTiesInGivenOrder)
{
    Card c;
    // main.cpp stays ahead of "alpha 2.txt" at 500 bytes each, although the name order would swap
    // them.
    EXPECT_EQ(names(c.section), (QStringList{QStringLiteral("holiday.MOV.mp4"), QStringLiteral("main.cpp"),
                                             QStringLiteral("alpha 2.txt"), QStringLiteral("alpha 10.txt"),
                                             QStringLiteral("README")}));
    EXPECT_EQ(c.section.countText(), QStringLiteral("(5)"));
    EXPECT_TRUE(c.section.revealButton()->isHidden());
}

TEST(LargestFilesSection, SearchMatchesNamePathOrExtensionIgnoringCase)
{
    Card c;
    // Expected names stand in size order, as a search filters without sorting. The single space is
    // a real query that is not trimmed away: it finds the two names containing a space.
    const struct {
        QString query;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("TXT"), {QStringLiteral("alpha 2.txt"), QStringLiteral("alpha 10.txt")}},
        {QStringLiteral("movies"), {QStringLiteral("holiday.MOV.mp4")}},  // only in the folder part
        {QStringLiteral(" "), {QStringLiteral("alpha 2.txt"), QStringLiteral("alpha 10.txt")}},
        {QStringLiteral("nothing-like-it"), {}},
        {QStringLiteral("readme"), {QStringLiteral("README")}},
    };
    for (const auto& k : cases) {
        c.type(k.query);
        EXPECT_EQ(names(c.section), k.expected) << k.query.toStdString();
        // The count is that of the whole list, so it stays at 5 even when the query matches
        // nothing.
        EXPECT_EQ(c.section.countText(), QStringLiteral("(5)"));
        EXPECT_TRUE(c.section.clearButton()->isVisible());
    }
    QTest::mouseClick(c.section.clearButton(), Qt::LeftButton);
    EXPECT_TRUE(c.section.searchField()->text().isEmpty());
    EXPECT_FALSE(c.section.clearButton()->isVisible());
    EXPECT_EQ(c.section.model().displayedCount(), 5);
}

TEST(LargestFilesSection, SearchTreatsComposedAndDecomposedAccentsAlike)
{
    Card c({file(QStringLiteral("/d/Caf\u00e9.txt"), 5, QStringLiteral("txt")),
            file(QStringLiteral("/d/Cafe.txt"), 4, QStringLiteral("txt"))});
    c.section.searchField()->setText(QStringLiteral("cafe\u0301"));  // as an input method would
    // The accent still counts: the query is "cafe" plus a combining acute, which equals the
    // composed letter in the first name but does not find plain "Cafe.txt".
    EXPECT_EQ(names(c.section), QStringList{QStringLiteral("Caf\u00e9.txt")});
}

TEST(LargestFilesSection, SearchFoldsAsTheHistoryDoes)
{
    // The rule the history's search follows: full case folding, and a base
    // letter never found as the start of a letter with a combining mark.
    Card c({file(QStringLiteral("/d/Stra\u00dfe.txt"), 5, QStringLiteral("txt")),
            file(QStringLiteral("/d/q\u0301.log"), 4, QStringLiteral("log")),
            file(QStringLiteral("/d/Strase.log"), 3, QStringLiteral("log"))});
    // Full folding turns the sharp s into "ss", so "STRASSE" finds the first file, while
    // "Strase.log" has one s too few. "e.*" would match "e.txt" as a regular expression; finding
    // nothing shows that queries are taken literally.
    const struct {
        QString query;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("STRASSE"), {QStringLiteral("Stra\u00dfe.txt")}},
        {QStringLiteral("q"), {}},
        {QStringLiteral("q\u0301"), {QStringLiteral("q\u0301.log")}},
        {QStringLiteral("e.*"), {}},
    };
    for (const auto& k : cases) {
        c.section.searchField()->setText(k.query);
        EXPECT_EQ(names(c.section), k.expected) << k.query.toStdString();
        // files() also holds the entries the search hides, so matchesSearch is checked for misses
        // as well as hits and must agree with the displayed rows.
        for (const FileInfo& f : c.section.model().files())
            EXPECT_EQ(c.section.model().matchesSearch(f), k.expected.contains(f.name)) << k.query.toStdString();
    }
}

TEST(LargestFilesSection, HeaderClicksSortByNameSizeAndDateOnly)
{
    Card c;
    QHeaderView* header = c.section.table()->horizontalHeader();
    // The press lands 10 pixels inside the section, away from its border, where a header may take
    // it as the start of a resize.
    const auto click = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
    };
    click(LargestFilesModel::nameColumn);
    // Numbers compare by value, so 2 comes before 10, and case is ignored: by character code
    // README would come first.
    EXPECT_EQ(names(c.section), (QStringList{QStringLiteral("alpha 2.txt"), QStringLiteral("alpha 10.txt"),
                                             QStringLiteral("holiday.MOV.mp4"), QStringLiteral("main.cpp"),
                                             QStringLiteral("README")}));
    click(LargestFilesModel::nameColumn);  // again: reversed
    EXPECT_EQ(names(c.section).first(), QStringLiteral("README"));
    const QStringList before = names(c.section);
    click(LargestFilesModel::typeColumn);
    click(LargestFilesModel::depthColumn);
    EXPECT_EQ(names(c.section), before);
    click(LargestFilesModel::sizeColumn);  // ascending, ties in name order (the key before)
    EXPECT_EQ(names(c.section).first(), QStringLiteral("README"));
    // README (100) and "alpha 10.txt" (400) take the first two places. main.cpp and "alpha 2.txt"
    // tie at 500, and main.cpp leads because the name order in force was the reversed one.
    EXPECT_EQ(names(c.section).at(2), QStringLiteral("main.cpp"));
}

TEST(LargestFilesSection, DoubleClickRevealsAndNeverOpens)
{
    Card c;
    // The view accepts a double click only on the item that was pressed last, so a plain click
    // comes first. The exact log below also shows that this click requests nothing.
    QTest::mouseClick(c.section.table()->viewport(), Qt::LeftButton, {}, c.rowCentre(1));
    QTest::mouseDClick(c.section.table()->viewport(), Qt::LeftButton, {}, c.rowCentre(1));
    EXPECT_EQ(c.actions.log(), QStringList{QStringLiteral("reveal /data/src/main.cpp")});
}

TEST(LargestFilesSection, ContextMenuActsOnTheClickedRow)
{
    Card c;
    QTableView* table = c.section.table();
    emit table->customContextMenuRequested(QPoint(5, table->viewport()->height() - 2));  // below the rows
    EXPECT_FALSE(c.section.contextMenu());
    emit table->customContextMenuRequested(c.rowCentre(4));
    // The test goes on as soon as the signal returns, so the menu has to be opened without
    // blocking in an event loop of its own.
    QMenu* menu = c.section.contextMenu();
    ASSERT_TRUE(menu);
    QStringList items;
    // The separator takes an index too: Copy Path is action 1 and Open is action 3, the positions
    // later tests use.
    for (QAction* a : menu->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{QStringLiteral("Reveal in File Manager"), QStringLiteral("Copy Path"),
                                  QStringLiteral("-"), QStringLiteral("Open")}));
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            a->trigger();
    EXPECT_EQ(c.actions.log(), (QStringList{QStringLiteral("reveal /README"), QStringLiteral("copy /README"),
                                            QStringLiteral("open /README")}));
    menu->hide();
}

TEST(LargestFilesSection, HeaderButtonRevealsEverySelectedFileAlsoOnesTheSearchHides)
{
    Card c;
    c.selectRows({0, 1, 4});
    ASSERT_EQ(c.section.selection().size(), 3);
    EXPECT_TRUE(c.section.revealButton()->isVisible());
    c.type(QStringLiteral("main"));
    // Only main.cpp is still displayed, yet all three files stay selected, so the selection cannot
    // be read off the visible rows.
    EXPECT_EQ(c.section.selection().size(), 3);
    QTest::mouseClick(c.section.revealButton(), Qt::LeftButton);
    QStringList log = c.actions.log();
    log.sort();
    EXPECT_EQ(log, (QStringList{QStringLiteral("reveal /README"), QStringLiteral("reveal /data/Movies/holiday.MOV.mp4"),
                                QStringLiteral("reveal /data/src/main.cpp")}));

    // Collapsing keeps the selection and the button.
    QTest::mouseClick(c.section.collapseButton(), Qt::LeftButton);
    EXPECT_FALSE(c.section.isExpanded());
    EXPECT_FALSE(c.section.table()->isVisible());
    EXPECT_TRUE(c.section.revealButton()->isVisible());
    QTest::mouseClick(c.section.collapseButton(), Qt::LeftButton);
    EXPECT_TRUE(c.section.table()->isVisible());
    EXPECT_EQ(c.section.searchField()->text(), QStringLiteral("main"));
}

TEST(LargestFilesSection, AnotherListDropsSelectedIdsItLacks)
{
    Card c;
    c.selectRows({0});
    ASSERT_TRUE(c.section.revealButton()->isVisible());
    std::vector<FileInfo> kept = sample();
    kept.front().id = c.section.model().fileAt(0).id;
    // The paths equal those of the old list, yet the selection goes: files are recognised by id,
    // not by path.
    c.section.setFiles(sample());  // all new ids
    EXPECT_TRUE(c.section.selection().isEmpty());
    EXPECT_TRUE(c.section.revealButton()->isHidden());
}

TEST(LargestFilesSection, CellTexts)
{
    // A file directly under the root gives "/" and not an empty string, and a trailing slash is
    // ignored before the last part is cut off, so "/a/b/" gives "/a".
    EXPECT_EQ(LargestFilesModel::containingFolder(QStringLiteral("/README")), QStringLiteral("/"));
    EXPECT_EQ(LargestFilesModel::containingFolder(QStringLiteral("/a/b/c.txt")), QStringLiteral("/a/b"));
    EXPECT_EQ(LargestFilesModel::containingFolder(QStringLiteral("/a/b/")), QStringLiteral("/a"));
    EXPECT_EQ(LargestFilesModel::modifiedText(distantPast(), QDateTime::currentDateTimeUtc()), QStringLiteral("\u2014"));

    Card c;
    const LargestFilesModel& m = c.section.model();
    EXPECT_EQ(m.data(m.index(4, LargestFilesModel::typeColumn), Qt::DisplayRole).toString(), QStringLiteral("\u2014"));
    EXPECT_EQ(m.data(m.index(1, LargestFilesModel::typeColumn), Qt::DisplayRole).toString(), QStringLiteral(".cpp"));
    EXPECT_EQ(m.data(m.index(4, LargestFilesModel::nameColumn), LargestFilesModel::folderRole).toString(),
              QStringLiteral("/"));
    EXPECT_EQ(m.data(m.index(1, LargestFilesModel::modifiedColumn), Qt::DisplayRole).toString(),
              QStringLiteral("3 days ago"));
}

TEST(LargestFilesSection, StoredNamesAreShownAsPlainSafeText)
{
    FileInfo f = file(QStringLiteral("/d/x"), 5);
    f.name = QStringLiteral("<b>bold</b>\nline");
    Card c({f});
    const LargestFilesModel& m = c.section.model();
    // The line break becomes the two characters backslash and n, which keeps the name on one line,
    // while the angle brackets stay as they are.
    EXPECT_EQ(m.data(m.index(0, LargestFilesModel::nameColumn), Qt::DisplayRole).toString(),
              QStringLiteral("<b>bold</b>\\nline"));
    // Qt renders tool tip text that looks like markup as rich text, so this name must not be
    // offered as one.
    EXPECT_FALSE(m.data(m.index(0, LargestFilesModel::nameColumn), Qt::ToolTipRole).isValid());
}

TEST(LargestFilesSection, ANameThatIsNotTextIsShownEscapedAndEveryActionReachesTheRealFile)
{
    testsupport::ScratchDir dir;
    // The bytes 0xff and 0xfe never occur in UTF-8, so this name has no plain text form. The
    // literal is split because a hex escape swallows every hex digit after it: unsplit, the b of
    // "bytes" would become part of the second escape.
    const QByteArray bytes = QFile::encodeName(dir.path()) + "/bad\xff\xfe" "bytes.dat";
    const int fd = ::open(bytes.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    FileInfo f = file(FileNameCodec::decode(bytes), 5, QStringLiteral("dat"));
    Card c({f});
    const LargestFilesModel& m = c.section.model();
    EXPECT_EQ(m.data(m.index(0, LargestFilesModel::nameColumn), Qt::DisplayRole).toString(),
              QStringLiteral("bad\\xff\\xfebytes.dat"));

    // The path a reveal or an open receives opens the file itself.
    QTest::mouseClick(c.section.table()->viewport(), Qt::LeftButton, {}, c.rowCentre(0));
    QTest::mouseDClick(c.section.table()->viewport(), Qt::LeftButton, {}, c.rowCentre(0));
    ASSERT_EQ(c.actions.log().size(), 1);
    // Without O_CREAT this succeeds only if encoding the logged path gives back the very bytes the
    // file was created with.
    const int opened = ::open(FileNameCodec::encode(c.actions.lastPath()).constData(), O_RDONLY);
    EXPECT_GE(opened, 0);
    ::close(opened);

    // Copy Path puts on the clipboard the form a shell reads back to the bytes.
    emit c.section.table()->customContextMenuRequested(c.rowCentre(0));
    ASSERT_TRUE(c.section.contextMenu());
    c.section.contextMenu()->actions().at(1)->trigger();
    EXPECT_EQ(c.actions.log().last(),
              QStringLiteral("copy $'") + dir.path() + QStringLiteral("/bad\\xff\\xfebytes.dat'"));
    c.section.contextMenu()->hide();
}

TEST(LargestFilesSection, ARevealOrOpenTheDesktopCannotCarryOutIsAnnouncedWithThePath)
{
    Card c;
    c.actions.failing = true;
    QSignalSpy reveals(&c.section, &LargestFilesSection::revealFailed);
    QSignalSpy opens(&c.section, &LargestFilesSection::openFailed);
    QTest::mouseClick(c.section.table()->viewport(), Qt::LeftButton, {}, c.rowCentre(1));
    QTest::mouseDClick(c.section.table()->viewport(), Qt::LeftButton, {}, c.rowCentre(1));
    emit c.section.table()->customContextMenuRequested(c.rowCentre(4));
    ASSERT_TRUE(c.section.contextMenu());
    c.section.contextMenu()->actions().at(3)->trigger();  // Open
    c.section.contextMenu()->hide();
    // A failed reveal carries a list of paths, a failed open a single path.
    ASSERT_EQ(reveals.size(), 1);
    EXPECT_EQ(reveals.at(0).at(0).toStringList(), QStringList{QStringLiteral("/data/src/main.cpp")});
    ASSERT_EQ(opens.size(), 1);
    EXPECT_EQ(opens.at(0).at(0).toString(), QStringLiteral("/README"));

    // A request that went through announces nothing.
    c.actions.failing = false;
    QTest::mouseClick(c.section.table()->viewport(), Qt::LeftButton, {}, c.rowCentre(1));
    QTest::mouseDClick(c.section.table()->viewport(), Qt::LeftButton, {}, c.rowCentre(1));
    EXPECT_EQ(reveals.size(), 1);
}

TEST(LargestFilesSection, OneRevealOfSeveralFilesAnnouncesEveryFailedPathOnceAllAreAnswered)
{
    Card c;
    QSignalSpy reveals(&c.section, &LargestFilesSection::revealFailed);
    const QString movie = QStringLiteral("/data/Movies/holiday.MOV.mp4");
    const QString main = QStringLiteral("/data/src/main.cpp");
    const QString readme = QStringLiteral("/README");

    // The desktop answers later, and only after the last answer is the outcome known.
    c.actions.deferring = true;
    c.selectRows({4, 0, 1});
    QTest::mouseClick(c.section.revealButton(), Qt::LeftButton);
    // One request each, in the list's order (the largest first).
    EXPECT_EQ(c.actions.log(), (QStringList{QStringLiteral("reveal ") + movie, QStringLiteral("reveal ") + main,
                                            QStringLiteral("reveal ") + readme}));
    // The paths passed in are the ones that fail. They are given as readme, movie but announced as
    // movie, readme: the announcement follows the list's order, not the order of the answers.
    c.actions.answerPending({readme, movie});
    ASSERT_EQ(reveals.size(), 1);
    // Taking the entry out empties the spy, so the checks that follow count from zero.
    EXPECT_EQ(reveals.takeFirst().at(0).toStringList(), (QStringList{movie, readme}));

    // Every file shown: nothing to announce.
    QTest::mouseClick(c.section.revealButton(), Qt::LeftButton);
    c.actions.answerPending({});
    EXPECT_TRUE(reveals.isEmpty());

    // Answers given at once, all failing: still one announcement.
    c.actions.deferring = false;
    c.actions.failing = true;
    c.selectRows({1, 2});
    QTest::mouseClick(c.section.revealButton(), Qt::LeftButton);
    ASSERT_EQ(reveals.size(), 1);
    EXPECT_EQ(reveals.takeFirst().at(0).toStringList(), (QStringList{main, QStringLiteral("/data/src/alpha 2.txt")}));
}

// The "Modified" column of a card whose files all changed at one moment,
// under a clock the test sets.
struct DatedCard {
    QDateTime modified = QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    QDateTime now = modified.addSecs(2);
    int readings = 0;
    FakeFileActions actions;
    LargestFilesSection section{actions};

    DatedCard()
    {
        // The clock is set before the files, so the first texts already come from the test's time.
        // The lambda reads members declared before the section, which therefore live longer than
        // it does.
        section.setClock([this] {
            ++readings;
            return now;
        });
        std::vector<FileInfo> files = sample();
        for (FileInfo& f : files)
            f.modificationDate = modified;
        section.setFiles(std::move(files));
        section.resize(900, 600);
        section.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&section));
    }
    // Every row's text as the table shows it.
    QStringList texts()
    {
        // Grabbing forces the rows to be painted, so a clock reading made while drawing would show
        // up in the readings counter.
        section.table()->viewport()->grab();
        QStringList out;
        const LargestFilesModel& m = section.model();
        for (int r = 0; r < m.displayedCount(); ++r)
            out << m.data(m.index(r, LargestFilesModel::modifiedColumn), Qt::DisplayRole).toString();
        return out;
    }
    QStringList allRead(const char* text) const { return QStringList(section.model().displayedCount(), QString::fromUtf8(text)); }
};

TEST(LargestFilesSection, EveryRowTellsItsModifiedTimeFromOneMoment)
{
    DatedCard c;
    EXPECT_EQ(c.texts(), c.allRead("2 sec. ago"));

    // Rows drawn later, and rows a search brings back, read the same moment.
    c.now = c.modified.addSecs(15);
    c.section.searchField()->setText(QStringLiteral("alpha"));
    c.section.searchField()->clear();
    c.section.table()->viewport()->update();
    EXPECT_EQ(c.texts(), c.allRead("2 sec. ago"));
    const int readings = c.readings;
    c.texts();
    EXPECT_EQ(c.readings, readings) << "drawing a row reads no clock of its own";
}

TEST(LargestFilesSection, ModifiedTextsAreRefreshedTogetherWhenShownAgainAndEveryMinuteOnScreen)
{
    DatedCard c;
    QTimer* timer = c.section.dateTimer();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 60 * 1000);

    // A minute on screen.
    c.now = c.modified.addSecs(75);
    // Raising the signal by name runs the minute's refresh at once instead of waiting for it.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(c.texts(), c.allRead("1 min. ago"));

    // Off screen the timer rests; shown again, the texts are told anew.
    c.section.hide();
    EXPECT_FALSE(timer->isActive());
    c.now = c.modified.addSecs(3 * 3600);
    c.section.show();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(c.texts(), c.allRead("3 hr. ago"));

    // So does a table folded away and opened again.
    QTest::mouseClick(c.section.collapseButton(), Qt::LeftButton);
    EXPECT_FALSE(timer->isActive());
    c.now = c.modified.addDays(2);
    QTest::mouseClick(c.section.collapseButton(), Qt::LeftButton);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(c.texts(), c.allRead("2 days ago"));

    // Another list handed in reads the clock afresh.
    c.now = c.modified.addDays(3);
    c.section.setFiles(std::vector<FileInfo>(c.section.model().files()));
    EXPECT_EQ(c.texts(), c.allRead("3 days ago"));
}

TEST(LargestFilesSection, AnEmptyListShowsNoRowsAndNoButton)
{
    Card c(std::vector<FileInfo>{});
    EXPECT_EQ(c.section.countText(), QStringLiteral("(0)"));
    EXPECT_EQ(c.section.model().displayedCount(), 0);
    EXPECT_TRUE(c.section.revealButton()->isHidden());
}

}  // namespace
