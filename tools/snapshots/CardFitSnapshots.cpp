// Dashboard cards with figures that test their room: a depth chart twenty
// levels deep with the pointer over a bar (light, and switched live to dark),
// and an extension breakdown led by "No Extension" with long extensions.
#include "DarkAppearance.h"
#include "SnapshotRegistry.h"

#include "dashboard/DepthChartView.h"
#include "dashboard/ExtensionBreakdownView.h"
#include "ui/BarChart.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A card on the window background; the palette before it comes back when it goes.
class CardScene : public QWidget
{
public:
    // Saves the palette before anything can change it. Adding the card to the layout makes it a
    // child of the scene, which then owns and deletes it.
    explicit CardScene(QWidget* card) : m_saved(QApplication::palette())
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(card);
        layout->addStretch(1);
    }
    // Runs before QWidget's destructor deletes the card, so the card is still alive when the
    // palette changes back.
    ~CardScene() override { QApplication::setPalette(m_saved); }

    void goDark()
    {
        // Builds on the saved palette, not the current one, so a second call gives the same
        // result.
        QApplication::setPalette(DarkAppearance::palette(m_saved));
        // Lets pending events, such as repaints, run before returning.
        QCoreApplication::processEvents();
    }

private:
    QPalette m_saved;
};

std::unique_ptr<QWidget> deepChart()
{
    std::vector<DepthChartRules::Pair> pairs;
    for (int depth = 1; depth <= 20; ++depth) {
        DepthStats s;
        // The remainder makes the bars rise and drop instead of growing evenly: depth 6 has 6700
        // files, depth 7 falls to 1350 and depth 20 reaches 7400.
        s.fileCount = 1000 + (depth % 7) * 900 + depth * 50;
        s.folderCount = depth * 3;
        s.totalSize = s.fileCount * 40'000;
        pairs.push_back({depth, s});
    }
    auto* card = new DepthChartView;
    card->setObjectName(QStringLiteral("deepChart"));
    // The second argument is the deepest level and matches the last pair added above.
    card->setDistribution(std::move(pairs), 20);
    return std::make_unique<CardScene>(card);
}

// Puts the real pointer over the first bar, as a user would.
void pointAtLevelOne(QWidget& w)
{
    // Works only on a scene that holds a DepthChartView, as the result of findChild is used
    // unchecked. The bar's centre is passed on as a position within the chart.
    BarChart* chart = w.findChild<DepthChartView*>()->chart();
    QTest::mouseMove(chart, chart->barRect(0).center().toPoint());
    QCoreApplication::processEvents();
}

std::unique_ptr<QWidget> awkwardExtensions()
{
    struct Row {
        const char* ext;
        FileCategory category;
        qint64 size;
    };
    // Sizes run from largest to smallest and add up to 21.9 billion bytes, so the first row takes
    // about 41 percent.
    const Row rows[] = {
        {"", FileCategory::other, 9'000'000'000},
        {"photoslibrary", FileCategory::images, 6'000'000'000},
        {"sqlite-journal", FileCategory::data, 3'200'000'000},
        {"js", FileCategory::code, 2'100'000'000},
        {"tar.gz-part-0001-of-0002-backup-of-the-whole-home-folder", FileCategory::archives, 1'000'000'000},
        {"h", FileCategory::code, 600'000'000},
    };
    std::vector<ExtensionStats> extensions;
    qint64 total = 0;
    for (const Row& r : rows) {
        ExtensionStats s;
        s.ext = QString::fromLatin1(r.ext);
        s.category = r.category;
        s.totalSize = r.size;
        // One file per 3,000,000 bytes, so counts run from 3000 in the first row down to 200 in
        // the last.
        s.fileCount = r.size / 3'000'000;
        // Summed from the rows themselves, so their shares make up the whole.
        total += r.size;
        extensions.push_back(s);
    }
    auto* card = new ExtensionBreakdownView;
    card->setExtensions(std::move(extensions), total);
    return std::make_unique<CardScene>(card);
}

const SnapshotRegistrar deepLight({QStringLiteral("fit-depth-chart-20-levels.png"), {560, 400}, deepChart, pointAtLevelOne});
const SnapshotRegistrar deepDark({QStringLiteral("fit-depth-chart-20-levels-to-dark.png"), {560, 400}, deepChart,
                                  [](QWidget& w) {
                                      // The pointer goes over the bar first, so the switch to dark
                                      // happens while the chart is hovered.
                                      pointAtLevelOne(w);
                                      // The cast is valid because deepChart returns a CardScene; a
                                      // builder returning another widget would break it.
                                      static_cast<CardScene&>(w).goDark();
                                  }});
const SnapshotRegistrar extensionsLight({QStringLiteral("fit-extension-badges.png"), {560, 340}, awkwardExtensions, {}});
const SnapshotRegistrar extensionsDark({QStringLiteral("fit-extension-badges-to-dark.png"), {560, 340}, awkwardExtensions,
                                        [](QWidget& w) { static_cast<CardScene&>(w).goDark(); }});

}  // namespace
