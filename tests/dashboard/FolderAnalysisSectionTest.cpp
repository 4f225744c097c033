#include "dashboard/FolderAnalysisSection.h"

#include "dashboard/BreadcrumbNavigationView.h"
#include "dashboard/CardHeader.h"
#include "dashboard/FolderBarChartView.h"
#include "dashboard/FolderDetailsBar.h"
#include "dashboard/FolderTreeMapView.h"
#include "dashboard/LabelRow.h"
#include "dashboard/NestedTreemapView.h"
#include "model/Formatting.h"
#include "services/FolderTreeService.h"
#include "support/PaletteSwitch.h"
#include "support/TextFit.h"
#include "ui/CardFrame.h"
#include "ui/ElidingLabel.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>

#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using Presentation = FolderAnalysisRules::Presentation;

// The default root does not exist, so a build started on it has no real folders to read. Two calls
// give equal fields but different ids, and the section therefore treats them as different results.
AnalysisResult result(const QString& root = QStringLiteral("/nonexistent/corvellian-test-root"))
{
    AnalysisResult r;
    r.rootPath = root;
    r.rootName = QStringLiteral("root");
    r.folderCount = 1234;
    r.totalSize = 1000;
    return r;
}

FolderInfo tree()
{
    FolderInfo root;
    root.path = QStringLiteral("/r");
    root.name = QStringLiteral("r");
    root.totalSize = 1000;
    for (int i = 0; i < 3; ++i) {
        FolderInfo child;
        child.path = QStringLiteral("/r/c%1").arg(i);
        child.name = QStringLiteral("c%1").arg(i);
        // Sizes 300, 250 and 200: all different and falling, so the chart's order by size is also
        // the order of creation. They add up to 750 of the root's 1000, as the root's size is set
        // on its own.
        child.totalSize = 300 - i * 50;
        child.depth = 1;
        root.childFolders.push_back(child);
    }
    return root;
}

TEST(FolderAnalysisSection, StartsWithThePrompt)
{
    // The service is declared before the section here and in the tests below, so it is destroyed
    // after it. The section still cancels a running build through the service while it is being
    // destroyed.
    FolderTreeService service;
    FolderAnalysisSection section(result(), service, {});
    section.show();
    EXPECT_EQ(section.presentation(), Presentation::prompt);
    EXPECT_FALSE(section.promptPanel()->isHidden());
    EXPECT_FALSE(section.isLoading());
    EXPECT_EQ(section.promptCountText(), formatNumber(1234) + QStringLiteral(" folders to analyze"));
    EXPECT_FALSE(section.isErrorShown());
    // Only a double click drills down, and the prompt says so.
    bool hint = false;
    // The hint is one of several label rows in the panel, so it is looked for by its text and not
    // by its position.
    for (const LabelRow* row : section.promptPanel()->findChildren<LabelRow*>())
        hint = hint || row->text() == QStringLiteral("Double-click folders to drill down");
    EXPECT_TRUE(hint);
}

// The build button is filled with the orange of the appearance in force, its
// symbol and text in white, again after a live switch to dark.
TEST(FolderAnalysisSection, TheBuildButtonIsOrangeInEitherAppearance)
{
    PaletteSwitch appearance;
    FolderTreeService service;
    FolderAnalysisSection section(result(), service, {});
    section.resize(900, section.sizeHint().height());
    section.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&section));
    QPushButton* button = section.buildButton();
    const auto fillAndWhite = [&] {
        // Reads the fill from one pixel near the left edge at half height, before the symbol
        // begins. White is searched for in the left fifth only, so that white text further right
        // cannot stand in for a missing white symbol. A lightness above 240 is enough, since
        // smoothed edges are not pure white.
        const QImage image = button->grab().toImage();
        bool white = false;
        for (int y = 0; y < image.height() && !white; ++y)
            for (int x = 0; x < image.width() / 5 && !white; ++x)  // the symbol stands first
                white = image.pixelColor(x, y).lightness() > 240;
        return std::pair(image.pixelColor(4, image.height() / 2).rgb(), white);
    };
    const QRgb lightOrange = Theme::color(QStringLiteral("orange")).rgb();
    EXPECT_EQ(fillAndWhite(), std::pair(lightOrange, true));
    appearance.toDark();
    const QRgb darkOrange = Theme::color(QStringLiteral("orange")).rgb();
    // If both appearances had the same orange, the last comparison would pass even for a button
    // that was never repainted.
    ASSERT_NE(darkOrange, lightOrange);
    EXPECT_EQ(fillAndWhite(), std::pair(darkOrange, true));
}

