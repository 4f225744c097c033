#pragma once

#include <QMainWindow>

#include <memory>

class AppState;
class ContentView;
class FolderPicker;
class WindowToolbar;

// The main window: ContentView under the menu bar, 1200 by 800 to begin with,
// titled "Corvellian Spur".
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(AppState& state, std::unique_ptr<FolderPicker> picker = nullptr, QWidget* parent = nullptr);

    ContentView* contentView() const { return m_content; }
    WindowToolbar* toolbar() const { return m_toolbar; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ContentView* m_content;
    WindowToolbar* m_toolbar;
};
