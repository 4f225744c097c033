#include "ScanningScreenFixture.h"
#include "scanning/ActivityLogView.h"
#include "state/AppState.h"
#include "scanning/PhaseStepsIndicator.h"
#include "scanning/ScanCounterBox.h"
#include "scanning/ScanMetricCard.h"
#include "scanning/ScanProgressBar.h"
#include "scanning/ScanStatBox.h"
#include "scanning/ScannerAnimationView.h"
#include "scanning/ScanningBreadcrumb.h"
#include "scanning/ScanningPathLine.h"
#include "scanning/ScanningText.h"
#include "scanning/ScanningView.h"
#include "model/Formatting.h"
#include "services/PersistenceService.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QSignalBlocker>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <functional>

#include <gtest/gtest.h>

namespace {

const QString kDash = QStringLiteral("\u2014");

class ScanningViewTest : public ScanningScreenFixture<::testing::Test>
{
protected:
    void SetUp() override { openScreen(QSize(1200, 800), false); }

    // Publishes `p` and waits for the application state's copy of it.
    void feed(ScanProgress p)
    {
        p.startTime = kNow.addSecs(-42);
        scanner->publish(p);
        ASSERT_TRUE(processEventsUntil([&] {
            const auto& copy = state->scanProgress();
            return copy && copy->phase == p.phase && copy->filesScanned == p.filesScanned
                   && copy->foldersScanned == p.foldersScanned && copy->currentPath == p.currentPath
                   && copy->bytesScanned == p.bytesScanned && copy->estimatedTotalFiles == p.estimatedTotalFiles;
        }));
    }

    template <typename T>
    T* part(const char* name) const
    {
        T* w = view->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* name) const { return part<ScanningText>(name)->text(); }
    QString metric(const QString& title) const
    {
        for (ScanMetricCard* card : view->findChildren<ScanMetricCard*>())
            if (card->title() == title)
                return card->value();
        ADD_FAILURE() << qPrintable(title);
        return {};
    }
    QString statistic(const QString& label) const
    {
        for (ScanStatBox* box : view->findChildren<ScanStatBox*>())
            if (box->label() == label)
                return box->value();
        ADD_FAILURE() << qPrintable(label);
        return {};
    }
    bool shown(const char* name) const { return part<QWidget>(name)->isVisible(); }
};

ScanProgress progress(ScanPhase phase, qint64 files, qint64 folders, const QString& path, qint64 bytes = 0,
                      std::optional<qint64> estimate = std::nullopt)
{
    ScanProgress p;
    p.phase = phase;
    p.filesScanned = files;
    p.foldersScanned = folders;
    p.currentPath = path;
    p.bytesScanned = bytes;
    p.estimatedTotalFiles = estimate;
    return p;
}

}  // namespace

