// The history screen: empty, a list with the storage trend, a search that
// matches nothing, two scans selected and the comparison sheet; light and
// dark, at the default window size and at 1000 x 640.
#include "DarkAppearance.h"
#include "Fixtures.h"
#include "SnapshotRegistry.h"

#include "history/ComparisonSheet.h"
#include "history/HistoryScanList.h"
#include "history/HistorySearchBox.h"
#include "history/HistoryView.h"
#include "services/PersistenceService.h"
#include "state/AppState.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

namespace {

// The history of the other screens' snapshots, with two more scans of the
// projects folder so that the trend has a shape.
std::vector<AnalysisResult> historyWithTrend()
{
    const QDateTime now = fixtures::referenceNow();
    std::vector<AnalysisResult> list = fixtures::history(now);
    const AnalysisResult projects = list.front();
    const struct {
        qint64 daysAgo;
        double scale;
    } extra[] = {{40, 0.64}, {75, 0.55}};
    for (const auto& e : extra) {
        AnalysisResult r = fixtures::result(now.addDays(-e.daysAgo));
        r.rootPath = projects.rootPath;
        r.rootName = projects.rootName;
        r.totalSize = qint64(double(projects.totalSize) * e.scale);
        r.fileCount = qint64(double(projects.fileCount) * e.scale);
        r.folderCount = qint64(double(projects.folderCount) * e.scale);
        list.push_back(std::move(r));
    }
    return list;
}

// The history screen alone on its own application state, whose history
// folder holds the given results; relative dates told against the fixtures' now.
class HistoryScene : public QWidget
{
public:
    HistoryScene(const std::vector<AnalysisResult>& history, bool dark)
    {
        if (dark)
            m_dark.emplace();
        m_store = std::make_unique<PersistenceService>(m_dir.path() + QStringLiteral("/history"));
        for (const AnalysisResult& r : history)
            m_store->save(r);
        m_state = std::make_unique<AppState>(AppState::Dependencies{{}, m_store.get()});
        m_state->setCurrentView(AppView::history);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new HistoryView(*m_state, this);
        m_view->setNow([] { return fixtures::referenceNow(); });
        layout->addWidget(m_view);
    }
    ~HistoryScene() override { delete m_view; }

    HistoryView& view() { return *m_view; }
    AppState& state() { return *m_state; }

private:
    std::optional<DarkAppearance> m_dark;
    QTemporaryDir m_dir;
    std::unique_ptr<PersistenceService> m_store;
    std::unique_ptr<AppState> m_state;
    HistoryView* m_view = nullptr;
};

HistoryScene& scene(QWidget& w) { return static_cast<HistoryScene&>(w); }

void searchForNothing(QWidget& w)
{
    QTest::keyClicks(scene(w).view().searchBox()->field(), QStringLiteral("no such folder"));
}

void selectTwo(QWidget& w)
{
    HistoryView& view = scene(w).view();
    const auto& history = scene(w).state().scanHistory();
    view.model().toggleSelection(history.at(0).id);
    view.model().toggleSelection(history.at(3).id);
}

// The comparison of the two selected scans, its picture laid over the screen
// where the window manager centres a window-modal sheet, the screen dimmed.
void showComparison(QWidget& w)
{
    HistoryView& view = scene(w).view();
    view.model().setShowComparison(true);
    ComparisonSheet* sheet = view.comparisonSheet();
    if (!sheet)
        return;
    QCoreApplication::processEvents();
    const QPixmap picture = sheet->grab();
    auto* shade = new QLabel(&w);
    shade->setGeometry(w.rect());
    shade->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 70);"));
    shade->show();
    auto* sheetPicture = new QLabel(&w);
    sheetPicture->setPixmap(picture);
    sheetPicture->adjustSize();
    sheetPicture->move((w.width() - sheetPicture->width()) / 2, 0);
    sheetPicture->show();
    sheet->hide();
}

void compareTwo(QWidget& w)
{
    selectTwo(w);
    showComparison(w);
}

// The list with a newest scan of a 255-character name without spaces and
// figures past 88,888,888 files, for the cards and the comparison.
std::vector<AnalysisResult> historyWithLongName()
{
    std::vector<AnalysisResult> list = historyWithTrend();
    AnalysisResult r = fixtures::result(fixtures::referenceNow().addSecs(-3600));
    r.rootName = QString(120, QLatin1Char('a')) + QStringLiteral("_MIDDLE_") + QString(127, QLatin1Char('z'));
    r.rootPath = QStringLiteral("/srv/archive/") + r.rootName;
    r.fileCount = 999'999'999;
    r.folderCount = 88'888'888;
    r.totalSize = 987'654'321'098'765;
    list.insert(list.begin(), std::move(r));
    return list;
}