TEST(FolderAnalysisSection, BuildShowsTheProgressPanelAndCancelReturnsToThePromptAtOnce)
{
    FolderTreeService service;
    FolderAnalysisSection section(result(), service, {});
    section.show();
    QTest::mouseClick(section.buildButton(), Qt::LeftButton);
    // The loading state is set within the click, with no wait for the service to report anything.
    EXPECT_TRUE(section.isLoading());
    EXPECT_EQ(section.presentation(), Presentation::progress);
    EXPECT_FALSE(section.progressPanel()->isHidden());
    EXPECT_TRUE(section.promptPanel()->isHidden());

    QTest::mouseClick(section.cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(service.isCancelled());
    // Cancelling does not wait for the worker to stop; the section leaves its loading state at
    // once.
    EXPECT_FALSE(section.isLoading());
    EXPECT_EQ(section.presentation(), Presentation::prompt);
    EXPECT_FALSE(section.isErrorShown());
}

TEST(FolderAnalysisSection, ATreeReplacesPromptAndProgress)
{
    FolderTreeService service;
    FolderAnalysisSection section(result(), service, {});
    section.show();
    section.buildTreemap();
    // Set while the build started above is still loading, so both conditions for a presentation
    // hold together.
    section.setFolderTree(std::make_shared<const FolderInfo>(tree()));
    EXPECT_EQ(section.presentation(), Presentation::tree);  // a tree wins over a running build
    EXPECT_FALSE(section.treeContent()->isHidden());
    auto* chart = section.treeContent()->findChild<FolderBarChartView*>();
    auto* treemap = section.treeContent()->findChild<FolderTreeMapView*>();
    ASSERT_TRUE(chart);
    ASSERT_TRUE(treemap);
    ASSERT_EQ(chart->folders().size(), 3u);  // the root is left out
    EXPECT_EQ(chart->folderCount(), 3);
    EXPECT_EQ(chart->folders()[0].path, QStringLiteral("/r/c0"));
    // The least room each card is given, or asks for itself.
    EXPECT_GE(chart->minimumWidth(), 400);
    // A card can secure its room through a fixed minimum or through its own size hint, so the
    // larger of the two counts.
    EXPECT_GE(std::max(treemap->minimumWidth(), treemap->minimumSizeHint().width()), 400);
    EXPECT_GE(std::max(treemap->minimumHeight(), treemap->minimumSizeHint().height()), 400);
    EXPECT_EQ(treemap->rootFolder().path, QStringLiteral("/r"));

    // Taking the tree away uncovers the build, which was never ended or cancelled: the section
    // goes back to progress and not to the prompt.
    section.setFolderTree(nullptr);
    EXPECT_EQ(section.presentation(), Presentation::progress);
}

TEST(FolderAnalysisSection, TheChartGetsTheLargestFoldersOfTheWholeTree)
{
    // Twenty small folders inside the first child, then two large ones at the top.
    FolderInfo root = tree();
    // In tree order these twenty come right after c0 and before c1 and c2. A list cut at 15
    // without sorting would hold c0 and fourteen of them, and would miss both large folders.
    for (int i = 0; i < 20; ++i) {
        FolderInfo small;
        small.path = QStringLiteral("/r/c0/s%1").arg(i);
        small.name = QStringLiteral("s%1").arg(i);
        small.totalSize = 1;
        root.childFolders[0].childFolders.push_back(small);
    }
    FolderTreeService service;
    FolderAnalysisSection section(result(), service, {});
    section.setFolderTree(std::make_shared<const FolderInfo>(root));
    auto* chart = section.treeContent()->findChild<FolderBarChartView*>();
    ASSERT_TRUE(chart);
    // Three folders at the top and twenty inside the first: the count covers the whole tree, not
    // just the 15 handed over.
    EXPECT_EQ(chart->folderCount(), 23);
    ASSERT_EQ(chart->folders().size(), 15u);  // only the first 15 are handed over
    EXPECT_EQ(chart->folders()[0].path, QStringLiteral("/r/c0"));
    EXPECT_EQ(chart->folders()[1].path, QStringLiteral("/r/c1"));
    EXPECT_EQ(chart->folders()[2].path, QStringLiteral("/r/c2"));
    // All the small folders have size 1, so they keep their tree order after the three large ones,
    // starting with s0.
    EXPECT_EQ(chart->folders()[3].path, QStringLiteral("/r/c0/s0"));
}

TEST(FolderAnalysisSection, ATreeOfTheRootAloneGivesTheChartsEmptyState)
{
    FolderTreeService service;
    FolderAnalysisSection section(result(), service, {});
    FolderInfo root = tree();
    root.childFolders.clear();
    section.setFolderTree(std::make_shared<const FolderInfo>(root));
    auto* chart = section.treeContent()->findChild<FolderBarChartView*>();
    ASSERT_TRUE(chart);
    // The root itself is no chart entry, so a tree without subfolders leaves the chart nothing to
    // draw.
    EXPECT_TRUE(chart->isEmptyState());
}

TEST(FolderAnalysisSection, AnotherResultCancelsTheBuildAndResetsTheSection)
{
    FolderTreeService service;
    FolderAnalysisSection section(result(), service, {});
    section.buildTreemap();
    ASSERT_TRUE(section.isLoading());

    // The copy keeps the id and the root path, the two things by which the section recognises its
    // result. A change in the figures alone must not disturb a running build.
    AnalysisResult same = section.result();
    same.folderCount = 99;  // the same result, refreshed
    section.setResult(same);
    EXPECT_TRUE(section.isLoading());
    EXPECT_FALSE(service.isCancelled());

    // The fields equal those of the first result, but the new id alone makes it another one.
    section.setResult(result());  // a new id
    EXPECT_TRUE(service.isCancelled());
    EXPECT_FALSE(section.isLoading());
    EXPECT_EQ(section.presentation(), Presentation::prompt);
}

TEST(FolderAnalysisSection, DestroyingTheSectionDuringABuildCancelsIt)
{
    FolderTreeService service;
    // The empty callback is written with its type because make_unique cannot deduce an argument
    // from bare braces.
    auto section = std::make_unique<FolderAnalysisSection>(result(), service, FolderAnalysisSection::TreeLoaded{});
    section->buildTreemap();
    section.reset();
    EXPECT_TRUE(service.isCancelled());
}

// Stands for a build that succeeded. The generation decides whether the section accepts it, so a
// test can present it as coming from the current build or from an old one.
FolderTreeService::Outcome treeOutcome(quint64 generation)
{
    FolderTreeService::Outcome o;
    o.generation = generation;
    o.tree = tree();
    return o;
}

// Stands for a build that ended without a tree. A cancellation arrives in this form too, told
// apart from a failure only by the kind of its error.
FolderTreeService::Outcome errorOutcome(quint64 generation, const FolderTreeError& error)
{
    FolderTreeService::Outcome o;
    o.generation = generation;
    o.error = error;
    return o;
}

TEST(FolderAnalysisSection, ASuccessfulBuildHandsTheTreeOverAndKeepsNone)
{
    FolderTreeService service;
    int delivered = 0;
    FolderAnalysisSection section(result(), service, [&](FolderInfo t) {
        ++delivered;
        EXPECT_EQ(t.path, QStringLiteral("/r"));
    });
    section.buildTreemap();
    // The outcome is passed in directly, so the test depends neither on the real build of the
    // missing folder nor on when that build ends.
    section.handleBuildOutcome(treeOutcome(section.buildGeneration()));
    EXPECT_EQ(delivered, 1);
    EXPECT_FALSE(section.isLoading());
    // The section shows a tree only once the dashboard hands it back.
    EXPECT_EQ(section.presentation(), Presentation::prompt);
}

TEST(FolderAnalysisSection, AFailedBuildShowsTheErrorUnderThePromptAndACancellationShowsNothing)
{
    FolderTreeService service;
    FolderAnalysisSection section(result(), service, {});
    section.show();
    section.buildTreemap();
    // The build error reaches the user as an AppError of the kind loadFailed, which puts "Failed
    // to load: " before the error's own message.
    section.handleBuildOutcome(errorOutcome(section.buildGeneration(), FolderTreeError::accessDenied("/x")));
    EXPECT_FALSE(section.isLoading());
    EXPECT_EQ(section.presentation(), Presentation::prompt);
    ASSERT_TRUE(section.loadError());
    EXPECT_EQ(section.loadError()->kind(), AppError::Kind::loadFailed);
    EXPECT_TRUE(section.isErrorShown());
    EXPECT_EQ(section.errorText(), QStringLiteral("Failed to load: Cannot access: /x"));

    // A new build clears the error; its cancellation leaves none behind.
    section.buildTreemap();
    EXPECT_FALSE(section.loadError());
    EXPECT_FALSE(section.isErrorShown());
    // A cancellation ends the loading like any other outcome of the current build, but it is not
    // treated as a failure, so no error is kept.
    section.handleBuildOutcome(errorOutcome(section.buildGeneration(), FolderTreeError::cancelled()));
    EXPECT_FALSE(section.isLoading());
    EXPECT_FALSE(section.loadError());
    EXPECT_FALSE(section.isErrorShown());
}

TEST(FolderAnalysisSection, TheEndOfACancelledBuildNeverClearsANewBuild)
{
    FolderTreeService service;
    int delivered = 0;
    FolderAnalysisSection section(result(), service, [&](FolderInfo) { ++delivered; });
    section.buildTreemap();
    // The generation is read while this build is the current one, because starting the next build
    // replaces it.
    const quint64 first = section.buildGeneration();
    section.cancelBuild();
    section.buildTreemap();
    const quint64 second = section.buildGeneration();
    ASSERT_NE(first, second);

    // The outcome carries the first generation while the second build is current, so it is
    // ignored. Without this check it would end the loading state of a build that is still running.
    section.handleBuildOutcome(errorOutcome(first, FolderTreeError::cancelled()));
    EXPECT_TRUE(section.isLoading());
    EXPECT_EQ(section.presentation(), Presentation::progress);
    section.handleBuildOutcome(treeOutcome(first));  // a late success of the old build
    EXPECT_EQ(delivered, 0);
    EXPECT_TRUE(section.isLoading());

    section.handleBuildOutcome(treeOutcome(second));
    EXPECT_EQ(delivered, 1);
    EXPECT_FALSE(section.isLoading());
    // The first delivery ended the build, so the same generation is no longer awaited and the tree
    // is not handed over twice.
    section.handleBuildOutcome(treeOutcome(second));  // delivered once only
    EXPECT_EQ(delivered, 1);
}

TEST(FolderAnalysisSection, ACancelledBuildDeliversNothingEvenIfItFinished)
{
    FolderTreeService service;
    int delivered = 0;
    FolderAnalysisSection section(result(), service, [&](FolderInfo) { ++delivered; });
    section.buildTreemap();
    const quint64 generation = section.buildGeneration();
    section.cancelBuild();
    // No newer build has started here, so the cancellation alone must be enough to refuse this
    // tree. This is the case of a worker that finishes just as the user cancels.
    section.handleBuildOutcome(treeOutcome(generation));
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(section.presentation(), Presentation::prompt);
}

TEST(FolderAnalysisSection, ATreeBuiltForAnotherResultIsDropped)
{
    FolderTreeService service;
    int delivered = 0;
    FolderAnalysisSection section(result(), service, [&](FolderInfo) { ++delivered; });

    // Another id: the build is cancelled and forgotten.
    section.buildTreemap();
    quint64 generation = section.buildGeneration();
    // Same root path, other id. The outcome below still carries the generation read before the
    // change, and it must not reach the callback as a tree of the new result.
    section.setResult(result());
    section.handleBuildOutcome(treeOutcome(generation));
    EXPECT_EQ(delivered, 0);
    EXPECT_FALSE(section.isLoading());

    // The same id with another root is another result too: its build is cancelled.
    section.buildTreemap();
    generation = section.buildGeneration();
    // The copy keeps the id, so only the root path differs. A tree of the old root would not fit
    // the new one, and the id alone is therefore not enough to keep the build.
    AnalysisResult moved = section.result();
    moved.rootPath = QStringLiteral("/elsewhere");
    section.setResult(moved);
    EXPECT_FALSE(section.isLoading());
    section.handleBuildOutcome(treeOutcome(generation));
    EXPECT_EQ(delivered, 0);
    EXPECT_FALSE(section.isLoading());
    EXPECT_EQ(section.presentation(), Presentation::prompt);
}

// Builds on `service` wait at their start until the section cancels them on the way out.
void holdBuilds(FolderTreeService& service)
{
    service.setStageHook([](FolderTreeProgress::Phase, const std::atomic<bool>& cancelled) {
        while (!cancelled.load())
            QThread::msleep(1);
    });
}

// A section in a column of its own with a held build: the progress panel on show.
struct HeldPanel {
    FolderTreeService service;
    QWidget column;
    FolderAnalysisSection section{result(), service, {}, &column};
    HeldPanel()
    {
        holdBuilds(service);
        section.buildTreemap();
    }
};

TEST(FolderAnalysisSection, BeforeTheFirstProgressThePanelShowsAPaddedSpinner)
{
    FolderTreeService service;
    FolderAnalysisSection section(result(), service, {});
    section.resize(800, 400);
    section.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&section));
    holdBuilds(service);
    section.buildTreemap();
    section.showProgress(std::nullopt, QDateTime::currentDateTimeUtc());
    QCoreApplication::processEvents();
    QWidget* spinner = section.waitingSpinner();
    ASSERT_TRUE(spinner->isVisibleTo(&section));
    EXPECT_FALSE(section.isProgressBarShown());
    // The default padding (16) lies around the spinner, past the panel's spacing of 20 below its header.
    QWidget* panel = section.progressPanel();
    const CardHeader* header = panel->findChild<CardHeader*>();
    ASSERT_NE(header, nullptr);
    EXPECT_GE(spinner->mapTo(panel, QPoint(0, 0)).y() - header->geometry().bottom() - 1, 20 + 16);
}

