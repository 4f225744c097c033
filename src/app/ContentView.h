#pragma once

#include "state/AppView.h"
#include "model/Error.h"

#include <QSize>
#include <QUrl>

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class AppState;
class DashboardView;
class DropOverlay;
class ErrorAlert;
class FileActions;
class FolderPicker;
class QAction;
class QSplitter;
class QVBoxLayout;
class SaveLocationPicker;
class SidebarView;
class WindowToolbar;

// The root of the main window: the sidebar beside the screen of the current
// view, the window-wide folder drop target with its overlay, the folder
// picker (opened whenever AppState::showFolderPicker turns true) and the one
// error alert.
class ContentView : public QWidget
{
    Q_OBJECT

public:
    // The sidebar's width: at least, ideally and at most.
    static constexpr int kSidebarMinWidth = 200;
    static constexpr int kSidebarIdealWidth = 250;
    static constexpr int kSidebarMaxWidth = 300;
    // `picker` null means the system's directory dialog.
    explicit ContentView(AppState& state, std::unique_ptr<FolderPicker> picker = nullptr, QWidget* parent = nullptr);
    ~ContentView() override;

    SidebarView* sidebar() const { return m_sidebar; }
    QSplitter* splitter() const { return m_splitter; }
    // The screen the detail area shows now.
    QWidget* detailView() const { return m_detail; }
    DropOverlay* dropOverlay() const { return m_overlay; }
    // The toolbar over the detail area: the shown screen's items, hidden
    // while it offers none.
    WindowToolbar* toolbar() const { return m_toolbar; }
    bool isDropTargeted() const;
    const ErrorAlert& errorAlert() const { return *m_alert; }
    // The toolbar actions the shown screen offers (none for most screens).
    QList<QAction*> toolbarActions() const;
    // What the dashboard acts through; null puts the desktop's own back.
    void setFileActions(std::unique_ptr<FileActions> actions);
    void setSaveLocationPicker(std::unique_ptr<SaveLocationPicker> picker);

signals:
    // The shown screen's toolbar actions; empty before a screen goes.
    void toolbarActionsChanged(const QList<QAction*>& actions);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Which screen the detail area shows; a dashboard only with a result.
    enum class Screen { landing, scanning, dashboard, history };
    Screen wantedScreen() const;
    void showScreen();
    void resultChanged();
    void openPickerIfAsked();
    void folderPicked(const std::vector<QUrl>& urls, const std::optional<Error>& error);
    void setDropTargeted(bool targeted);

    AppState& m_state;
    std::unique_ptr<FolderPicker> m_picker;
    QSplitter* m_splitter;
    SidebarView* m_sidebar;
    QWidget* m_detailArea;
    WindowToolbar* m_toolbar;
    QVBoxLayout* m_detailLayout = nullptr;
    QWidget* m_detail = nullptr;
    Screen m_screen = Screen::landing;
    DropOverlay* m_overlay;
    ErrorAlert* m_alert;
    bool m_pickerOpen = false;
    std::unique_ptr<FileActions> m_fileActions;
    std::unique_ptr<SaveLocationPicker> m_savePicker;
};
