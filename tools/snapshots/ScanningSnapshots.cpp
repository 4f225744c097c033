// The live scanning screen: before its first progress, in each phase, and cancelled.
#include "Fixtures.h"
#include "DarkAppearance.h"
#include "SnapshotRegistry.h"
#include "StillScanner.h"

#include "state/AppState.h"
#include "scanning/ScanningView.h"
#include "model/ScanError.h"
#include "services/PersistenceService.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>

#include <condition_variable>
#include <mutex>

namespace {

// Puts the scanning screen on a scanner that holds one fixed progress and registers it for
// rendering in chosen phases, two of the states in dark as well. The registration object at the
// end only stores lambdas during static initialisation. When a picture is due, its lambda calls
// sceneIn, which makes the phase's progress, builds a ScanningScene on it and, past initializing,
// fills the log and the rates by hand. The scenes share one history store in a temporary folder,
// made at the first call.
PersistenceService& scratchStore()
{
    static QTemporaryDir dir;
    // Constructed after the folder and therefore destroyed before it, so the folder exists for as
    // long as the store does.
    static PersistenceService store(dir.path() + QStringLiteral("/history"));
    return store;
}

// The screen with the application state that feeds it; the state outlives the
// screen. A dark scene sets a dark desktop palette before the screen is built
// and puts the saved one back when it goes.
class ScanningScene : public QWidget
{
public:
    explicit ScanningScene(const std::optional<ScanProgress>& progress, bool dark = false)
    {
        if (dark) {
            m_dark.emplace();
            // Read after the dark appearance is in place, so the scene and the children that
            // inherit from it start out dark.
            setPalette(QApplication::palette());
        }
        // The state's factory captures this pointer, so each call hands out the same scanner and
        // keeps it alive.
        auto scanner = std::make_shared<StillScanner>(progress);
        m_state = std::make_unique<AppState>(AppState::Dependencies{[scanner] { return scanner; }, &scratchStore()});
        m_state->startScan(QUrl::fromLocalFile(QStringLiteral("/home/ada/Projects")));
        // Let the scan task start and the first progress copy arrive.
        QDeadlineTimer deadline(5000);
        // Without a progress the loop is skipped: none would ever arrive and it would use up the
        // whole five seconds. If the deadline passes, the scene is built anyway.
        while (progress && !m_state->scanProgress() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new ScanningView(*m_state, [] { return fixtures::referenceNow(); }, this);
        layout->addWidget(m_view);
    }
    ~ScanningScene() override
    {
        // The base class would delete this child only after the members are gone, and the view
        // holds a reference to the state. Deleting it here keeps the state alive until the view
        // has gone.
        delete m_view;
    }

    ScanningView& view() { return *m_view; }

private:
    // Declared first so that it is destroyed last of the members: the palette comes back only
    // after the view and the state are gone.
    std::optional<DarkAppearance> m_dark;
    std::unique_ptr<AppState> m_state;
    ScanningView* m_view = nullptr;
};

const QString kRoot = QStringLiteral("/home/ada/Projects");

ScanProgress progressIn(ScanPhase phase)
{
    ScanProgress p;
    p.phase = phase;
    // The view gets referenceNow as its clock, so the distance from it is the elapsed time: 83
    // seconds unless a phase below sets its own start.
    p.startTime = fixtures::referenceNow().addSecs(-83);
    switch (phase) {
    case ScanPhase::initializing:
        p.startTime = fixtures::referenceNow();
        break;
    case ScanPhase::scanning:
        p.filesScanned = 48'213;
        p.foldersScanned = 6'904;
        p.currentPath = kRoot + QStringLiteral("/web/node_modules/@babel/core/lib/config/files/");
        p.startTime = fixtures::referenceNow().addSecs(-21);
        break;
    case ScanPhase::analyzing:
    case ScanPhase::categorizing:
    case ScanPhase::finalizing:
    case ScanPhase::complete:
    case ScanPhase::cancelled:
    case ScanPhase::error: {
        // In this group only analyzing is part of the way: 19,842 files and 2,113 folders make
        // 21,955 of 55,117, about 40 percent. The others use 48,213 and 6,904, which add up to
        // exactly the estimate.
        const bool done = phase != ScanPhase::analyzing;
        p.estimatedTotalFiles = 55'117;
        p.filesScanned = done ? 48'213 : 19'842;
        p.foldersScanned = done ? 6'904 : 2'113;
        p.bytesScanned = done ? 61'843'220'117 : 23'410'887'340;
        p.currentPath = done ? kRoot + QStringLiteral("/Media/Raw/VACATION 2019.MP4")
                             : kRoot + QStringLiteral("/web/node_modules/@babel/core/lib/config/files/index.js");
        break;
    }
    }
    return p;
}

// Paths the log has seen, oldest first.
const char* const kSeen[] = {
    "/home/ada/Projects/web/",
    "/home/ada/Projects/web/package.json",
    "/home/ada/Projects/web/src/",
    "/home/ada/Projects/web/src/App.tsx",
    "/home/ada/Projects/web/src/components/Header.tsx",
    "/home/ada/Projects/web/Makefile",
    "/home/ada/Projects/web/node_modules/",
    "/home/ada/Projects/web/node_modules/react/index.js",
    "/home/ada/Projects/web/node_modules/lodash.merge/",
    "/home/ada/Projects/web/node_modules/@babel/core/lib/config/files/index.js",
    "/home/ada/Projects/Media/Raw/VACATION 2019.MP4",
    "/home/ada/Projects/Media/Final Cut, v2 \"master\".mov",
    "/home/ada/Projects/Backups/line\nbreak.txt",
    "/home/ada/Projects/Backups/",
    "/home/ada/Projects/Documents/Taxes 2025.pdf",
    "/home/ada/Projects/Documents/notes.md",
    "/home/ada/Projects/Documents/",
    "/home/ada/Projects/Music/Album/01 Intro.mp3",
};

std::unique_ptr<QWidget> sceneIn(std::optional<ScanPhase> phase, bool dark = false)
{
    std::optional<ScanProgress> progress;
    if (phase)
        progress = progressIn(*phase);
    auto scene = std::make_unique<ScanningScene>(progress, dark);
    ScanningView& view = scene->view();
    // The test of the progress comes first because it also guards the phase, which is empty for
    // the waiting scene.
    if (progress && *phase != ScanPhase::initializing) {
        for (const char* path : kSeen)
            view.viewState().addActivityEntry(QString::fromUtf8(path));
        // The tick before saw a little less, so the rates are one second's gain.
        ScanProgress earlier = *progress;
        // For analyzing this gives 19,842 - 1,873 = 17,969 files one tick ago. The lower bound of
        // zero matters for a phase that sets small counts or, like scanning, no bytes.
        earlier.filesScanned = std::max<qint64>(0, earlier.filesScanned - 1'873);
        earlier.bytesScanned = std::max<qint64>(0, earlier.bytesScanned - 412'338'176);
        view.viewState().updateSpeed(earlier);
        view.tick();
    }
    return scene;
}

struct Registration {
    Registration()
    {
        const QSize size(1200, 800);
        SnapshotRegistry::all().push_back({QStringLiteral("scanning-waiting.png"), size, [] { return sceneIn(std::nullopt); }, {}});
        const std::pair<const char*, ScanPhase> phases[] = {
            {"scanning-initializing.png", ScanPhase::initializing},
            {"scanning-discovering.png", ScanPhase::scanning},
            {"scanning-analyzing.png", ScanPhase::analyzing},
            {"scanning-finalizing.png", ScanPhase::finalizing},
            {"scanning-complete.png", ScanPhase::complete},
            {"scanning-cancelled.png", ScanPhase::cancelled},
        };
        SnapshotRegistry::all().push_back(
            {QStringLiteral("scanning-analyzing-dark.png"), size, [] { return sceneIn(ScanPhase::analyzing, true); }, {}});
        SnapshotRegistry::all().push_back(
            {QStringLiteral("scanning-waiting-dark.png"), size, [] { return sceneIn(std::nullopt, true); }, {}});
        for (const auto& [name, phase] : phases) {
            // The lambda runs long after this loop and its table are gone, so it captures a copy
            // of the phase. A plain variable is used since C++17 does not let a lambda capture a
            // structured binding.
            const ScanPhase p = phase;
            SnapshotRegistry::all().push_back({QString::fromLatin1(name), size, [p] { return sceneIn(p); }, {}});
        }
    }
} registration;

}  // namespace