TEST(FolderAnalysisSection, ProgressPanelFollowsThePhases)
{
    FolderTreeService service;
    FolderAnalysisSection section(result(), service, {});
    section.show();
    section.buildTreemap();
    // The start is stored in the progress and each call gets a time counted from it, so the
    // elapsed texts do not depend on how fast the test runs.
    const QDateTime start = QDateTime::currentDateTimeUtc();

    FolderTreeProgress scanning;
    scanning.phase = FolderTreeProgress::Phase::enumerating;
    scanning.processedItems = 1234;
    scanning.currentFolder = QStringLiteral("1,234 items (56 folders)");
    scanning.startTime = start;
    section.showProgress(scanning, start.addMSecs(1500));
    // While enumerating, the total is not known and there is nothing to measure the 1234 items
    // against, so the bar stays hidden.
    EXPECT_FALSE(section.isProgressBarShown());
    QStringList texts = section.progressTexts();
    EXPECT_EQ(texts[1], QString());  // no percentage while enumerating
    EXPECT_EQ(texts[2], QStringLiteral("1.5s elapsed"));
    EXPECT_EQ(texts[4], QStringLiteral("1,234 items (56 folders)"));

    // Copied from the scanning progress to keep its start time: the elapsed time runs on across
    // the phases.
    FolderTreeProgress building = scanning;
    building.phase = FolderTreeProgress::Phase::building;
    building.totalItems = 3;
    building.processedItems = 1;
    building.currentFolder = QStringLiteral("src");
    section.showProgress(building, start.addMSecs(2000));
    EXPECT_TRUE(section.isProgressBarShown());
    // The bar uses the exact fraction of 1 in 3, while the text beside it is cut to whole
    // percents, 33%.
    EXPECT_DOUBLE_EQ(section.progressBarFraction(), 1.0 / 3);
    texts = section.progressTexts();
    EXPECT_EQ(texts[1], QStringLiteral("33%"));
    EXPECT_EQ(texts[4], QStringLiteral("src"));

    // A total of 0 while building keeps the bar in place but empty, and only the percentage
    // disappears.
    building.totalItems = 0;
    section.showProgress(building, start);
    EXPECT_TRUE(section.isProgressBarShown());
    EXPECT_DOUBLE_EQ(section.progressBarFraction(), 0);
    EXPECT_EQ(section.progressTexts()[1], QString());
}

