#pragma once

#include <QMainWindow>
#include <QSize>

#include <memory>

class AppState;
class ContentView;
class FolderPicker;
class WindowToolbar;

// The main window: ContentView under the menu bar, 1200 by 800 to begin with
// (less on a screen with less room), titled "Corvellian Spur". Its size is the
// user's: no screen shown inside it makes it grow.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(AppState& state, std::unique_ptr<FolderPicker> picker = nullptr, QWidget* parent = nullptr);

    ContentView* contentView() const { return m_content; }
    // The toolbar, which runs over the detail area beside the sidebar.
    WindowToolbar* toolbar() const;

    static constexpr QSize kDefaultSize{1200, 800};
    // The size the window opens at on a screen whose available area is
    // `available`: the default, bounded by that area less a frame's room.
    static QSize initialSize(const QSize& available);
    static constexpr QSize kFrameAllowance{16, 48};
    // The one minimum the window asks of the window manager, whatever screen it
    // shows and whether the toolbar is up: the least room in which every
    // screen fits beside the sidebar at its narrowest with no sideways scroll
    // (the scanning screen's fixed scanner panel beside its details closed
    // up, the dashboard's cards one above the other), and which a screen of
    // 1024 by 600 still holds.
    static constexpr QSize kMinimumSize{790, 550};

    QSize minimumSizeHint() const override { return kMinimumSize; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ContentView* m_content;
};
