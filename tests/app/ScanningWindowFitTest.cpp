#include "LayoutCheck.h"
#include "support/ShellHarness.h"
#include "support/TestSupport.h"

#include "app/ContentView.h"
#include "app/CorvellianspurApp.h"
#include "app/MainWindow.h"
#include "model/Formatting.h"
#include "scanning/ActivityLogView.h"
#include "scanning/PhaseStepsIndicator.h"
#include "scanning/ScanCounterBox.h"
#include "scanning/ScanMetricCard.h"
#include "scanning/ScanStatBox.h"
#include "scanning/ScannerAnimationView.h"
#include "scanning/ScannerPanel.h"
#include "scanning/ScanningBreadcrumb.h"
#include "scanning/ScanningPathLine.h"
#include "scanning/ScanningText.h"
#include "scanning/ScanningView.h"

#include <QApplication>
#include <QLabel>
#include <QLayoutItem>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The scanning screen of the real main window, its scan on a scripted
// scanner, at exactly the size a step gives the whole window, menu bar
// included.
class ScanningWindow
{
public:
    ScanningWindow()
    {
        CorvellianspurApp::Options options;
        options.state = m_harness.takeState();
        options.picker = std::make_unique<FakeFolderPicker>(std::make_shared<FakeFolderPicker::Log>());
        m_app = std::make_unique<CorvellianspurApp>(std::move(options));
        m_app->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window()));
    }
    ~ScanningWindow()
    {
        if (state().isScanning())
            state().cancelScan();
    }

    MainWindow& window() { return m_app->mainWindow(); }
    AppState& state() { return m_app->appState(); }
    ScanningView* screen() { return qobject_cast<ScanningView*>(window().contentView()->detailView()); }

    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    void resize(const QSize& size)
    {
        window().resize(size);
        settle();
        ASSERT_EQ(window().size(), size);
    }

    void startScan()
    {
        state().startScan(QUrl::fromLocalFile(m_harness.folder(QStringLiteral("big"))));
        ASSERT_TRUE(processEventsUntil([&] { return !m_harness.scanners.empty() && m_harness.scanners.back()->scanCalled(); }));
        settle();
    }

    // Hands the scanner `p` and waits until the screen has drawn it.
    void publish(const ScanProgress& p)
    {
        m_harness.scanners.back()->publish(p);
        ASSERT_TRUE(processEventsUntil([&] {
            const auto& copy = state().scanProgress();
            return copy && copy->phase == p.phase && copy->filesScanned == p.filesScanned
                   && copy->foldersScanned == p.foldersScanned && copy->currentPath == p.currentPath
                   && copy->estimatedTotalFiles == p.estimatedTotalFiles;
        }));
        settle();
    }

private:
    ShellHarness m_harness;
    std::unique_ptr<CorvellianspurApp> m_app;
};

QString where(const QWidget* w)
{
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('#') + w->objectName();
}

bool shows(const QWidget* w, const QWidget* root) { return w->isVisibleTo(root) && w->width() > 0 && w->height() > 0; }

// Every shown widget inside `root` lies inside its parent, over no sibling,
// with the room it asks for and its texts whole; the content of a scroll
// area that scrolls downwards may run past the bottom of its viewport.
void expectWholeInside(const QWidget* root)
{
    EXPECT_EQ(LayoutCheck::faults(*root), QStringList());
}

// Whole, or shortened on purpose with an ellipsis.
bool wholeOrElided(const QString& shown, const QString& text)
{
    return shown == text || shown.contains(QChar(0x2026));
}

