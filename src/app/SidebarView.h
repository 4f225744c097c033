#pragma once

#include <QList>
#include <QWidget>

class AppState;
class QLabel;
class QVBoxLayout;
class RecentScanRow;
class SidebarRow;

// The main window's sidebar: "Analyze" (New Scan, Current Analysis while a
// result is on show), "History" (Past Scans) and "Recent" (the five newest
// stored results). Its selection follows AppState::currentView both ways; no
// row stands for the scanning screen.
class SidebarView : public QWidget
{
    Q_OBJECT

public:
    // How many stored results the "Recent" section lists.
    static constexpr int kRecentCount = 5;

    explicit SidebarView(AppState& state, QWidget* parent = nullptr);

    // The selectable rows shown now, top to bottom.
    QList<SidebarRow*> rows() const;
    // The rows of the "Recent" section, newest first.
    QList<RecentScanRow*> recentRows() const { return m_recentRows; }
    // The section titles shown now, top to bottom.
    QStringList sectionTitles() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void syncSelection();
    void syncCurrentAnalysis();
    void rebuildRecent();

    AppState& m_state;
    SidebarRow* m_newScan;
    SidebarRow* m_currentAnalysis;
    SidebarRow* m_pastScans;
    QLabel* m_recentTitle;
    QVBoxLayout* m_recentLayout;
    QList<RecentScanRow*> m_recentRows;
    QList<QLabel*> m_sectionLabels;
};