// The widths the section is given on the dashboard: from the least any of
// its cards is given (400), through the 500 to 527 that the window at its
// least width leaves it, up to a wide window.
constexpr int kPanelWidths[] = {400, 430, 460, 480, 500, 530, 560, 600, 650, 700, 800, 1000, 1400};

// The desktop's font, and a larger one as a user who reads large text sets
// it: the panel's texts grow with it.
struct FontScale {
    const char* name;
    double scale;
};
constexpr FontScale kFontScales[] = {{"the desktop's font", 1.0}, {"a larger font", 1.4}};

// The application font at `scale` times its size while it lives.
class AppFontScale
{
public:
    explicit AppFontScale(double scale) : m_saved(QApplication::font())
    {
        QFont f = m_saved;
        f.setPointSizeF(m_saved.pointSizeF() * scale);
        QApplication::setFont(f);
    }
    ~AppFontScale() { QApplication::setFont(m_saved); }
    AppFontScale(const AppFontScale&) = delete;
    AppFontScale& operator=(const AppFontScale&) = delete;

private:
    QFont m_saved;
};

// Gives the section `width` and the height it asks for there, as the
// dashboard's column does: in a column of that width, with the rest of its
// height below, whatever the least width the section would ask for itself.
void layOut(QWidget& column, FolderAnalysisSection& section, int width)
{
    ASSERT_EQ(section.parentWidget(), &column);
    auto* layout = new QVBoxLayout(&column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&section);
    layout->addStretch(1);
    column.setFixedSize(width, 2000);
    column.show();
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(section.width(), width);
}

