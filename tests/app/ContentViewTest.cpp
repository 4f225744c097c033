/*
 * Drives a shown ContentView through its AppState, mouse clicks, drag events and a fake folder
 * picker, and checks the resulting screen, sidebar rows, drop overlay and error alert. A test
 * changes the state or sends an event, then reads the widgets back. Scans go through the harness,
 * whose list of scanners grows when one starts, so its size shows whether a scan began. Scanners
 * appear some turns of the event loop after the request, which is why tests wait for the count
 * before they use one. Widgets that are deleted later go away once the test delivers the pending
 * DeferredDelete events.
 */
#include "support/ShellHarness.h"
#include "support/FakeFileActions.h"

#include "app/ContentView.h"
#include "app/DropOverlay.h"
#include "app/ErrorAlert.h"
#include "landing/LandingView.h"
#include "app/RecentScanRow.h"
#include "scanning/ScanningView.h"
#include "app/SidebarRow.h"
#include "app/SidebarView.h"
#include "dashboard/DashboardView.h"
#include "dashboard/LargestFilesSection.h"
#include "history/HistoryView.h"
#include "model/FileNameCodec.h"
#include "model/Formatting.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class ContentViewTest : public ::testing::Test
{
protected:
    // The view takes ownership of the picker, so the log is shared between the picker and the
    // fixture. Through it a test still counts the openings and answers an open picker.
    ContentViewTest()
        : pickerLog(std::make_shared<FakeFolderPicker::Log>()),
          view(harness.state(), std::make_unique<FakeFolderPicker>(pickerLog))
    {
        // A child widget reports isVisible() once its window is shown, and the splitter needs a
        // window with room before its sizes mean anything.
        view.resize(1200, 800);
        view.show();
    }

    AppState& state() { return harness.state(); }

    // The recent scans are not part of rows(): with a full history this still gives just "New
    // Scan", "Current Analysis" and "Past Scans".
    QStringList rowTexts() const
    {
        QStringList texts;
        for (SidebarRow* row : view.sidebar()->rows())
            texts << row->text();
        return texts;
    }
    // Gives a list and not a single text, so a test can tell no highlighted row from two rows
    // highlighted at once.
    QStringList selectedRows() const
    {
        QStringList texts;
        for (SidebarRow* row : view.sidebar()->rows()) {
            if (row->isSelected())
                texts << row->text();
        }
        return texts;
    }

    // The order of these members matters. The view is built from the harness's state and the
    // picker log, so both must stand above it, and destruction in reverse order removes the view
    // while the state still exists.
    ShellHarness harness;
    std::shared_ptr<FakeFolderPicker::Log> pickerLog;
    ContentView view;
};

// ---- detail area ----

struct DetailCase {
    // Becomes the last part of the test's name, so it must be unique in its table and made of
    // letters, digits and underscores.
    const char* name;
    AppView view;
    bool hasResult;
    const char* screen;
};

// The fixture already derives from ::testing::Test, so WithParamInterface is added for GetParam().
// TestWithParam would bring in a second Test base.
class ContentViewDetailTest : public ContentViewTest, public ::testing::WithParamInterface<DetailCase>
{
};

TEST_P(ContentViewDetailTest, ShowsTheScreenOfTheCurrentView)
{
    const DetailCase& c = GetParam();
    if (c.hasResult)
        state().setCurrentResult(resultAt(QStringLiteral("/data/x"), 10));
    state().setCurrentView(c.view);
    ASSERT_TRUE(view.detailView());
    // Compares the exact class name from the meta object. A qobject_cast would need the type at
    // compile time, which a table row can't supply, and would let a subclass pass.
    EXPECT_STREQ(view.detailView()->metaObject()->className(), c.screen);
}

// The view alone does not decide the screen: dashboard with a result gives DashboardView, while
// dashboard without one falls back to LandingView.
const DetailCase kDetailCases[] = {
    {"landing", AppView::landing, false, "LandingView"},
    {"scanning", AppView::scanning, false, "ScanningView"},
    {"dashboard", AppView::dashboard, true, "DashboardView"},
    {"dashboardWithoutResult", AppView::dashboard, false, "LandingView"},
    {"history", AppView::history, true, "HistoryView"},
};

