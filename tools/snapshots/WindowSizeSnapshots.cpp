// The main window's content at the default size and at 1000 by 640, light,
// switched live to dark, and (for the scanning screen) switched live back to
// light: the landing screen with recent results, the scanning screen with
// counts at their widest, the dashboard and the history screen; and the help
// window switched live to dark.
#include "DarkAppearance.h"
#include "Fixtures.h"
#include "IdleServices.h"
#include "SnapshotRegistry.h"
#include "StillScanner.h"

#include "app/ContentView.h"
#include "app/FolderPicker.h"
#include "help/HelpWindow.h"
#include "model/ScanError.h"
#include "services/PersistenceService.h"
#include "services/Scanner.h"
#include "state/AppState.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>

#include <condition_variable>
#include <mutex>

namespace {

// Renders the main window for combinations of screen, size and look, and the help window once.
// Each registered entry has two functions: one builds the scene in its starting look, the other
// runs once the scene is shown and calls switchLook, so the picture shows how the widgets take a
// live change of palette. A scene saves the application's palette at the start and puts it back
// when destroyed. Scenes must therefore not overlap, as one built during another's dark spell
// would save the dark palette as its own.
enum class Screen { landing, scanning, scanningLong, dashboard, history };
enum class Look { light, toDark, toLight };

// Counts at their widest: 99,999,999 files, and a remaining time that reads
// "< 1s remaining" (or, for the long one, minutes and seconds).
ScanProgress wideProgress(bool longRemaining)
{
    ScanProgress p;
    p.phase = ScanPhase::analyzing;
    p.filesScanned = 99'999'999;
    p.foldersScanned = 9'999'999;
    p.bytesScanned = 987'654'321'098;
    // Counted from the real time, as ContentView is handed no clock of its own.
    p.startTime = QDateTime::currentDateTime().addSecs(longRemaining ? -7000 : -5000);
    // Files and folders make 109,999,998 items. The short case leaves one item to do, a tiny
    // fraction of a second at the rate of the past 5,000 seconds. The long case has done a third
    // in 7,000 seconds, which leaves about 14,000, or 233 minutes and 20 seconds.
    p.estimatedTotalFiles = longRemaining ? 3 * 109'999'998 : 109'999'999;
    p.currentPath = QStringLiteral("/home/ada/Projects/web/node_modules/@babel/core/lib/config/files/index.js");
    return p;
}

class WindowScene : public QWidget
{
public:
    WindowScene(Screen screen, Look look) : m_saved(QApplication::palette()), m_look(look)
    {
        // A scene that will switch to light has to start dark, and before its view is built. The
        // initialiser has already saved the original palette by then.
        if (look == Look::toLight)
            QApplication::setPalette(DarkAppearance::palette(m_saved));
        m_store = std::make_unique<PersistenceService>(m_dir.path() + QStringLiteral("/history"));
        // The history is written before the state is made on the store, so the state can find it
        // there.
        for (const AnalysisResult& r : fixtures::history(QDateTime::currentDateTimeUtc()))
            m_store->save(r);
        const bool longRemaining = screen == Screen::scanningLong;
        auto scanner = std::make_shared<StillScanner>(wideProgress(longRemaining));
        m_state = std::make_unique<AppState>(AppState::Dependencies{[scanner] { return scanner; }, m_store.get()});
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new ContentView(*m_state, std::make_unique<IdlePicker>(), this);
        layout->addWidget(m_view);
        switch (screen) {
        case Screen::landing:
            break;
        case Screen::scanning:
        case Screen::scanningLong: {
            m_state->startScan(QUrl::fromLocalFile(QStringLiteral("/home/ada/Projects")));
            QDeadlineTimer deadline(5000);
            // Needs no test for a missing progress, since wideProgress supplies one for every
            // scene. Events have to run here for the scan's progress to reach the state.
            while (!m_state->scanProgress() && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            break;
        }
        case Screen::dashboard:
            m_state->setCurrentResult(fixtures::result());
            m_state->setCurrentView(AppView::dashboard);
            break;
        case Screen::history:
            m_state->setCurrentView(AppView::history);
            break;
        }
    }
    ~WindowScene() override
    {
        // The view refers to the state, so it goes first, and both are gone before the palette
        // changes back and could set off another restyling.
        delete m_view;
        m_state.reset();
        QApplication::setPalette(m_saved);
    }

    // Switches the desktop's appearance while the screen is shown.
    void switchLook()
    {
        // Both palettes derive from the saved one, not from the current one. For the light look
        // neither branch applies and only the events below run.
        if (m_look == Look::toDark)
            QApplication::setPalette(DarkAppearance::palette(m_saved));
        else if (m_look == Look::toLight)
            QApplication::setPalette(m_saved);
        // A palette change can post further work, such as relayouts, that only a later turn
        // handles.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

private:
    QPalette m_saved;
    Look m_look;
    // Declared before the store, so the folder is removed only after the store is gone.
    QTemporaryDir m_dir;
    std::unique_ptr<PersistenceService> m_store;
    std::unique_ptr<AppState> m_state;
    ContentView* m_view = nullptr;
};

// The help window, built light and switched live to dark.
class HelpScene : public QWidget
{
public:
    HelpScene() : m_saved(QApplication::palette())
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // Made without a parent; the layout makes it a child of the scene, so it is drawn as part
        // of it.
        m_help = new HelpWindow;
        layout->addWidget(m_help);
    }
    ~HelpScene() override
    {
        // Goes before the palette is restored, so the help window does not see a second switch.
        delete m_help;
        QApplication::setPalette(m_saved);
    }
    void switchLook()
    {
        QApplication::setPalette(DarkAppearance::palette(m_saved));
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

private:
    QPalette m_saved;
    HelpWindow* m_help;
};

// Adds 49 entries: three screens in four sizes and two looks make 24, the two scanning screens in
// four sizes and three looks another 24, and the help window one. A name reads like
// window-scanning-long-800x560-to-light.png.
struct Registration {
    Registration()
    {
        // The cast holds because an entry's second function is given the widget its first one
        // built; the two must name the same scene type.
        SnapshotRegistry::all().push_back({QStringLiteral("window-help-850x650-to-dark.png"), QSize(850, 650),
                                           [] { return std::make_unique<HelpScene>(); },
                                           [](QWidget& w) { static_cast<HelpScene&>(w).switchLook(); }});
        const std::pair<const char*, Screen> screens[] = {
            {"landing", Screen::landing},     {"scanning", Screen::scanning}, {"scanning-long", Screen::scanningLong},
            {"dashboard", Screen::dashboard}, {"history", Screen::history},
        };
        const std::pair<const char*, QSize> sizes[] = {{"1200x800", QSize(1200, 800)},
                                                        {"1000x640", QSize(1000, 640)},
                                                        {"960x640", QSize(960, 640)},
                                                        {"800x560", QSize(800, 560)}};
        const std::pair<const char*, Look> looks[] = {
            {"light", Look::light}, {"to-dark", Look::toDark}, {"to-light", Look::toLight}};
        for (const auto& [screenName, screen] : screens) {
            for (const auto& [sizeName, size] : sizes) {
                for (const auto& [lookName, look] : looks) {
                    const bool scanning = screen == Screen::scanning || screen == Screen::scanningLong;
                    if (look == Look::toLight && !scanning)
                        continue;
                    const QString name = QStringLiteral("window-%1-%2-%3.png")
                                             .arg(QString::fromLatin1(screenName), QString::fromLatin1(sizeName),
                                                  QString::fromLatin1(lookName));
                    // Copies for the lambda, which outlives the tables and, in C++17, cannot
                    // capture structured bindings.
                    const Screen s = screen;
                    const Look l = look;
                    SnapshotRegistry::all().push_back(
                        {name, size, [s, l] { return std::make_unique<WindowScene>(s, l); },
                         [](QWidget& w) { static_cast<WindowScene&>(w).switchLook(); }});
                }
            }
        }
    }
} registration;

}  // namespace
