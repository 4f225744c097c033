/*
 * Checks that widgets already on show take new colours when the desktop palette switches, by
 * measuring the share of their pixels beyond a dark or light limit. One parameterised test takes
 * five states of the main view from light to dark and back, each brought up by its own function;
 * two more tests cover the scanning figures and the help window. The palette switch is created
 * before the widgets, so they are built under the palette it starts with.
 */
#include "support/PaletteSwitch.h"
#include "support/SampleResult.h"
#include "support/ShellHarness.h"

#include "app/ContentView.h"
#include "app/SidebarView.h"
#include "help/HelpWindow.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// The name becomes part of the test's name, so it must be unique and use only characters gtest
// accepts there. The function runs once the view is on show and changes only the state, which the
// view has to follow.
struct ScreenCase {
    const char* name;
    std::function<void(ShellHarness&)> show;
};

class LiveAppearanceTest : public ::testing::TestWithParam<ScreenCase>
{
};

// Each screen, built under the light desktop palette, turns dark as soon as
// the desktop does, and light again: no panel keeps the colours it was built
// with (a few light pixels are text and tints, not panels).
TEST_P(LiveAppearanceTest, TheScreenFollowsASwitchBetweenLightAndDark)
{
    ShellHarness harness;
    harness.addToHistory({resultAt(QStringLiteral("/data/a"), 10), resultAt(QStringLiteral("/data/b"), 20)});
    PaletteSwitch palette;
    ContentView view(harness.state(), std::make_unique<FakeFolderPicker>(std::make_shared<FakeFolderPicker::Log>()));
    view.resize(1200, 800);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    GetParam().show(harness);
    // Handling one event can post others, such as layout and paint requests, so a single round may
    // not finish the screen.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QWidget& screen = *view.detailView();
    // A screen that did not start light would make the later checks meaningless, so this one stops
    // the test. Fewer than one pixel in ten may be darker than 80.
    ASSERT_LT(PaletteSwitch::shareDarkerThan(screen, 80), 0.1);

    palette.toDark();
    EXPECT_LT(PaletteSwitch::shareLighterThan(screen, 170), 0.1);
    EXPECT_LT(PaletteSwitch::shareLighterThan(*view.sidebar(), 170), 0.1);

    palette.toLight();
    EXPECT_LT(PaletteSwitch::shareDarkerThan(screen, 80), 0.1);
}

ScanProgress someProgress()
{
    ScanProgress p;
    p.phase = ScanPhase::analyzing;
    // With the estimate below, about 65 percent of the files are done, and the start lies 90
    // seconds back, so both elapsed and remaining time have figures to work from.
    p.filesScanned = 1'307'600;
    p.foldersScanned = 81'000;
    p.bytesScanned = 52'000'000'000;
    p.estimatedTotalFiles = 2'000'000;
    p.startTime = QDateTime::currentDateTime().addSecs(-90);
    p.currentPath = QStringLiteral("/data/a/b/c.txt");
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LiveAppearanceTest,
    ::testing::Values(
        ScreenCase{"landing", [](ShellHarness& h) { h.state().setCurrentView(AppView::landing); }},
        ScreenCase{"scanningBeforeProgress",
                   [](ShellHarness& h) { h.state().startScan(QUrl::fromLocalFile(h.folder(QStringLiteral("s")))); }},
        ScreenCase{"scanning",
                   [](ShellHarness& h) {
                       // Counting first tells the new scanner from earlier ones: if the list held
                       // none, the wait ends at one.
                       const size_t before = h.scanners.size();
                       h.state().startScan(QUrl::fromLocalFile(h.folder(QStringLiteral("s"))));
                       // A failed ASSERT in here leaves only this function; the test that called
                       // it still runs on to its own checks.
                       ASSERT_TRUE(processEventsUntil([&] { return h.scanners.size() > before; }));
                       ASSERT_TRUE(h.scanners.back()->waitUntilScanning());
                       h.scanners.back()->publish(someProgress());
                       ASSERT_TRUE(processEventsUntil([&] { return h.state().scanProgress().has_value(); }));
                   }},
        ScreenCase{"dashboard",
                   [](ShellHarness& h) {
                       h.state().setCurrentResult(testsupport::sampleResult(20));
                       h.state().setCurrentView(AppView::dashboard);
                   }},
        ScreenCase{"history", [](ShellHarness& h) { h.state().setCurrentView(AppView::history); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The live figures of the scanning screen take the new text colour: light on
// dark after the switch, dark on light after the switch back.
TEST(LiveAppearance, TheScanningFiguresTakeTheNewTextColour)
{
    ShellHarness harness;
    PaletteSwitch palette;
    ContentView view(harness.state(), std::make_unique<FakeFolderPicker>(std::make_shared<FakeFolderPicker::Log>()));
    view.resize(1200, 800);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    harness.state().startScan(QUrl::fromLocalFile(harness.folder(QStringLiteral("s"))));
    ASSERT_TRUE(processEventsUntil([&] { return !harness.scanners.empty(); }));
    ASSERT_TRUE(harness.scanners.back()->waitUntilScanning());
    harness.scanners.back()->publish(someProgress());
    ASSERT_TRUE(processEventsUntil([&] { return harness.state().scanProgress().has_value(); }));
    const char* const parts[] = {"dataScannedText", "elapsedText", "remainingText", "filesCounter", "foldersCounter"};
    palette.toDark();
    for (const char* name : parts) {
        auto* part = view.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(part) << name;
        // Thin text covers few pixels of its widget, so any light pixel at all is enough here,
        // unlike the one-in-ten limit used for whole panels.
        EXPECT_GT(PaletteSwitch::shareLighterThan(*part, 170), 0.0) << name;
    }
    palette.toLight();
    // The lookup needs no null check, because the loop above has already asserted that each of
    // these names is found.
    for (const char* name : parts)
        EXPECT_GT(PaletteSwitch::shareDarkerThan(*view.findChild<QWidget*>(QString::fromLatin1(name)), 80), 0.0) << name;
}

TEST(LiveAppearance, TheHelpWindowFollowsASwitchBetweenLightAndDark)
{
    PaletteSwitch palette;
    HelpWindow help;
    help.resize(850, 650);
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    ASSERT_LT(PaletteSwitch::shareDarkerThan(help, 80), 0.1);
    palette.toDark();
    EXPECT_LT(PaletteSwitch::shareLighterThan(help, 170), 0.1);
    palette.toLight();
    EXPECT_LT(PaletteSwitch::shareDarkerThan(help, 80), 0.1);
}

}  // namespace
