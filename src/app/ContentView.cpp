/*
 * Lays out the main window and keeps its detail area in step with AppState, whose signals lead to
 * a rebuilt screen, a new result for the shown dashboard or an open folder picker. wantedScreen()
 * alone decides which screen belongs to the current state, and showScreen() replaces the old one.
 * Picked folders go to startScan() and dropped ones through FolderDrop, so the resulting view
 * change comes back as a signal. The window owns the file actions and the save picker, and lends
 * them to each dashboard it builds.
 */
#include "app/ContentView.h"

#include "state/AppState.h"
#include "app/DialogFolderPicker.h"
#include "app/DropOverlay.h"
#include "app/ErrorAlert.h"
#include "ui/FolderDrop.h"
#include "landing/LandingView.h"
#include "scanning/ScanningView.h"
#include "app/SidebarView.h"
#include "app/WindowToolbar.h"
#include "dashboard/DashboardView.h"
#include "history/HistoryView.h"
#include "ui/DesktopFileActions.h"
#include "ui/DialogSaveLocationPicker.h"
#include "ui/ToolbarActionProvider.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPointer>
#include <QSplitter>
#include <QVBoxLayout>

// Members are initialised in the header's order, so m_detailArea must stay declared before
// m_toolbar, which takes it as parent. The sidebar and detail area have no parent until the
// splitter adopts them.
ContentView::ContentView(AppState& state, std::unique_ptr<FolderPicker> picker, QWidget* parent)
    : QWidget(parent),
      m_state(state),
      m_picker(picker ? std::move(picker) : std::make_unique<DialogFolderPicker>()),
      m_splitter(new QSplitter(Qt::Horizontal, this)),
      m_sidebar(new SidebarView(state)),
      m_detailArea(new QWidget),
      m_toolbar(new WindowToolbar(m_detailArea)),
      m_overlay(nullptr),
      m_alert(nullptr),
      m_fileActions(std::make_unique<DesktopFileActions>()),
      m_savePicker(std::make_unique<DialogSaveLocationPicker>())
{
    setObjectName(QStringLiteral("contentView"));
    setWindowTitle(QStringLiteral("Corvellian Spur"));
    setAcceptDrops(true);

    m_sidebar->setMinimumWidth(kSidebarMinWidth);
    m_sidebar->setMaximumWidth(kSidebarMaxWidth);
    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(m_detailArea);
    m_splitter->setCollapsible(0, false);
    m_splitter->setCollapsible(1, false);
    // Extra width goes to the detail area: widening the window by 200 leaves the sidebar as it
    // was.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setHandleWidth(1);
    m_splitter->setSizes({kSidebarIdealWidth, 1000});
    // The toolbar runs over the detail area only, so that the sidebar's rows
    // keep their places whether the shown screen offers toolbar items or not.
    // Each screen scrolls inside itself: the detail area holds it as it is.
    m_detailArea->setObjectName(QStringLiteral("detailArea"));
    m_detailLayout = new QVBoxLayout(m_detailArea);
    m_detailLayout->setContentsMargins(0, 0, 0, 0);
    m_detailLayout->setSpacing(0);
    m_detailLayout->addWidget(m_toolbar);
    // Connected before the first showScreen(), or the toolbar would miss the first screen's
    // actions.
    connect(this, &ContentView::toolbarActionsChanged, m_toolbar, &WindowToolbar::setScreenActions);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    // Created after the splitter, because later siblings are stacked on top and the overlay has to
    // cover both panes.
    m_overlay = new DropOverlay(this);
    m_alert = new ErrorAlert(state, this);

    connect(&m_state, &AppState::currentViewChanged, this, &ContentView::showScreen);
    connect(&m_state, &AppState::currentResultChanged, this, &ContentView::resultChanged);
    connect(&m_state, &AppState::showFolderPickerChanged, this, &ContentView::openPickerIfAsked);
    m_screen = wantedScreen();
    showScreen();
    // The request may have been set before the connection existed, in which case no signal would
    // come for it.
    openPickerIfAsked();
}

ContentView::~ContentView() = default;

ContentView::Screen ContentView::wantedScreen() const
{
    switch (m_state.currentView()) {
    case AppView::landing: return Screen::landing;
    case AppView::scanning: return Screen::scanning;
    // Without a result the dashboard has nothing to show, so landing stands in. When a result
    // arrives, resultChanged() sees the mismatch and builds the dashboard.
    case AppView::dashboard: return m_state.currentResult() ? Screen::dashboard : Screen::landing;
    case AppView::history: return Screen::history;
    }
    // Reached only if the view holds a value outside the enumerators.
    return Screen::landing;
}