INSTANTIATE_TEST_SUITE_P(Views, ContentViewDetailTest, ::testing::ValuesIn(kDetailCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentViewTest, TheSameDashboardIsHandedANewResult)
{
    const AnalysisResult a = resultAt(QStringLiteral("/data/a"), 10);
    const AnalysisResult b = resultAt(QStringLiteral("/data/b"), 20);
    state().setCurrentResult(a);
    state().setCurrentView(AppView::dashboard);
    // A QPointer turns null when its widget is destroyed. It proves first that the widget was kept
    // for the second result, and further down that leaving the dashboard really deleted it.
    QPointer<QWidget> dashboard = view.detailView();
    ASSERT_TRUE(qobject_cast<DashboardView*>(dashboard));

    state().setCurrentResult(b);
    // A turn of the event loop gives a postponed rebuild the chance to happen before the two
    // pointers are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(view.detailView(), dashboard.data());
    EXPECT_EQ(qobject_cast<DashboardView*>(dashboard)->result().id, b.id);

    // Leaving and coming back builds a fresh screen.
    state().setCurrentView(AppView::history);
    state().setCurrentView(AppView::dashboard);
    // deleteLater() takes effect when its event is delivered, and plain processEvents() may leave
    // such events pending. Without this call the old dashboard could still be alive at the next
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dashboard);
    EXPECT_TRUE(qobject_cast<DashboardView*>(view.detailView()));
}

TEST_F(ContentViewTest, ARemovedResultTurnsTheDashboardIntoTheLandingScreen)
{
    state().setCurrentResult(resultAt(QStringLiteral("/data/a"), 10));
    state().setCurrentView(AppView::dashboard);
    // The current view is not touched from here on. Losing the result is enough to bring up the
    // landing screen, and the next result brings the dashboard back without another
    // setCurrentView().
    state().setCurrentResult(std::nullopt);
    EXPECT_TRUE(qobject_cast<LandingView*>(view.detailView()));
    state().setCurrentResult(resultAt(QStringLiteral("/data/b"), 10));
    EXPECT_TRUE(qobject_cast<DashboardView*>(view.detailView()));
}

TEST_F(ContentViewTest, SidebarHasItsWidthLimits)
{
    EXPECT_EQ(view.sidebar()->minimumWidth(), 200);
    EXPECT_EQ(view.sidebar()->maximumWidth(), 300);
    // The starting width of 250 is the first pane of the splitter and lies between the two limits
    // above.
    EXPECT_EQ(view.splitter()->sizes().front(), 250);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Corvellian Spur"));
}

// ---- sidebar ----

TEST_F(ContentViewTest, SidebarRowsFollowTheState)
{
    // With an empty history there is neither a "Recent" section nor a "Current Analysis" row.
    EXPECT_EQ(view.sidebar()->sectionTitles(), (QStringList{"Analyze", "History"}));
    EXPECT_EQ(rowTexts(), (QStringList{"New Scan", "Past Scans"}));
    EXPECT_EQ(selectedRows(), QStringList{"New Scan"});

    // Seven results against five recent rows test the cut-off: folder0 to folder4 are listed,
    // folder5 and folder6 are left out. The sizes run from 1000 to 7000, so a row that shows
    // another row's size would be noticed.
    std::vector<AnalysisResult> seven;
    for (int i = 0; i < 7; ++i)
        seven.push_back(resultAt(QStringLiteral("/data/folder%1").arg(i), 1000 * (i + 1)));
    // Replaces folder2, so the third recent row must show the root folder.
    seven[2].rootPath = QStringLiteral("/");
    harness.addToHistory(seven);
    // Filling the history also sets a current result, so "Current Analysis" is listed even though
    // the landing screen is the one showing.
    state().setCurrentView(AppView::landing);

    EXPECT_EQ(view.sidebar()->sectionTitles(), (QStringList{"Analyze", "History", "Recent"}));
    EXPECT_EQ(rowTexts(), (QStringList{"New Scan", "Current Analysis", "Past Scans"}));
    const QList<RecentScanRow*> recent = view.sidebar()->recentRows();
    ASSERT_EQ(recent.size(), 5);
    for (RecentScanRow* row : recent)
        EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(recent[0]->nameText(), QStringLiteral("folder0"));
    EXPECT_EQ(recent[0]->sizeText(), formatByteCount(1000));
    EXPECT_EQ(recent[1]->nameText(), QStringLiteral("folder1"));
    EXPECT_EQ(recent[2]->nameText(), QStringLiteral("/"));  // the root folder has no last component
    EXPECT_EQ(recent[4]->nameText(), QStringLiteral("folder4"));
}