// What the user must see of the scanner panel: every part whole, inside the
// panel, the panel inside the window under the menu bar, the scanner's
// status lines inside the view that draws them.
void expectScannerPanelWhole(ScanningWindow& f)
{
    MainWindow& window = f.window();
    auto* panel = window.findChild<ScannerPanel*>(QStringLiteral("scannerPanel"));
    ASSERT_TRUE(panel);
    const QRect inWindow(panel->mapTo(&window, QPoint(0, 0)), panel->size());
    EXPECT_GE(inWindow.top(), window.menuBar()->geometry().bottom() + 1);
    EXPECT_LE(inWindow.bottom(), window.rect().bottom());
    // Nothing of the panel scrolls: every part lies inside it.
    expectWholeInside(panel);
    for (const QWidget* w : panel->findChildren<QWidget*>()) {
        if (!shows(w, panel))
            continue;
        const QRect r(w->mapTo(panel, QPoint(0, 0)), w->size());
        EXPECT_TRUE(panel->rect().contains(r)) << where(w).toStdString();
    }

    auto* scanner = panel->findChild<ScannerAnimationView*>();
    ASSERT_TRUE(scanner);
    const std::vector<QRect> lines = scanner->statusLineBoxes();
    const size_t expected = 1 + (scanner->subtitle() ? 1 : 0) + (scanner->pathLine() ? 1 : 0);
    EXPECT_EQ(lines.size(), expected);
    EXPECT_TRUE(scanner->rect().contains(scanner->ringRect()));
    for (const QRect& line : lines)
        EXPECT_TRUE(scanner->rect().contains(line)) << "status line at " << line.y() << "+" << line.height()
                                                    << " in a scanner " << scanner->height() << " high";

    auto* cancel = panel->findChild<QWidget*>(QStringLiteral("cancelScanButton"));
    ASSERT_TRUE(cancel && cancel->isVisibleTo(panel));
    EXPECT_GE(cancel->height(), cancel->sizeHint().height());

    // The figures are whole, not shortened.
    for (const ScanningText* text : panel->findChildren<ScanningText*>())
        EXPECT_EQ(text->displayedText(), text->text()) << where(text).toStdString();
    for (const ScanCounterBox* box : panel->findChildren<ScanCounterBox*>())
        EXPECT_EQ(box->displayedValueText(), formatNumber(box->value())) << where(box).toStdString();
}

// The details panel: its header bar whole, with the phase strip on one line
// or two; below it, the page that scrolls downwards, every part as wide as
// it needs and no wider than the page, each text whole or shortened with an
// ellipsis.
void expectDetailsPanelWhole(ScanningWindow& f)
{
    auto* details = f.window().findChild<QWidget*>(QStringLiteral("detailsPanel"));
    ASSERT_TRUE(details);
    auto* header = details->findChild<QWidget*>(QStringLiteral("detailsHeader"));
    ASSERT_TRUE(header);
    expectWholeInside(header);
    for (const QWidget* w : header->findChildren<QWidget*>()) {
        if (shows(w, header)) {
            EXPECT_TRUE(header->rect().contains(QRect(w->mapTo(header, QPoint(0, 0)), w->size()))) << where(w).toStdString();
        }
    }
    auto* steps = header->findChild<PhaseStepsIndicator*>();
    if (steps && steps->isVisibleTo(header)) {
        EXPECT_GE(steps->width(), steps->minimumSizeHint().width());
        EXPECT_GE(steps->height(), steps->heightForWidth(steps->width()));
    }

    QScrollArea* page = nullptr;
    for (QScrollArea* area : details->findChildren<QScrollArea*>())
        if (area->objectName() != QStringLiteral("breadcrumbScroll"))
            page = area;
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->horizontalScrollBar()->isVisible());
    EXPECT_LE(page->widget()->width(), page->viewport()->width());
    expectWholeInside(page->widget());

    for (const ScanStatBox* tile : details->findChildren<ScanStatBox*>()) {
        if (tile->isVisibleTo(details)) {
            EXPECT_EQ(tile->displayedValue(), tile->value()) << tile->label().toStdString();
        }
    }
    for (const ScanMetricCard* card : details->findChildren<ScanMetricCard*>()) {
        if (card->isVisibleTo(details)) {
            EXPECT_GE(card->width(), card->sizeHint().width()) << card->title().toStdString();
        }
    }
    if (auto* log = details->findChild<ActivityLogView*>(); log && log->isVisibleTo(details)) {
        EXPECT_TRUE(wholeOrElided(log->shownTitle(), QStringLiteral("Activity Log"))) << log->shownTitle().toStdString();
    }
    if (auto* line = details->findChild<ScanningPathLine*>(); line && line->isVisibleTo(details)) {
        EXPECT_TRUE(wholeOrElided(line->displayedText(), f.state().scanProgress()->currentPath));
    }
    auto* crumbs = details->findChild<ScanningBreadcrumb*>();
    auto* crumbArea = details->findChild<QScrollArea*>(QStringLiteral("breadcrumbScroll"));
    if (crumbs && crumbArea && crumbArea->isVisibleTo(details)) {
        // The row fits its area: whole components, a "…" for those left out,
        // or the last one shortened in the middle.
        EXPECT_LE(crumbs->rowWidth(), crumbArea->viewport()->width());
        const QStringList all = crumbs->components();
        for (const QString& item : crumbs->shownItems())
            EXPECT_TRUE(all.contains(item) || item.contains(QChar(0x2026))) << item.toStdString();
        ASSERT_FALSE(crumbs->shownItems().isEmpty());
        EXPECT_TRUE(wholeOrElided(crumbs->shownItems().back(), all.back()));
    }
}