// A change of the screen value always builds the screen afresh, with its own
// state at its start values.
void ContentView::showScreen()
{
    if (m_detail) {
        // Nothing in the toolbar may act on the screen that goes.
        emit toolbarActionsChanged({});
        // deleteLater() leaves the widget alive until the event loop runs, so it is hidden and
        // taken out of the layout now to make room for its successor.
        m_detail->hide();
        m_detailLayout->removeWidget(m_detail);
        // The old screen may be the one whose button caused the change.
        m_detail->deleteLater();
        m_detail = nullptr;
    }
    m_screen = wantedScreen();
    switch (m_screen) {
    case Screen::landing: m_detail = new LandingView(m_state, m_detailArea); break;
    case Screen::scanning: m_detail = new ScanningView(m_state, m_detailArea); break;
    case Screen::dashboard: {
        auto* dashboard = new DashboardView(m_state, *m_state.currentResult(), m_detailArea);
        // The dashboard gets plain pointers and owns neither object. On destruction these members
        // go before QWidget deletes its children, so the dashboard's destructor must not use them.
        dashboard->setFileActions(m_fileActions.get());
        dashboard->setSaveLocationPicker(m_savePicker.get());
        m_detail = dashboard;
        break;
    }
    case Screen::history: m_detail = new HistoryView(m_state, m_detailArea); break;
    }
    // The stretch gives the screen all the height the toolbar leaves.
    m_detailLayout->addWidget(m_detail, 1);
    m_detail->show();
    m_overlay->setShowsNewScanNote(m_state.currentView() == AppView::dashboard);
    // Comes last because toolbarActions() asks m_detail, which must already be the new screen.
    emit toolbarActionsChanged(toolbarActions());
}

QList<QAction*> ContentView::toolbarActions() const
{
    // A screen offers actions by also implementing this interface. A null m_detail casts to null
    // and ends in the empty list.
    if (const auto* provider = dynamic_cast<const ToolbarActionProvider*>(m_detail))
        return provider->toolbarActions();
    return {};
}

void ContentView::setFileActions(std::unique_ptr<FileActions> actions)
{
    // The assignment destroys the former object, so a dashboard on show must get the new pointer
    // at once. Later dashboards receive it in showScreen().
    m_fileActions = actions ? std::move(actions) : std::make_unique<DesktopFileActions>();
    if (auto* dashboard = qobject_cast<DashboardView*>(m_detail))
        dashboard->setFileActions(m_fileActions.get());
}

void ContentView::setSaveLocationPicker(std::unique_ptr<SaveLocationPicker> picker)
{
    m_savePicker = picker ? std::move(picker) : std::make_unique<DialogSaveLocationPicker>();
    if (auto* dashboard = qobject_cast<DashboardView*>(m_detail))
        dashboard->setSaveLocationPicker(m_savePicker.get());
}

// While the dashboard stays, a new current result is handed to the same screen.
void ContentView::resultChanged()
{
    // Covers a result arriving while landing stands in for the dashboard, and one cleared while
    // the dashboard is up. Past this test, a dashboard screen implies that a result is present, so
    // the dereference below holds.
    if (wantedScreen() != m_screen) {
        showScreen();
        return;
    }
    if (m_screen == Screen::dashboard)
        static_cast<DashboardView*>(m_detail)->setResult(*m_state.currentResult());
}

void ContentView::openPickerIfAsked()
{
    // The second test keeps a repeated request from opening another picker over the first.
    if (!m_state.showFolderPicker() || m_pickerOpen)
        return;
    m_pickerOpen = true;
    // The outcome may arrive after this widget is gone; the QPointer is then null and the outcome
    // is dropped.
    m_picker->open(window(), [self = QPointer<ContentView>(this)](FolderPicker::Outcome outcome) {
        if (!self)
            return;
        // Cleared before the state changes and the outcome is handled, so that a new request
        // raised by either can open the picker again.
        self->m_pickerOpen = false;
        self->m_state.setShowFolderPicker(false);
        self->folderPicked(outcome.urls, outcome.error);
    });
}

// An error takes precedence over any folders. Only the first folder is scanned, and an empty list
// without an error changes nothing.
void ContentView::folderPicked(const std::vector<QUrl>& urls, const std::optional<Error>& error)
{
    if (error) {
        m_state.setError(AppError::scanFailed(*error));
        return;
    }
    if (!urls.empty())
        m_state.startScan(urls.front());
}

bool ContentView::isDropTargeted() const { return m_overlay->isTargeted(); }

void ContentView::setDropTargeted(bool targeted)
{
    // The note is brought up to date before the overlay appears.
    if (targeted)
        m_overlay->setShowsNewScanNote(m_state.currentView() == AppView::dashboard);
    m_overlay->setTargeted(targeted);
}

void ContentView::dragEnterEvent(QDragEnterEvent* event)
{
    // The overlay shows during a scan too; only the drop itself is refused then.
    if (FolderDrop::takeDrag(event))
        setDropTargeted(true);
}

void ContentView::dragMoveEvent(QDragMoveEvent* event) { FolderDrop::takeDrag(event); }

void ContentView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void ContentView::dropEvent(QDropEvent* event)
{
    // A drop ends the drag without a leave event, so the overlay is cleared here, before the scan
    // test can return.
    setDropTargeted(false);
    if (m_state.isScanning()) {
        event->ignore();
        return;
    }
    FolderDrop::takeDrop(m_state, event);
}

void ContentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The overlay is in no layout, so it has to be fitted to the window by hand at each resize.
    m_overlay->setGeometry(rect());
}