using textfit::expectReadingOrder;
using textfit::expectTextsWhole;
using textfit::labelOf;

QRect onPanel(const QWidget* w, const QWidget* panel) { return textfit::on(w, panel); }

struct PanelCase {
    const char* name;
    FolderTreeProgress::Phase phase;
    qint64 total;
    qint64 processed;
    QString current;
    int elapsedMs;
};

// The progress panel with the figures a build of a large tree really
// shows, at every width of the dashboard from the narrowest window up:
// each text whole where it stands, inside the panel, in the order of the
// row it belongs to; only the current item may be shortened, in the middle,
// and only where the line it stands on has no room left for it.
TEST(FolderAnalysisSection, EveryTextOfTheProgressPanelStandsWholeAtEveryWidth)
{
    using Phase = FolderTreeProgress::Phase;
    const QString longName = QStringLiteral("com.example.application-support-files.cache-data-2024archive");
    ASSERT_EQ(longName.size(), 60);
    const QString longPath = QStringLiteral("/home/ada/Projects/") + QString(90, QLatin1Char('p'))
                             + QStringLiteral("/") + longName;
    const PanelCase cases[] = {
        {"enumerating, running count", Phase::enumerating, 0, 139'793,
         QStringLiteral("139,793 items (17,180 folders)"), 63'400},
        {"enumerating, at the start", Phase::enumerating, 0, 0, longPath, 0},
        {"enumerating, three-digit seconds", Phase::enumerating, 0, 1'234'567,
         QStringLiteral("1,234,567 items (234,567 folders)"), 123'400},
        {"building at 0 %", Phase::building, 17'180, 0, QStringLiteral("/usr"), 6'100},
        {"building at 18 %", Phase::building, 17'180, 3'230, QStringLiteral("site-packages"), 12'300},
        {"building at 99 %", Phase::building, 234'567, 233'000, QStringLiteral("node_modules"), 98'700},
        {"building at 100 %", Phase::building, 234'567, 234'568, QStringLiteral("usr"), 99'900},
        {"building with no total", Phase::building, 0, 1, QStringLiteral("usr"), 100},
        {"building, three-digit seconds", Phase::building, 234'567, 46'913, QStringLiteral("share"), 123'400},
        {"building, long folder name", Phase::building, 234'567, 123'456, longName, 123'400},
        {"building, long root path", Phase::building, 234'567, 0, longPath, 123'400},
        {"complete", Phase::complete, 234'567, 234'568, QStringLiteral("/usr"), 123'400},
    };
    for (const FontScale& scale : kFontScales) {
        const AppFontScale font(scale.scale);
        for (const PanelCase& c : cases) {
            for (int width : kPanelWidths) {
                SCOPED_TRACE(testing::Message() << c.name << ", " << width << " wide, " << scale.name);
                HeldPanel held;
                QWidget& column = held.column;
                FolderAnalysisSection& section = held.section;
                const QDateTime start = QDateTime::currentDateTimeUtc();
                FolderTreeProgress p;
                p.phase = c.phase;
                p.totalItems = c.total;
                p.processedItems = c.processed;
                p.currentFolder = c.current;
                p.startTime = start;
                section.showProgress(p, start.addMSecs(c.elapsedMs));
                layOut(column, section, width);
                QWidget* panel = section.progressPanel();
                ASSERT_TRUE(panel->isVisibleTo(&section));
                EXPECT_TRUE(section.rect().contains(onPanel(panel, &section)));
                EXPECT_EQ(panel->height(), panel->sizeHint().height());

                const QStringList texts = section.progressTexts();
                ElidingLabel* current = nullptr;
                for (ElidingLabel* l : panel->findChildren<ElidingLabel*>())
                    if (l->elideMode() == Qt::ElideMiddle && l->text() == c.current && l->isVisibleTo(panel))
                        current = l;
                ASSERT_TRUE(current);
                expectTextsWhole(panel, current);
                QPushButton* cancel = section.cancelButton();
                EXPECT_GE(cancel->width(), cancel->sizeHint().width());
                EXPECT_TRUE(panel->rect().contains(onPanel(cancel, panel)));

                // The phase row: Scan, Build, then the detail text.
                QWidget* scan = labelOf(panel, QStringLiteral("Scan"));
                QWidget* build = labelOf(panel, QStringLiteral("Build"));
                QWidget* detail = labelOf(panel, texts[0]);
                ASSERT_TRUE(scan && build && detail);
                expectReadingOrder(scan, build, panel);
                expectReadingOrder(build, detail, panel);
                // The statistics row: percent, elapsed, remaining, the current item.
                std::vector<QWidget*> stats;
                for (int i = 1; i < 4; ++i) {
                    if (texts[i].isEmpty())
                        continue;  // a figure not shown in this phase
                    stats.push_back(labelOf(panel, texts[i]));
                    ASSERT_TRUE(stats.back()) << texts[i].toStdString();
                }
                stats.push_back(current);
                for (size_t i = 1; i < stats.size(); ++i)
                    expectReadingOrder(stats[i - 1], stats[i], panel);
                // Shortened only where its line has no more room: at the row's
                // 250 points, or as wide as its line leaves it.
                std::vector<QWidget*> parts;
                for (QWidget* stat : stats)
                    parts.push_back(stat->parentWidget());
                textfit::expectShortenedOnlyWhereFull(current, parts, 24);
            }
        }
    }
}

// The building stage publishes faster than a change of size travels through
// the panel's layouts, so its figures must fit as they grow without one: the
// count up to the total, the percent up to 100 %, the seconds past ten, and
// the steps from one stage to the next. Each progress is checked as it is
// drawn, before any event could lay the panel out again.
TEST(FolderAnalysisSection, TheBuildingStagesTextsFitAsTheyGrowWithoutANewLayout)
{
    using Phase = FolderTreeProgress::Phase;
    for (int width : {500, 800}) {
        SCOPED_TRACE(testing::Message() << width << " wide");
        HeldPanel held;
        QWidget& column = held.column;
        FolderAnalysisSection& section = held.section;
        const QDateTime start = QDateTime::currentDateTimeUtc();
        const auto progress = [&](Phase phase, qint64 processed, const QString& current) {
            FolderTreeProgress p;
            p.phase = phase;
            p.totalItems = phase == Phase::building ? 17'180 : 0;
            p.processedItems = processed;
            p.currentFolder = current;
            p.startTime = start;
            return p;
        };
        section.showProgress(progress(Phase::enumerating, 139'793, QStringLiteral("139,793 items (17,180 folders)")),
                             start.addMSecs(2'300));
        layOut(column, section, width);
        QWidget* panel = section.progressPanel();

        // The next stage: the steps change their look in the room they had.
        section.showProgress(progress(Phase::building, 0, QStringLiteral("/usr")), start.addMSecs(2'400));
        for (const char* step : {"Scan", "Build"}) {
            QWidget* label = labelOf(panel, QString::fromLatin1(step));
            ASSERT_TRUE(label);
            EXPECT_GE(label->contentsRect().width(),
                      QFontMetrics(label->font()).horizontalAdvance(QString::fromLatin1(step)))
                << step;
        }
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();

        // The figures grow, each drawn at once.
        const struct {
            qint64 processed;
            const char* current;
        } steps[] = {{9, "a"}, {171, "site-packages"}, {3'230, "node_modules"}, {17'180, "usr"}};
        for (const auto& step : steps) {
            SCOPED_TRACE(step.processed);
            section.showProgress(progress(Phase::building, step.processed, QString::fromLatin1(step.current)),
                                 start.addMSecs(12'300));
            // Every figure whole; the current item, which is laid out anew
            // with each name, may wait for its room.
            for (QWidget* text : textfit::textsOf(panel)) {
                const QString shown = textfit::textOf(text);
                if (shown == QString::fromLatin1(step.current))
                    continue;
                EXPECT_GE(text->contentsRect().width(), QFontMetrics(text->font()).horizontalAdvance(shown))
                    << shown.toStdString();
            }
        }
    }
}

// The prompt with a six-digit folder count, and after a failed build with a
// long error: every text whole inside the card, the error shortened in the
// middle where it does not fit.
TEST(FolderAnalysisSection, ThePromptAndItsErrorStandWholeAtEveryWidth)
{
    for (const FontScale& scale : kFontScales) {
        const AppFontScale font(scale.scale);
        for (bool failed : {false, true}) {
            for (int width : kPanelWidths) {
                SCOPED_TRACE(testing::Message() << (failed ? "after a failure, " : "") << width << " wide, "
                                                << scale.name);
                FolderTreeService service;
                AnalysisResult r = result();
                r.folderCount = 139'793;
                QWidget column;
                FolderAnalysisSection section(r, service, {}, &column);
                const QString path = QStringLiteral("/home/ada/") + QString(190, QLatin1Char('q'));
                ASSERT_EQ(path.size(), 200);
                if (failed) {
                    section.buildTreemap();
                    FolderTreeService::Outcome o;
                    o.generation = section.buildGeneration();
                    o.error = FolderTreeError::accessDenied(path);
                    section.handleBuildOutcome(o);
                    ASSERT_TRUE(section.isErrorShown());
                }
                layOut(column, section, width);
                QWidget* panel = section.promptPanel();
                ASSERT_TRUE(panel->isVisibleTo(&section));
                EXPECT_TRUE(section.rect().contains(onPanel(panel, &section)));
                // As tall as its parts, with no room left over below them.
                EXPECT_EQ(panel->height(), panel->sizeHint().height());
                ElidingLabel* error = nullptr;
                for (ElidingLabel* l : panel->findChildren<ElidingLabel*>())
                    if (failed && l->text() == section.errorText() && l->isVisibleTo(panel))
                        error = l;
                EXPECT_EQ(error != nullptr, failed);
                expectTextsWhole(panel, error);
                for (const QString& text : {QStringLiteral("Folder Analysis"),
                                            QStringLiteral("Explore folder sizes with an interactive treemap"),
                                            QStringLiteral("139,793 folders to analyze")})
                    EXPECT_TRUE(labelOf(panel, text)) << text.toStdString();
                // The button's text and symbol inside the card, whole.
                QPushButton* button = section.buildButton();
                EXPECT_GE(button->width(), button->sizeHint().width());
                auto* card = static_cast<CardFrame*>(panel);
                EXPECT_TRUE(card->rect().marginsRemoved(card->contentLayout()->contentsMargins())
                                .contains(onPanel(button, panel)));
            }
        }
    }
}

// A root of `count` subfolders; the first holds a chain three deep of long
// names, to drill into for a long breadcrumb.
FolderInfo treeOf(int count)
{
    const auto folderAt = [](const QString& path, qint64 size, qint64 depth) {
        FolderInfo f;
        f.path = path;
        f.name = path.section(QLatin1Char('/'), -1);
        f.totalSize = size;
        f.fileCount = 10;
        f.depth = depth;
        return f;
    };
    // The size starts at 0 and is filled in at the end from the direct children.
    FolderInfo root = folderAt(QStringLiteral("/r"), 0, 0);
    // Each folder is 100,000 smaller than the one before, so the sizes stay distinct and positive:
    // fifteen folders run from 9,000,000 down to 7,600,000.
    for (int i = 0; i < count; ++i)
        root.childFolders.push_back(folderAt(QStringLiteral("/r/folder %1").arg(i), 9'000'000 - i * 100'000, 1));
    // A pointer into the root's vector, valid because that vector no longer grows. The loop below
    // adds only to the folder the pointer stands on, and then steps down into it.
    FolderInfo* at = &root.childFolders[0];
    // Each level has half the size of its parent: 4,500,000, then 2,250,000, then 1,125,000 at
    // level 4.
    for (int level = 2; level <= 4; ++level) {
        at->childFolders.push_back(folderAt(
            at->path + QStringLiteral("/A folder with a rather long name at level %1").arg(level), at->totalSize / 2,
            level));
        at = &at->childFolders[0];
    }
    // Only the direct children are added, since the chain lies inside the first child's size and
    // would otherwise count twice. Three folders give 9,000,000 + 8,900,000 + 8,800,000 =
    // 26,700,000.
    for (FolderInfo& c : root.childFolders)
        root.totalSize += c.totalSize;
    return root;
}

// The folder treemap card's four parts, top to bottom: header, breadcrumb
// (while drilled in), treemap area, details bar. Each lies inside the card's
// padding, below the one before, and the treemap area keeps its 350 points.
// The section stands at the least height it asks for, the height the
// dashboard's scroll area gives it, and taller; beside it the largest-folders
// chart is short (one or three folders) or tall (eight, fifteen).
TEST(FolderAnalysisSection, TheTreemapCardsPartsNeverOverlapBesideAShortOrATallChart)
{
    struct Case {
        int folders;
        bool drilled;
    };
    const Case cases[] = {{1, false}, {3, false}, {3, true}, {8, false}, {8, true}, {15, false}, {15, true}};
    for (const Case& c : cases) {
        for (int width : {900, 1100, 1500}) {
            for (int extraHeight : {0, 300}) {
                // Names the combination in every failure message below; without it a failed check
                // would not tell which of the 42 layouts broke.
                SCOPED_TRACE(testing::Message() << c.folders << " folders, drilled " << c.drilled << ", " << width
                                                << " wide, +" << extraHeight);
                FolderTreeService service;
                FolderAnalysisSection section(result(), service, {});
                section.setFolderTree(std::make_shared<const FolderInfo>(treeOf(c.folders)));
                auto* card = section.treeContent()->findChild<FolderTreeMapView*>();
                ASSERT_TRUE(card);
                if (c.drilled) {
                    FolderTreeMapView::FolderPtr f = card->currentFolder();
                    for (int i = 0; i < 3 && !f->childFolders.empty(); ++i) {
                        // This form of shared pointer shares ownership with f but points at the
                        // child. The whole tree stays alive while the card holds any folder in it,
                        // and no subtree is copied.
                        f = FolderTreeMapView::FolderPtr(f, &f->childFolders[0]);
                        card->navigateInto(f);
                    }
                    // The path counts the folders entered and not the root: the first folder, then
                    // levels 2 and 3. Level 4 stays below, so the treemap still has a folder to
                    // show.
                    ASSERT_EQ(card->navigationPath().size(), 3u);
                }
                // Starts far lower than the section needs, so the heights measured later come from
                // the resizes below and not from a first size that happened to fit.
                section.resize(width, 100);
                section.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&section));
                // A layout pass can change the least height the section asks for, for example when
                // the width changes how its content is arranged. The height is therefore read
                // again and applied in each round until it has settled.
                for (int i = 0; i < 3; ++i) {
                    section.resize(width, section.minimumSizeHint().height() + extraHeight);
                    QCoreApplication::processEvents();
                }

                const QMargins pad = card->contentLayout()->contentsMargins();
                // The area left for the parts once the card's own layout margins are taken off. It
                // is in card coordinates, like the geometry of the card's direct children.
                const QRect inside = card->rect().marginsRemoved(pad);
                // Listed in the order expected from top to bottom, because the loop over
                // neighbours below compares each part with the one before it.
                std::vector<QWidget*> parts{card->findChild<CardHeader*>()};
                if (c.drilled)
                    parts.push_back(card->breadcrumb());
                parts.push_back(card->treemap());
                parts.push_back(card->detailsBar());
                for (QWidget* part : parts) {
                    ASSERT_TRUE(part);
                    ASSERT_TRUE(part->isVisibleTo(card)) << part->metaObject()->className();
                    EXPECT_TRUE(inside.contains(part->geometry()))
                        << part->metaObject()->className() << " at y " << part->y() << " to "
                        << part->geometry().bottom() << ", card inside y " << inside.top() << " to "
                        << inside.bottom();
                }
                // The comparison is strict because bottom() is still a row of the part above. A
                // part at y 16 with a height of 30 ends at 45, so the next may start at 46,
                // touching but not overlapping.
                for (size_t i = 1; i < parts.size(); ++i)
                    EXPECT_GT(parts[i]->y(), parts[i - 1]->geometry().bottom())
                        << parts[i]->metaObject()->className() << " starts at " << parts[i]->y() << ", "
                        << parts[i - 1]->metaObject()->className() << " ends at "
                        << parts[i - 1]->geometry().bottom();
                EXPECT_GE(card->treemap()->height(), 350);
                // The card itself lies whole inside the section.
                const QRect onSection(card->mapTo(&section, QPoint(0, 0)), card->size());
                // The parts were checked against the card only. A card pushed partly out of the
                // section would pass those checks and still be cut off.
                EXPECT_TRUE(section.rect().contains(onSection));
            }
        }
    }
}

}  // namespace