TEST_F(ContentViewTest, RecentRowNamesComeFromThePath)
{
    // The name is what follows the last slash. "/" and "/home/ada/" have nothing after it, so the
    // whole path is shown instead of an empty row; "relative" has no slash and is its own name.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {{"/home/ada/Projects", "Projects"}, {"/", "/"}, {"/home/ada/", "/home/ada/"}, {"relative", "relative"},
                 {"/a/b c,d", "b c,d"}};
    for (const auto& c : cases)
        EXPECT_EQ(RecentScanRow::nameForPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
}

// A name with a line feed or bytes that are not text reaches the accessible
// name as the row shows it, never raw.
TEST_F(ContentViewTest, RecentRowAccessibleNamesAreTheNameAsShown)
{
    // The literal for the bad name is split after \xff because a hex escape takes in all hex
    // digits that follow, and the b of "bytes" is one. The byte 0xff can't occur in UTF-8, so the
    // row has to show it escaped, as the four characters \xff.
    const struct {
        QString path;
        QString name;
    } cases[] = {{QStringLiteral("/data/two\nlines"), QStringLiteral("two\\nlines")},
                 {FileNameCodec::decode(std::string("/data/bad\xff" "bytes")), QStringLiteral("bad\\xffbytes")},
                 {QStringLiteral("/data/plain"), QStringLiteral("plain")}};
    for (const auto& c : cases) {
        AnalysisResult r;
        r.rootPath = c.path;
        RecentScanRow row(r);
        EXPECT_EQ(row.accessibleName(), c.name) << c.path.toStdString();
    }
}

TEST_F(ContentViewTest, SidebarSelectionIsBoundToTheCurrentView)
{
    state().setCurrentView(AppView::history);
    EXPECT_EQ(selectedRows(), QStringList{"Past Scans"});
    state().setCurrentView(AppView::scanning);
    // No sidebar row stands for the scanning screen, so the highlight disappears instead of
    // staying on the row that was left.
    EXPECT_TRUE(selectedRows().isEmpty());

    QTest::mouseClick(view.sidebar()->rows().front(), Qt::LeftButton);
    EXPECT_EQ(state().currentView(), AppView::landing);
    QTest::mouseClick(view.sidebar()->rows().back(), Qt::LeftButton);
    EXPECT_EQ(state().currentView(), AppView::history);
}

TEST_F(ContentViewTest, PressingARecentRowOpensItOnTheSameDashboard)
{
    const AnalysisResult older = resultAt(QStringLiteral("/data/older"), 10);
    const AnalysisResult newer = resultAt(QStringLiteral("/data/newer"), 20);
    // The history is given newest first and the recent rows keep that order, so index 1 below is
    // the older scan. Adding to the history also leaves the dashboard showing, which the next line
    // makes sure of because the test compares dashboards.
    harness.addToHistory({newer, older});
    ASSERT_EQ(state().currentView(), AppView::dashboard);
    QPointer<QWidget> dashboard = view.detailView();

    QTest::mouseClick(view.sidebar()->recentRows()[1], Qt::LeftButton);
    EXPECT_EQ(state().currentResult()->id, older.id);
    EXPECT_EQ(state().currentView(), AppView::dashboard);
    EXPECT_EQ(view.detailView(), dashboard.data());
    EXPECT_EQ(qobject_cast<DashboardView*>(dashboard)->result().id, older.id);
    EXPECT_EQ(selectedRows(), QStringList{"Current Analysis"});

    // From another screen, the press shows the dashboard with Current Analysis highlighted.
    state().setCurrentView(AppView::history);
    // The dashboard was replaced by the history screen, so this press builds another one. That is
    // why the type is checked here and not the pointer.
    QTest::mouseClick(view.sidebar()->recentRows()[0], Qt::LeftButton);
    EXPECT_EQ(state().currentResult()->id, newer.id);
    EXPECT_TRUE(qobject_cast<DashboardView*>(view.detailView()));
    EXPECT_EQ(selectedRows(), QStringList{"Current Analysis"});
}

