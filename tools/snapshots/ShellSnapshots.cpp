// The main window's content: the landing screen with and without recent
// results, the sidebar with a current result, the drop overlay and the error
// alert; and the help window.
#include "Fixtures.h"
#include "IdleServices.h"
#include "SnapshotRegistry.h"

#include "state/AppState.h"
#include "app/ContentView.h"
#include "app/ErrorAlert.h"
#include "model/FileNameCodec.h"
#include "app/FolderPicker.h"
#include "help/HelpWindow.h"
#include "services/PersistenceService.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The main window's content on its own application state, whose history
// folder holds the given results.
class MainScene : public QWidget
{
public:
    explicit MainScene(const std::vector<AnalysisResult>& history)
    {
        m_store = std::make_unique<PersistenceService>(m_dir.path() + QStringLiteral("/history"));
        for (const AnalysisResult& r : history)
            m_store->save(r);
        m_state = std::make_unique<AppState>(AppState::Dependencies{{}, m_store.get()});
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new ContentView(*m_state, std::make_unique<IdlePicker>(), this);
        layout->addWidget(m_view);
    }
    ~MainScene() override { delete m_view; }

    AppState& state() { return *m_state; }
    ContentView& view() { return *m_view; }

    // Lays a picture of a separate window (the alert) over the scene, centred
    // near the top as the window manager places a window-modal dialog, with
    // a title bar standing in for the window manager's.
    void showWindowOnTop(QWidget& window)
    {
        const QPixmap picture = framed(window.grab(), window.windowTitle());
        auto* shade = new QLabel(this);
        shade->setPixmap(picture);
        shade->adjustSize();
        shade->move((width() - shade->width()) / 2, height() / 4);
        shade->show();
        shade->raise();
    }

private:
    static QPixmap framed(const QPixmap& picture, const QString& title)
    {
        const int border = 1, bar = 28;
        QPixmap out(picture.size() + QSize(2 * border, 2 * border + bar));
        out.fill(QColor(0, 0, 0, 90));
        QPainter p(&out);
        const QRect titleBar(border, border, picture.width(), bar);
        p.fillRect(titleBar, QColor(0xdd, 0xdd, 0xdd));
        QFont font = p.font();
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(titleBar, Qt::AlignCenter, title);
        p.drawPixmap(border, border + bar, picture);
        return out;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<PersistenceService> m_store;
    std::unique_ptr<AppState> m_state;
    ContentView* m_view = nullptr;
};

// The history with its dates told relative to the moment of rendering.
std::vector<AnalysisResult> recentHistory() { return fixtures::history(QDateTime::currentDateTimeUtc()); }

std::unique_ptr<QWidget> landingEmpty() { return std::make_unique<MainScene>(std::vector<AnalysisResult>{}); }

std::unique_ptr<QWidget> landingRecent() { return std::make_unique<MainScene>(recentHistory()); }

std::unique_ptr<QWidget> sidebarCurrent()
{
    auto scene = std::make_unique<MainScene>(recentHistory());
    scene->state().setCurrentResult(scene->state().scanHistory().front());
    scene->state().setCurrentView(AppView::dashboard);
    return scene;
}

// The landing screen with a scan of the file system's root the newest of
// the recent rows, which then shows the path itself.
std::unique_ptr<QWidget> sidebarRoot()
{
    std::vector<AnalysisResult> history = recentHistory();
    const auto root = std::find_if(history.begin(), history.end(),
                                   [](const AnalysisResult& r) { return r.rootPath == QStringLiteral("/"); });
    if (root != history.end()) {
        AnalysisResult r = *root;
        history.erase(root);
        r.scanDate = QDateTime::currentDateTimeUtc();
        history.insert(history.begin(), std::move(r));
    }
    return std::make_unique<MainScene>(history);
}

void hoverAFolder(QWidget& widget)
{
    auto& scene = static_cast<MainScene&>(widget);
    static QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/home/ada/Downloads"))});
    QDragEnterEvent enter(QPoint(100, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&scene.view(), &enter);
}

void hoverTheLandingScreen(QWidget& widget)
{
    auto& scene = static_cast<MainScene&>(widget);
    static QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/home/ada/Downloads"))});
    QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(scene.view().detailView(), &enter);
}

// Sets `error` on the scene's state and brings its alert up over the window.
void raiseError(QWidget& widget, const AppError& error)
{
    auto& scene = static_cast<MainScene&>(widget);
    scene.state().setError(error);
    QMessageBox* box = scene.view().errorAlert().box();
    if (!box)
        return;
    QCoreApplication::processEvents();
    box->adjustSize();
    scene.showWindowOnTop(*box);
}

void raiseAlert(QWidget& widget)
{
    raiseError(widget, AppError(AppError::Kind::scanFailed,
                                QStringLiteral("Cannot access directory: /media/ada/Backup Drive/Photos, 2019–2024")));
}

// The alert of a file action the desktop could not carry out, over the dashboard.
void raiseRevealAlert(QWidget& widget)
{
    raiseError(widget,
               AppError::revealFailed(FileNameCodec::decode(std::string("/home/ada/Downloads/\xff" "bad-bytes\xe9.bin"))));
}

// The alert of a save that did not fit on the disk, over the dashboard.
void raiseSaveAlert(QWidget& widget)
{
    raiseError(widget, AppError(AppError::Kind::saveFailed,
                                QStringLiteral("Cannot write /home/ada/.local/share/Corvellianspur/"
                                               "scan_0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11.json: No space left on device")));
}

std::unique_ptr<QWidget> helpWindow()
{
    auto window = std::make_unique<HelpWindow>();
    return window;
}

struct Registration {
    Registration()
    {
        const QSize main(1200, 800);
        auto& all = SnapshotRegistry::all();
        all.push_back({QStringLiteral("landing-empty.png"), main, landingEmpty, {}});
        all.push_back({QStringLiteral("landing-recent.png"), main, landingRecent, {}});
        all.push_back({QStringLiteral("landing-drop-targeted.png"), main, landingEmpty, hoverTheLandingScreen});
        all.push_back({QStringLiteral("main-sidebar-current.png"), main, sidebarCurrent, {}});
        all.push_back({QStringLiteral("main-sidebar-root-scan.png"), QSize(800, 560), sidebarRoot, {}});
        all.push_back({QStringLiteral("main-drop-overlay.png"), main, sidebarCurrent, hoverAFolder});
        all.push_back({QStringLiteral("main-alert.png"), main, landingRecent, raiseAlert});
        all.push_back({QStringLiteral("main-alert-reveal-failed.png"), main, sidebarCurrent, raiseRevealAlert});
        all.push_back({QStringLiteral("main-alert-save-failed.png"), main, sidebarCurrent, raiseSaveAlert});
        all.push_back({QStringLiteral("help-window.png"), QSize(850, 650), helpWindow, {}});
    }
} registration;

}  // namespace