void expectScreenWhole(ScanningWindow& f)
{
    ASSERT_TRUE(f.screen());
    expectScannerPanelWhole(f);
    expectDetailsPanelWhole(f);
}

// The figures of a large folder: six-digit counts, gigabytes, a 200-character
// path ending in a 60-character file name, times in minutes of three digits.
ScanProgress large(ScanPhase phase)
{
    ScanProgress p;
    p.phase = phase;
    p.startTime = QDateTime::currentDateTime().addSecs(-7000);
    if (phase == ScanPhase::initializing)
        return p;
    p.filesScanned = 139'793;
    p.foldersScanned = 17'180;
    const QString name = QString(56, QLatin1Char('n')) + QStringLiteral(".txt");
    QString folders = QStringLiteral("/home/ada/Projects");
    while (folders.size() < 200 - 1 - name.size())
        folders += QStringLiteral("/subfolder");
    p.currentPath = folders.left(200 - 1 - name.size()) + QLatin1Char('/') + name;
    if (phase != ScanPhase::scanning) {
        p.bytesScanned = 9'300'000'000;
        // A fifth of the way after 7000 s: "466m 40s remaining".
        p.estimatedTotalFiles = (p.filesScanned + p.foldersScanned) * 5;
    }
    return p;
}

ScanProgress complete(ScanPhase phase)
{
    ScanProgress p = large(phase);
    p.estimatedTotalFiles = p.filesScanned + p.foldersScanned;  // 100 %
    return p;
}

using Step = std::function<void(ScanningWindow&)>;

Step resizeTo(QSize size) { return [size](ScanningWindow& f) { f.resize(size); }; }
Step publish(ScanProgress p) { return [p](ScanningWindow& f) { f.publish(p); }; }

// Rates in the thousands per second and a full activity log.
Step busy()
{
    return [](ScanningWindow& f) {
        ScanningViewState& s = f.screen()->viewState();
        ScanProgress before = *f.state().scanProgress();
        before.filesScanned = 0;
        before.bytesScanned = 0;
        s.updateSpeed(before);
        ScanProgress after = before;
        after.filesScanned = 4'321;
        after.bytesScanned = 3'000'000'000;
        s.updateSpeed(after);
        for (int i = 0; i < ScanningViewState::kMaxLogEntries; ++i)
            s.addActivityEntry(QStringLiteral("/data/") + QString(60, QLatin1Char('a' + i % 26)));
        f.screen()->tick();
        ScanningWindow::settle();
    };
}

const QSize kMinimum = MainWindow::kMinimumSize;
const QSize kLarge(1500, 950);

struct Sequence {
    const char* name;
    std::vector<std::pair<const char*, Step>> steps;
};

std::vector<std::pair<const char*, Step>> everyPhase()
{
    return {
        {"initializing", publish(large(ScanPhase::initializing))},
        {"discovering", publish(large(ScanPhase::scanning))},
        {"discovering, busy", busy()},
        {"analyzing", publish(large(ScanPhase::analyzing))},
        {"analyzing at 100 %", publish(complete(ScanPhase::analyzing))},
        {"categorizing", publish(complete(ScanPhase::categorizing))},
        {"finalizing", publish(complete(ScanPhase::finalizing))},
        {"complete", publish(complete(ScanPhase::complete))},
    };
}