// ---- drops ----

enum class Dropped { folderWithSlash, folderWithoutSlash, twoFolders, file, webUrl, missingFolder, noUrls };

struct DropCase {
    const char* name;
    Dropped dropped;
    bool duringScan;
    // Accepting a drop and starting a scan are separate results: outside a scan, a file is
    // accepted by the window but starts nothing.
    bool accepted;
    bool startsScan;
};

class ContentViewDropTest : public ContentViewTest, public ::testing::WithParamInterface<DropCase>
{
protected:
    // The returned object has no parent, so the caller owns it and must delete it after the drop.
    // Callers hold it in a unique_ptr.
    QMimeData* mimeFor(Dropped dropped)
    {
        auto* mime = new QMimeData;
        const QString first = harness.folder(QStringLiteral("dropped"));
        switch (dropped) {
        // The form with a trailing slash and the form without one must both end in a scan of the
        // same path, written without the slash.
        case Dropped::folderWithSlash: mime->setUrls({QUrl::fromLocalFile(first + QLatin1Char('/'))}); break;
        case Dropped::folderWithoutSlash: mime->setUrls({QUrl::fromLocalFile(first)}); break;
        case Dropped::twoFolders:
            mime->setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(harness.folder(QStringLiteral("other")))});
            break;
        case Dropped::file: mime->setUrls({QUrl::fromLocalFile(harness.file(QStringLiteral("a.txt")))}); break;
        case Dropped::webUrl: mime->setUrls({QUrl(QStringLiteral("https://example.org/folder/"))}); break;
        // Adding to the folder's own name gives a neighbouring path, such as "dropped-gone/", that
        // this test does not create.
        case Dropped::missingFolder: mime->setUrls({QUrl::fromLocalFile(first + QStringLiteral("-gone/"))}); break;
        case Dropped::noUrls: mime->setText(QStringLiteral("just text")); break;
        }
        return mime;
    }

};

TEST_P(ContentViewDropTest, OnTheWindow)
{
    const DropCase& c = GetParam();
    if (c.duringScan) {
        state().startScan(QUrl::fromLocalFile(harness.folder(QStringLiteral("running"))));
        ASSERT_TRUE(processEventsUntil([&] { return harness.scanners.size() == 1; }));
    }
    // The count is 1 when a scan is already running and 0 otherwise, so the checks below compare
    // against it and not against a fixed number.
    const size_t before = harness.scanners.size();
    std::unique_ptr<QMimeData> mime(mimeFor(c.dropped));

    bool hover = false;
    EXPECT_EQ(dragAndDrop(&view, mime.get(), &hover), c.accepted);
    // Hovering depends on the data holding URLs, not on the drop being accepted: a folder dragged
    // in during a scan counts as hovering although its drop is refused.
    EXPECT_EQ(hover, c.dropped != Dropped::noUrls);
    EXPECT_FALSE(view.isDropTargeted());

    // The scan starts from the event loop, after the drop has returned.
    QCoreApplication::processEvents();
    // When no scan is expected there is no condition to wait for. These turns of the event loop
    // give an unwanted scan the time to appear before the count is checked.
    QCoreApplication::processEvents();
    if (c.startsScan) {
        ASSERT_TRUE(processEventsUntil([&] { return harness.scanners.size() == before + 1; }));
        ASSERT_TRUE(harness.scanners.back()->waitUntilScanning());
        // The path is read after waitUntilScanning(), so the scanner has already been given it.
        // For two folders this also proves that the first one was taken.
        EXPECT_EQ(harness.scanners.back()->scannedPath(), harness.folder(QStringLiteral("dropped")));
        EXPECT_EQ(state().currentView(), AppView::scanning);
    } else {
        EXPECT_EQ(harness.scanners.size(), before);
        // A refused drop must leave a running scan running, and an ignored one must not leave the
        // state scanning.
        EXPECT_EQ(state().isScanning(), c.duringScan);
    }
}