TEST_F(ScanningViewTest, FollowsTheProgressOfAScan)
{
    // Before the first progress: zeros, placeholders and the spinner.
    ASSERT_FALSE(state->scanProgress().has_value());
    EXPECT_EQ(part<ScanCounterBox>("filesCounter")->value(), 0);
    EXPECT_EQ(part<ScanCounterBox>("foldersCounter")->value(), 0);
    EXPECT_EQ(text("dataScannedText"), "0 bytes");
    EXPECT_EQ(text("elapsedText"), "0s");
    EXPECT_EQ(text("remainingText"), kDash);
    EXPECT_EQ(text("itemsPerSecondText"), "0/s");
    EXPECT_FALSE(shown("scannerProgressBar"));
    EXPECT_TRUE(shown("placeholderColumn"));
    EXPECT_FALSE(shown("liveSections"));
    EXPECT_TRUE(shown("headerSpinnerRow"));
    EXPECT_FALSE(shown("phaseSteps"));
    EXPECT_EQ(part<ScannerAnimationView>("")->title(), "Initializing...");
    view->tick();  // a tick without progress changes nothing
    EXPECT_EQ(view->viewState().filesPerSecond(), 0);

    // The scanner's first progress: live sections, phase strip, waiting for a path.
    feed(progress(ScanPhase::initializing, 0, 0, QString()));
    EXPECT_FALSE(shown("placeholderColumn"));
    EXPECT_TRUE(shown("liveSections"));
    EXPECT_FALSE(shown("headerSpinnerRow"));
    EXPECT_TRUE(shown("phaseSteps"));
    EXPECT_EQ(part<PhaseStepsIndicator>("phaseSteps")->phase(), ScanPhase::initializing);
    EXPECT_TRUE(shown("waitingBox"));
    EXPECT_FALSE(shown("fullPathLine"));
    EXPECT_EQ(part<ScannerAnimationView>("")->subtitle(), QStringLiteral("Preparing to scan directory"));
    EXPECT_EQ(part<ActivityLogView>("activityLog")->countText(), "0 entries");

    // Discovery: counts, location, a log entry, no estimate yet.
    const QString deep = QStringLiteral("/r/1/2/3/4/5/6/7/folder/");
    feed(progress(ScanPhase::scanning, 10, 4, deep));
    EXPECT_EQ(part<ScanCounterBox>("filesCounter")->value(), 10);
    EXPECT_EQ(part<ScanCounterBox>("foldersCounter")->value(), 4);
    EXPECT_EQ(text("elapsedText"), "42s");
    EXPECT_FALSE(shown("waitingBox"));
    EXPECT_EQ(part<ScanningBreadcrumb>("breadcrumb")->components(),
              (QStringList{"3", "4", "5", "6", "7", "folder"}));
    EXPECT_EQ(part<ScanningPathLine>("fullPathLine")->path(), deep);
    EXPECT_EQ(part<ScannerAnimationView>("")->pathLine(), QStringLiteral("folder"));
    const ActivityLogView* log = part<ActivityLogView>("activityLog");
    EXPECT_EQ(log->countText(), "1 entries");
    ASSERT_EQ(log->shownEntries().size(), 1u);
    EXPECT_EQ(log->shownEntries().front().name, "folder");
    EXPECT_TRUE(log->shownEntries().front().isFolder);
    EXPECT_EQ(log->shownEntries().front().timestamp, "14:30:15");
    EXPECT_EQ(text("remainingText"), kDash);
    EXPECT_EQ(statistic("Est. Remaining"), "Calculating...");
    EXPECT_FALSE(shown("scannerProgressBar"));
    EXPECT_FALSE(shown("statisticsProgressBar"));
    EXPECT_EQ(metric("Items/Folder"), "2.5");
    EXPECT_EQ(metric("Avg File Size"), formatByteCount(0));
    EXPECT_EQ(statistic("Total Items"), formatNumber(14));

    // The first tick shows the counts reached so far as rates.
    view->tick();
    EXPECT_EQ(text("itemsPerSecondText"), "10/s");
    EXPECT_EQ(metric("Scan Rate"), "10");
    EXPECT_EQ(text("throughputText"), "0 B");

    // Analysis starts: counts restart, the path is empty, both bars appear at 0.
    feed(progress(ScanPhase::analyzing, 0, 0, QString(), 0, 100));
    EXPECT_TRUE(shown("waitingBox"));
    EXPECT_TRUE(shown("scannerProgressBar"));
    EXPECT_TRUE(shown("statisticsProgressBar"));
    EXPECT_EQ(part<ScanProgressBar>("scannerProgressBar")->percentText(), "0%");
    EXPECT_EQ(metric("Avg File Size"), kDash);
    EXPECT_EQ(metric("Items/Folder"), kDash);
    view->tick();
    EXPECT_EQ(text("itemsPerSecondText"), "0/s");

    feed(progress(ScanPhase::analyzing, 29, 0, QStringLiteral("/r/a/photo.jpg"), 10'000, 100));
    EXPECT_EQ(part<ScanProgressBar>("scannerProgressBar")->percentText(), "28%");
    EXPECT_EQ(part<ScanProgressBar>("statisticsProgressBar")->percentText(), "28%");
    EXPECT_EQ(metric("Avg File Size"), formatByteCount(10'000 / 29));
    EXPECT_EQ(statistic("Data Scanned"), formatByteCount(10'000));
    EXPECT_EQ(log->countText(), "2 entries");
    EXPECT_FALSE(log->shownEntries().front().isFolder);
    view->tick();
    EXPECT_EQ(text("itemsPerSecondText"), "29/s");
    EXPECT_EQ(text("throughputText"), "9.8 KB");
    EXPECT_EQ(metric("Throughput"), "9.8 KB");

    // More entries than the estimate: both bars stay full.
    feed(progress(ScanPhase::finalizing, 90, 30, QStringLiteral("/r/a/photo.jpg"), 10'000, 100));
    EXPECT_EQ(part<ScanProgressBar>("scannerProgressBar")->percentText(), "100%");
    EXPECT_EQ(part<PhaseStepsIndicator>("phaseSteps")->phase(), ScanPhase::finalizing);
    EXPECT_EQ(log->countText(), "2 entries");  // the same path again adds nothing
}

// Counts the layout passes that one step asks for anywhere inside one
// widget: whatever was pending before is delivered first, uncounted; then
// the step runs with the screen's own signals held back, so that only what
// the step itself posts is delivered, and counted.
class LayoutRequests : public QObject
{
public:
    explicit LayoutRequests(QWidget& root) : m_root(root) {}

    int countOf(const std::function<void()>& step)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        m_count = 0;
        qApp->installEventFilter(this);
        step();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        qApp->removeEventFilter(this);
        return m_count;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w == &m_root || m_root.isAncestorOf(w))
                ++m_count;
        }
        return false;
    }

private:
    QWidget& m_root;
    int m_count = 0;
};

TEST_F(ScanningViewTest, LargeFiguresShowWhole)
{
    // A fast discovery gains millions of files between two ticks.
    feed(progress(ScanPhase::analyzing, 12'345'678, 123'456, QStringLiteral("/r/a"), 987'654'321'000, 20'000'000));
    view->tick();
    for (const char* name : {"itemsPerSecondText", "dataScannedText", "elapsedText", "throughputText", "remainingText"}) {
        const ScanningText* t = part<ScanningText>(name);
        EXPECT_EQ(t->displayedText(), t->text()) << name;
    }
    EXPECT_EQ(text("itemsPerSecondText"), "12345678/s");
}

// A new progress of the same shape (new counts, rates and sizes) changes
// no part's size: the screen draws it again and lays nothing out.
TEST_F(ScanningViewTest, ANewProgressOnlyRepaints)
{
    const QString path = QStringLiteral("/r/a/b.txt");
    feed(progress(ScanPhase::analyzing, 10, 2, path, 1'000, 500));
    feed(progress(ScanPhase::analyzing, 11, 2, path, 2'000, 500));
    view->tick();
    LayoutRequests requests(*view);
    // A layout asked for by a step that changes a part's size is counted:
    // the counter sees what it is meant to see.
    EXPECT_GT(requests.countOf([&] { part<QWidget>("scannerProgressBar")->setMinimumHeight(60); }), 0);
    part<QWidget>("scannerProgressBar")->setMinimumHeight(0);
    for (qint64 files = 20; files < 200; files += 60) {
        {
            // The screen takes the copy in the step below, not while the copy arrives.
            const QSignalBlocker held(state.get());
            feed(progress(ScanPhase::analyzing, files, 3, path, files * 1'000, 500));
        }
        EXPECT_EQ(requests.countOf([&] { view->tick(); }), 0) << files;
    }
    EXPECT_EQ(part<ScanCounterBox>("filesCounter")->value(), 140);
}

TEST_F(ScanningViewTest, CancelCallsCancelScanOnce)
{
    feed(progress(ScanPhase::scanning, 5, 1, QStringLiteral("/r/x")));
    QSignalSpy views(state.get(), &AppState::currentViewChanged);
    QSignalSpy scanning(state.get(), &AppState::isScanningChanged);
    auto* cancel = part<QAbstractButton>("cancelScanButton");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Cancel");
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(views.count(), 1);
    EXPECT_EQ(scanning.count(), 1);
    EXPECT_EQ(state->currentView(), AppView::landing);
    EXPECT_FALSE(state->isScanning());
    EXPECT_TRUE(scanner->wasCancelled());
}

TEST_F(ScanningViewTest, CancelStandsAboveTheFootOfTheScannerPanel)
{
    // The button, the stack's spacing of 20 and the empty 20 below it.
    auto* panel = part<QWidget>("scannerPanel");
    auto* cancel = part<QAbstractButton>("cancelScanButton");
    ASSERT_TRUE(panel && cancel);
    EXPECT_EQ(panel->width(), 380);
    const QRect button(cancel->mapTo(panel, QPoint(0, 0)), cancel->size());
    EXPECT_EQ(panel->height() - (button.bottom() + 1), 40);
}

TEST_F(ScanningViewTest, TimerRunsOnlyWhileShownAndStateStartsAfresh)
{
    EXPECT_TRUE(view->isTimerRunning());
    feed(progress(ScanPhase::scanning, 5, 1, QStringLiteral("/r/x")));
    feed(progress(ScanPhase::scanning, 6, 1, QStringLiteral("/r/y")));
    view->tick();
    EXPECT_EQ(view->viewState().activityLog().size(), 2u);
    EXPECT_EQ(view->viewState().filesPerSecond(), 6);
    view->hide();
    EXPECT_FALSE(view->isTimerRunning());
    view->show();
    EXPECT_TRUE(view->isTimerRunning());
    EXPECT_TRUE(view->viewState().activityLog().empty());
    EXPECT_EQ(view->viewState().filesPerSecond(), 0);
    EXPECT_EQ(part<ActivityLogView>("activityLog")->countText(), "0 entries");
}

TEST_F(ScanningViewTest, TimerKeepsTickingWhileTheWindowIsMinimised)
{
    feed(progress(ScanPhase::scanning, 5, 1, QStringLiteral("/r/x")));
    // What the window system sends when the window is minimised, then restored.
    QHideEvent hidden;
    QSpontaneKeyEvent::setSpontaneous(&hidden);
    qApp->notify(view.get(), &hidden);
    EXPECT_TRUE(view->isTimerRunning());
    QShowEvent restored;
    QSpontaneKeyEvent::setSpontaneous(&restored);
    qApp->notify(view.get(), &restored);
    EXPECT_TRUE(view->isTimerRunning());
    EXPECT_EQ(view->viewState().activityLog().size(), 1u);  // the screen's own state stays
}