// Scan, clean up, rescan: 50 GB, 10 GB two minutes later, 12 GB and 30 GB
// days later, and two scans of another folder at one moment with a third.
std::vector<AnalysisResult> historyCleanUp()
{
    const QDateTime now = fixtures::referenceNow();
    const QDateTime first = now.addDays(-9);
    const struct {
        QDateTime date;
        qint64 size;
    } scans[] = {{first, 50'000'000'000}, {first.addSecs(120), 10'000'000'000}, {now.addDays(-4), 12'000'000'000},
                 {now.addDays(-1), 30'000'000'000}};
    std::vector<AnalysisResult> list;
    for (const auto& s : scans) {
        AnalysisResult r = fixtures::result(s.date);
        r.rootPath = QStringLiteral("/usr/share/doc");
        r.rootName = QStringLiteral("doc");
        r.totalSize = s.size;
        list.insert(list.begin(), std::move(r));
    }
    return list;
}

// One folder scanned three times within the hour: the date labels carry the time.
std::vector<AnalysisResult> historyWithinTheHour()
{
    std::vector<AnalysisResult> list = historyCleanUp();
    const QDateTime now = fixtures::referenceNow();
    for (size_t i = 0; i < list.size(); ++i)
        list[i].scanDate = now.addSecs(-qint64(i) * 17 * 60);
    return list;
}

void compareLongName(QWidget& w)
{
    HistoryView& view = scene(w).view();
    const auto& history = scene(w).state().scanHistory();
    view.model().toggleSelection(history.at(0).id);
    view.model().toggleSelection(history.at(1).id);
    showComparison(w);
}

struct Registration {
    Registration()
    {
        const QSize sizes[] = {QSize(1200, 800), QSize(1000, 640)};
        auto& all = SnapshotRegistry::all();
        for (bool dark : {false, true}) {
            for (QSize size : sizes) {
                const QString suffix = (size.width() == 1200 ? QString() : QStringLiteral("-small")) +
                                       (dark ? QStringLiteral("-dark") : QString());
                auto build = [dark](std::vector<AnalysisResult> (*history)()) {
                    return [dark, history] { return std::make_unique<HistoryScene>(history(), dark); };
                };
                all.push_back({QStringLiteral("history-empty%1.png").arg(suffix), size,
                               build([] { return std::vector<AnalysisResult>{}; }), {}});
                all.push_back({QStringLiteral("history-list%1.png").arg(suffix), size, build(historyWithTrend), {}});
                all.push_back({QStringLiteral("history-search-no-match%1.png").arg(suffix), size,
                               build(historyWithTrend), searchForNothing});
                all.push_back({QStringLiteral("history-selected-two%1.png").arg(suffix), size, build(historyWithTrend),
                               selectTwo});
                all.push_back({QStringLiteral("history-comparison%1.png").arg(suffix), size, build(historyWithTrend),
                               compareTwo});
            }
            // Long names and large figures, and a trend of a clean-up, at
            // the smallest window and a large one.
            for (QSize size : {QSize(800, 560), QSize(1400, 900)}) {
                const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height()) +
                                       (dark ? QStringLiteral("-dark") : QString());
                auto build = [dark](std::vector<AnalysisResult> (*history)()) {
                    return [dark, history] { return std::make_unique<HistoryScene>(history(), dark); };
                };
                all.push_back({QStringLiteral("history-empty%1.png").arg(suffix), size,
                               build([] { return std::vector<AnalysisResult>{}; }), {}});
                all.push_back({QStringLiteral("history-long-name%1.png").arg(suffix), size,
                               build(historyWithLongName), {}});
                all.push_back({QStringLiteral("history-comparison-long-name%1.png").arg(suffix), size,
                               build(historyWithLongName), compareLongName});
                all.push_back({QStringLiteral("history-trend-clean-up%1.png").arg(suffix), size,
                               build(historyCleanUp), {}});
                all.push_back({QStringLiteral("history-trend-within-the-hour%1.png").arg(suffix), size,
                               build(historyWithinTheHour), {}});
            }
        }
    }
} registration;

}  // namespace