const DropCase kWindowDrops[] = {
    {"folderWithSlash", Dropped::folderWithSlash, false, true, true},
    {"folderWithoutSlash", Dropped::folderWithoutSlash, false, true, true},
    {"twoFoldersScanTheFirst", Dropped::twoFolders, false, true, true},
    {"fileIsAcceptedAndIgnored", Dropped::file, false, true, false},
    {"webUrlIsAcceptedAndIgnored", Dropped::webUrl, false, true, false},
    {"missingFolderIsAcceptedAndIgnored", Dropped::missingFolder, false, true, false},
    {"noUrlsIsNotTaken", Dropped::noUrls, false, false, false},
    {"folderDuringScanIsRefused", Dropped::folderWithoutSlash, true, false, false},
    {"fileDuringScanIsRefused", Dropped::file, true, false, false},
};

INSTANTIATE_TEST_SUITE_P(Drops, ContentViewDropTest, ::testing::ValuesIn(kWindowDrops),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentViewDropTest, AFolderWhoseNameIsNotTextIsScannedByItsOwnBytes)
{
    // The bytes 0xfe and 0x80 are not valid UTF-8 here, so the path is put together as bytes and
    // the folder is made with mkdir(). The whole test works on bytes for that reason.
    const QByteArray bytes = QFile::encodeName(harness.folder(QStringLiteral("parent"))) + "/top\xfe\x80";
    ASSERT_EQ(::mkdir(bytes.constData(), 0755), 0);
    // As a file manager puts it on the clipboard: the bytes percent-encoded.
    QMimeData mime;
    // Slashes are kept and the odd bytes become %FE and %80, so the URL ends in "/top%FE%80".
    // fromEncoded() takes the escapes as they are; building the URL from a decoded text could lose
    // the bytes.
    mime.setUrls({QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"))});
    EXPECT_TRUE(dragAndDrop(&view, &mime));
    ASSERT_TRUE(processEventsUntil([&] { return harness.scanners.size() == 1; }));
    ASSERT_TRUE(harness.scanners.back()->waitUntilScanning());
    // Encoding the scanned path again must give back exactly the bytes passed to mkdir(), which
    // shows that nothing was replaced on the way.
    EXPECT_EQ(FileNameCodec::encode(harness.scanners.back()->scannedPath()), bytes);
}

TEST_F(ContentViewDropTest, ADropAskedToMoveIsTakenAsACopy)
{
    // Shift proposes a move; the source must never be told its folder moved.
    std::unique_ptr<QMimeData> mime(mimeFor(Dropped::folderWithoutSlash));
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    const QPoint at = view.rect().center();
    QDragEnterEvent enter(at, actions, mime.get(), Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(&view, &enter);
    ASSERT_TRUE(enter.isAccepted());
    // Being accepted is not enough. The source reads the drop action to learn what became of its
    // data, and after a move it may delete the original.
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(at), actions, mime.get(), Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(&view, &drop);
    ASSERT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    ASSERT_TRUE(processEventsUntil([&] { return harness.scanners.size() == 1; }));
}

TEST_F(ContentViewDropTest, OverlayShowsWhileAFolderHoversEvenDuringAScan)
{
    state().startScan(QUrl::fromLocalFile(harness.folder(QStringLiteral("running"))));
    std::unique_ptr<QMimeData> mime(mimeFor(Dropped::folderWithoutSlash));
    // The events are sent one by one because the overlay has to be examined between the enter and
    // the leave.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(view.isDropTargeted());
    EXPECT_TRUE(view.dropOverlay()->isVisible());
    EXPECT_FALSE(view.dropOverlay()->showsNewScanNote());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_FALSE(view.isDropTargeted());
    EXPECT_FALSE(view.dropOverlay()->isVisible());
}

TEST_F(ContentViewDropTest, OverlayMentionsANewScanOnlyOverTheDashboard)
{
    state().setCurrentResult(resultAt(QStringLiteral("/data/a"), 1));
    state().setCurrentView(AppView::dashboard);
    std::unique_ptr<QMimeData> mime(mimeFor(Dropped::folderWithoutSlash));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(view.dropOverlay()->showsNewScanNote());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&view, &leave);

    state().setCurrentView(AppView::history);
    // The result is still set, and just the current view has changed. The missing note therefore
    // shows that the view decides, not the presence of a result.
    QCoreApplication::sendEvent(&view, &enter);
    EXPECT_FALSE(view.dropOverlay()->showsNewScanNote());
    QCoreApplication::sendEvent(&view, &leave);
}

TEST_F(ContentViewDropTest, TheLandingScreenTakesAFolderDuringAScanAndReplacesIt)
{
    state().startScan(QUrl::fromLocalFile(harness.folder(QStringLiteral("running"))));
    ASSERT_TRUE(processEventsUntil([&] { return harness.scanners.size() == 1; }));
    // "New Scan" during the scan shows the landing screen.
    QTest::mouseClick(view.sidebar()->rows().front(), Qt::LeftButton);
    auto* landing = qobject_cast<LandingView*>(view.detailView());
    ASSERT_TRUE(landing);
    ASSERT_TRUE(state().isScanning());

    std::unique_ptr<QMimeData> mime(mimeFor(Dropped::folderWithoutSlash));
    bool hover = false;
    // The drop goes to the landing screen itself and not to the window around it. The two follow
    // different rules: the screen replaces a running scan, the window refuses.
    EXPECT_TRUE(dragAndDrop(landing, mime.get(), &hover));
    ASSERT_TRUE(processEventsUntil([&] { return harness.scanners.size() == 2; }));
    // The replaced scanner stays in the list at index 0, so its cancellation can still be read
    // after the new one has been added.
    EXPECT_TRUE(harness.scanners[0]->wasCancelled());
    ASSERT_TRUE(harness.scanners[1]->waitUntilScanning());
    EXPECT_EQ(harness.scanners[1]->scannedPath(), harness.folder(QStringLiteral("dropped")));

    // The sidebar, the window's own target, still refuses during the scan.
    EXPECT_FALSE(dragAndDrop(&view, mime.get()));
}

// ---- folder picker ----

TEST_F(ContentViewTest, PickerOpensWhenAskedAndReportsBack)
{
    // The request is a flag in the state: setting it opens the picker, and the picker's answer
    // clears it again. If the flag stayed set after an answer, a later request would not be a
    // change.
    state().setShowFolderPicker(true);
    EXPECT_EQ(pickerLog->opened, 1);
    // Asking again while it is open opens no second picker.
    state().setShowFolderPicker(true);
    EXPECT_EQ(pickerLog->opened, 1);

    const QString folder = harness.folder(QStringLiteral("picked"));
    // Calling pending plays the user's answer. It holds two folders and no error, and the first
    // folder is the one that gets scanned.
    pickerLog->pending(FolderPicker::Outcome{{QUrl::fromLocalFile(folder), QUrl::fromLocalFile(folder + "2")}, {}});
    EXPECT_FALSE(state().showFolderPicker());
    // The scanning screen is expected at once, before the event loop has run and a scanner exists.
    EXPECT_EQ(state().currentView(), AppView::scanning);
    ASSERT_TRUE(processEventsUntil([&] { return harness.scanners.size() == 1; }));
    ASSERT_TRUE(harness.scanners[0]->waitUntilScanning());
    EXPECT_EQ(harness.scanners[0]->scannedPath(), folder);

    // A folder picked during a scan replaces it.
    state().setShowFolderPicker(true);
    EXPECT_EQ(pickerLog->opened, 2);
    pickerLog->pending(FolderPicker::Outcome{{QUrl::fromLocalFile(folder)}, {}});
    ASSERT_TRUE(processEventsUntil([&] { return harness.scanners.size() == 2; }));
    EXPECT_TRUE(harness.scanners[0]->wasCancelled());
}

TEST_F(ContentViewTest, PickerCancelledDoesNothing)
{
    state().setShowFolderPicker(true);
    // An outcome with neither folders nor an error stands for a cancelled picker. It must clear
    // the request without starting a scan or raising an alert.
    pickerLog->pending(FolderPicker::Outcome{});
    EXPECT_FALSE(state().showFolderPicker());
    EXPECT_EQ(state().currentView(), AppView::landing);
    EXPECT_FALSE(state().currentScanTask());
}

TEST_F(ContentViewTest, PickerFailureShowsTheScanFailedAlert)
{
    state().setShowFolderPicker(true);
    // No folder and an error stand for a picker that failed. The error reaches the state as a
    // failed scan, hence the "Scan failed: " in front of its text, although no scan task was
    // started.
    pickerLog->pending(FolderPicker::Outcome{{}, Error(QStringLiteral("The folder could not be opened"))});
    ASSERT_TRUE(state().error());
    EXPECT_EQ(state().error()->errorDescription(), QStringLiteral("Scan failed: The folder could not be opened"));
    EXPECT_FALSE(state().currentScanTask());
    ASSERT_TRUE(view.errorAlert().box());
    EXPECT_TRUE(view.errorAlert().box()->isVisible());
}

// ---- the error alert ----

TEST_F(ContentViewTest, AlertShowsThePendingErrorAndClearsItOnOk)
{
    EXPECT_FALSE(view.errorAlert().box());
    // The path contains markup on purpose. A message box left to detect the format itself could
    // take the tags for rich text and drop them from the path, so the text must come back
    // unchanged and the format must be plain.
    state().setError(AppError(AppError::Kind::scanFailed, QStringLiteral("Cannot access directory: /x/<b>y</b>")));
    QMessageBox* box = view.errorAlert().box();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Error"));
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->text(), QStringLiteral("Scan failed: Cannot access directory: /x/<b>y</b>"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->informativeText(),
              QStringLiteral("Try selecting a different folder or check if you have permission to access it."));
    // Qt keeps the suggestion in a label of its own, reached here by the object name Qt gives it.
    // Its format and alignment are separate from those of the main text and need their own checks.
    auto* info = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->textFormat(), Qt::PlainText);
    // The message stands centred over its suggestion.
    auto* message = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(info->alignment() & Qt::AlignHCenter);
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons().front()->text(), QStringLiteral("OK"));

    // A newer error replaces the text of the open alert.
    state().setError(AppError(AppError::Kind::saveFailed, QStringLiteral("disk full")));
    // The same box must be reused: a second one would stack over the first and leave the user two
    // alerts to close for one pending error.
    EXPECT_EQ(view.errorAlert().box(), box);
    EXPECT_EQ(box->text(), QStringLiteral("Failed to save: disk full"));
    EXPECT_EQ(box->informativeText(), QStringLiteral("Check if you have enough disk space and try again."));

    QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
    EXPECT_FALSE(state().error());
    EXPECT_FALSE(view.errorAlert().box());
    // Finishes the deletion of the closed box, so the alert found below can't be the old one
    // lingering.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // It comes back only with a new error.
    state().setError(AppError(AppError::Kind::loadFailed, QStringLiteral("again")));
    ASSERT_TRUE(view.errorAlert().box());
    EXPECT_TRUE(view.errorAlert().box()->isVisible());
}

