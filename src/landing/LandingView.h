#pragma once

#include "model/AnalysisResult.h"

#include <QList>
#include <QWidget>

class AppState;
class DropZoneBox;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
class RecentScanCard;

// The start screen: the hero, the drop zone, "Select Folder" and, while
// stored results exist, the strip of the five most recent ones. A folder
// dropped anywhere on the screen starts a scan, also while one runs. Where
// the room it is shown in is too short for its full spacing, the main block
// closes up (8 around and 12 between its parts instead of 40 and 32).
class LandingView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRecentCount = 5;

    explicit LandingView(AppState& state, QWidget* parent = nullptr);

    bool isTargeted() const { return m_targeted; }
    DropZoneBox* dropZone() const { return m_dropZone; }
    bool showsRecentStrip() const;
    QList<RecentScanCard*> recentCards() const { return m_cards; }
    bool isCompact() const { return m_compact; }
    QScrollArea* scrollArea() const { return m_scroll; }

    void selectFolder();
    void viewAllHistory();
    void openRecentScan(const AnalysisResult& result);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildMainBlock();
    QWidget* buildRecentStrip();
    void rebuildRecentCards();
    void setTargeted(bool targeted);
    void fitToRoom();
    void setCompact(bool compact);

    AppState& m_state;
    bool m_targeted = false;
    DropZoneBox* m_dropZone = nullptr;
    QWidget* m_strip = nullptr;
    QHBoxLayout* m_cardRow = nullptr;
    QList<RecentScanCard*> m_cards;
    QVBoxLayout* m_mainLayout = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    bool m_compact = false;
};