std::vector<Sequence> sequences()
{
    std::vector<Sequence> all;
    // At the minimum from the start, through every phase.
    all.push_back({"phasesAtTheMinimum", everyPhase()});
    // Shown large, each phase entered there and then the window made as
    // small as it goes, and large again.
    Sequence resized{"resizedDuringTheScan", {}};
    for (auto& [name, step] : everyPhase()) {
        resized.steps.push_back({"large", resizeTo(kLarge)});
        resized.steps.push_back({name, step});
        resized.steps.push_back({"down to the minimum", resizeTo(kMinimum)});
    }
    all.push_back(resized);
    // Each phase entered at the minimum after the screen was shown large.
    Sequence shrunkFirst{"shrunkBeforeTheFirstProgress", {{"large", resizeTo(kLarge)}, {"minimum", resizeTo(kMinimum)}}};
    for (auto& step : everyPhase())
        shrunkFirst.steps.push_back(step);
    all.push_back(shrunkFirst);
    return all;
}

struct FitCase {
    const char* name;
    qreal fontScale;  // the application font, as a share of the desktop's
};

class ScanningWindowFitTest : public ::testing::TestWithParam<FitCase>
{
protected:
    void SetUp() override
    {
        m_saved = QApplication::font();
        QFont f = m_saved;
        f.setPointSizeF(m_saved.pointSizeF() * GetParam().fontScale);
        QApplication::setFont(f);
    }
    void TearDown() override { QApplication::setFont(m_saved); }

private:
    QFont m_saved;
};

// At the window's least size, menu bar included, every text of the scanning
// screen is whole (or shortened with an ellipsis where that is its way) in
// every phase, whether the phase came at that size, the window was made
// small during it, or the window was shrunk before the scan's first progress.
TEST_P(ScanningWindowFitTest, EveryTextIsWholeAtTheMinimumInEveryPhase)
{
    for (const Sequence& sequence : sequences()) {
        SCOPED_TRACE(sequence.name);
        ScanningWindow f;
        f.resize(kMinimum);
        f.startScan();
        {
            SCOPED_TRACE("no progress");
            expectScreenWhole(f);
        }
        for (const auto& [name, step] : sequence.steps) {
            SCOPED_TRACE(name);
            step(f);
            if (HasFatalFailure())
                return;
            expectScreenWhole(f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, ScanningWindowFitTest,
                         ::testing::Values(FitCase{"desktopFont", 1.0}, FitCase{"largerFont", 1.15}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where there is room the scanner panel keeps its full spacing and ring; it
// closes up only as far as the window's height needs, and opens up again
// when the window grows.
TEST(ScanningWindowSpacing, FullWhereThereIsRoomAndClosedUpOnlyAsFarAsNeeded)
{
    ScanningWindow f;
    f.resize(kLarge);
    f.startScan();
    auto* panel = f.window().findChild<ScannerPanel*>(QStringLiteral("scannerPanel"));
    ASSERT_TRUE(panel);
    for (auto& [name, step] : everyPhase()) {
        SCOPED_TRACE(name);
        step(f);
        EXPECT_EQ(panel->spacing(), ScannerPanel::kFull);
        f.resize(kMinimum);
        const ScannerPanel::Spacing small = panel->spacing();
        // At the minimum, the ring keeps its size: the gaps are enough.
        EXPECT_EQ(small.animation.ring, ScannerAnimationView::kRing);
        EXPECT_LE(small.column, ScannerPanel::kFull.column);
        EXPECT_EQ(small, ScannerPanel::spacingFor(panel->height(), panel->parts()));
        f.resize(kLarge);
        EXPECT_EQ(panel->spacing(), ScannerPanel::kFull);
    }
}

// A larger font on the desktop while the screen is shown: the menu bar grows
// and the scanner panel, now shorter, still holds all of itself.
TEST(ScanningWindowFont, ALargerMenuBarLeavesThePanelWhole)
{
    const QFont saved = QApplication::font();
    ScanningWindow f;
    f.resize(kMinimum);
    f.startScan();
    f.publish(large(ScanPhase::analyzing));
    const int before = f.window().menuBar()->height();
    QFont bigger = saved;
    bigger.setPointSizeF(saved.pointSizeF() * 1.5);
    QApplication::setFont(bigger);
    ScanningWindow::settle();
    EXPECT_GT(f.window().menuBar()->height(), before);
    expectScannerPanelWhole(f);
    QApplication::setFont(saved);
    ScanningWindow::settle();
    expectScannerPanelWhole(f);
}

}  // namespace