TEST_F(ContentViewTest, ARevealOrOpenTheDesktopCannotCarryOutShowsTheAlertWithThePath)
{
    auto actions = std::make_unique<FakeFileActions>();
    actions->failing = true;
    view.setFileActions(std::move(actions));
    AnalysisResult r = resultAt(QStringLiteral("/data/x"), 10);
    FileInfo big;
    big.path = QStringLiteral("/data/x/big.iso");
    big.name = QStringLiteral("big.iso");
    big.size = 7;
    FileInfo odd;
    odd.path = FileNameCodec::decode(std::string("/data/x/bad\xff.dat"));
    odd.name = FileNameCodec::decode(std::string("bad\xff.dat"));
    odd.size = 3;
    // The larger file comes first, so big.iso is row 0 and the file with the undecodable name is
    // row 1. The row numbers below rely on that.
    r.largestFiles = {big, odd};
    state().setCurrentResult(r);
    state().setCurrentView(AppView::dashboard);
    auto* dashboard = qobject_cast<DashboardView*>(view.detailView());
    ASSERT_TRUE(dashboard);
    LargestFilesSection* section = dashboard->largestFiles();
    QTableView* table = section->table();
    // The rows reach the model some time after the result is set, and before that there is no
    // rectangle to click.
    ASSERT_TRUE(processEventsUntil([&] { return section->model().displayedCount() == 2; }));
    // Works out the point at the time of the call, in the coordinates of the viewport, which is
    // why the clicks go to the viewport and not to the table.
    const auto rowCentre = [&](int row) { return table->visualRect(section->model().index(row, 0)).center(); };
    // Closes the alert and checks that the error is gone with it. Each step then starts without an
    // alert, so the next one found must come from that step.
    const auto dismiss = [&] {
        ASSERT_TRUE(view.errorAlert().box());
        QTest::mouseClick(view.errorAlert().box()->buttons().front(), Qt::LeftButton);
        EXPECT_FALSE(state().error());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    // A double click reveals.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QMessageBox* box = view.errorAlert().box();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), QStringLiteral("Reveal in File Manager failed: no file manager could show /data/x/big.iso"));
    EXPECT_EQ(box->informativeText(),
              QStringLiteral("Check that the file still exists and that a file manager is installed."));
    dismiss();

    // The header's reveal of both rows, both failing: one alert names both.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(1));
    ASSERT_EQ(section->selection().size(), 2);
    // Counts the changes that leave an error set, so clearing one adds nothing. Looking at the box
    // alone would not do: a second error replaces the text of the open alert and would hide that
    // two were raised.
    int alerts = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&state(), &AppState::errorChanged, section, [&] { alerts += state().error() ? 1 : 0; });
    QTest::mouseClick(section->revealButton(), Qt::LeftButton);
    QObject::disconnect(counting);
    EXPECT_EQ(alerts, 1);
    ASSERT_TRUE(view.errorAlert().box());
    EXPECT_EQ(view.errorAlert().box()->text(),
              QStringLiteral("Reveal in File Manager failed: no file manager could show 2 files: /data/x/big.iso, "
                             "/data/x/bad\\xff.dat"));
    dismiss();
    // Without this both rows would stay selected when the menu opens for row 1, and its action
    // could concern both files.
    table->clearSelection();

    // The row's menu opens; a name that is not text is shown with its bytes escaped.
    emit table->customContextMenuRequested(rowCentre(1));
    ASSERT_TRUE(section->contextMenu());
    // The action is picked by its position, so its text is checked before it is triggered. A
    // changed menu order stops the test here instead of running another action.
    QAction* open = section->contextMenu()->actions().at(3);
    ASSERT_EQ(open->text(), QStringLiteral("Open"));
    open->trigger();
    // Triggering an action from code does not close the menu, so it is hidden before the alert is
    // clicked.
    section->contextMenu()->hide();
    ASSERT_TRUE(view.errorAlert().box());
    EXPECT_EQ(view.errorAlert().box()->text(), QStringLiteral("Open failed: no application could open /data/x/bad\\xff.dat"));
    EXPECT_EQ(view.errorAlert().box()->informativeText(),
              QStringLiteral("Check that the file still exists and that an application is set to open it."));
    dismiss();
}

TEST_F(ContentViewTest, AlertDismissedWithEscapeAlsoClearsTheError)
{
    state().setError(AppError(AppError::Kind::exportFailed, QStringLiteral("read-only")));
    QMessageBox* box = view.errorAlert().box();
    ASSERT_TRUE(box);
    // The box has a single button, which Qt also uses as the answer to Escape. Both ways of
    // closing must clear the error, or the state would keep one that nobody sees.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(state().error());
}

TEST_F(ContentViewTest, AlertShowsControlCharactersVisibly)
{
    state().setError(AppError(AppError::Kind::scanFailed, QStringLiteral("Cannot access directory: /a\nb")));
    ASSERT_TRUE(view.errorAlert().box());
    EXPECT_FALSE(view.errorAlert().box()->text().contains(QLatin1Char('\n')));
}

TEST_F(ContentViewTest, AnErrorPendingBeforeTheWindowOpensIsShownAtOnce)
{
    state().setError(AppError(AppError::Kind::loadFailed, QStringLiteral("Storage directory not accessible: x")));
    // A second window on the same state, built after the error was set. It gets no change signal
    // for that error and has to look for a pending one itself.
    ContentView second(state(), std::make_unique<FakeFolderPicker>(pickerLog));
    // It waits for its window: opened over a hidden one it could end up behind it.
    ASSERT_TRUE(second.errorAlert().box());
    EXPECT_FALSE(second.errorAlert().box()->isVisible());
    second.show();
    ASSERT_TRUE(second.errorAlert().box());
    EXPECT_TRUE(second.errorAlert().box()->isVisible());
    EXPECT_EQ(second.errorAlert().box()->text(),
              QStringLiteral("Failed to load: Storage directory not accessible: x"));
}

}  // namespace
