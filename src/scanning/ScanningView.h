#pragma once

#include "scanning/ScanningViewState.h"

#include <QElapsedTimer>
#include <QWidget>

#include <memory>

class ActivityLogView;
class AppState;
class PhaseStepsIndicator;
class QScrollArea;
class QTimer;
class ScanCounterBox;
class ScanMetricCard;
class ScanProgressBar;
class ScanStatBox;
class ScannerAnimationView;
class ScanningBreadcrumb;
class ScanningPathLine;
class ScanningText;
class ShimmerModifier;
struct ScanningFigures;

// The screen shown while a scan runs: the scanner panel on the left (ring,
// counters, rates, times, progress, "Cancel") and the details on the right
// (phase strip, performance, current location, statistics, activity log, or
// shimmering placeholders before the first progress).
//
// It redraws on every progress copy of AppState and once a second from its
// own timer, which runs only while the screen is shown. A redraw only sets
// new values on widgets whose sizes do not follow their values, so a poll
// repaints and never lays the screen out again.
class ScanningView : public QWidget
{
    Q_OBJECT

public:
    explicit ScanningView(AppState& state, QWidget* parent = nullptr);
    // `clock` gives "now" for the log's time stamps and the elapsed and remaining times.
    ScanningView(AppState& state, ScanningViewState::Clock clock, QWidget* parent = nullptr);
    ~ScanningView() override;

    // One tick of the one-second timer: the rates move on and the screen redraws.
    void tick();
    bool isTimerRunning() const;

    const ScanningViewState& viewState() const { return *m_viewState; }
    // For tests and snapshots that set the screen's own state up directly;
    // the change shows at the next redraw.
    ScanningViewState& viewState() { return *m_viewState; }

    static QString formatBytesShort(qint64 bytes) { return ScanningViewState::formatBytesShort(bytes); }
    static QStringList pathComponents(const QString& path) { return ScanningViewState::pathComponents(path); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildScannerPanel();
    QWidget* buildLiveStats();
    QWidget* buildDetailsPanel();
    QWidget* buildLiveSections();
    QWidget* buildPlaceholderColumn();
    void refresh();
    void showFigures(const ScanningFigures& figures);
    void showLocation(const QString& path);
    void advanceRotation();

    AppState& m_state;
    ScanningViewState::Clock m_clock;
    std::unique_ptr<ScanningViewState> m_viewState;
    QTimer* m_updateTimer = nullptr;
    QTimer* m_frameTimer = nullptr;
    QElapsedTimer m_sinceAppear;
    bool m_left = false;
    bool m_hasProgress = false;
    // Whether the location shows its waiting box; unset until the first progress.
    std::optional<bool> m_locationWaiting;

    // Scanner panel.
    ScannerAnimationView* m_animation = nullptr;
    ScanCounterBox* m_files = nullptr;
    ScanCounterBox* m_folders = nullptr;
    ScanningText* m_dataScanned = nullptr;
    ScanningText* m_itemsPerSecond = nullptr;
    ScanningText* m_elapsed = nullptr;
    ScanningText* m_throughput = nullptr;
    ScanningText* m_remaining = nullptr;
    ScanProgressBar* m_panelBar = nullptr;

    // Details panel.
    QWidget* m_headerSpinnerRow = nullptr;
    PhaseStepsIndicator* m_phaseSteps = nullptr;
    QWidget* m_liveSections = nullptr;
    ShimmerModifier* m_placeholder = nullptr;
    ScanMetricCard* m_scanRate = nullptr;
    ScanMetricCard* m_throughputCard = nullptr;
    ScanMetricCard* m_averageFileSize = nullptr;
    ScanMetricCard* m_itemsPerFolder = nullptr;
    QWidget* m_waitingBox = nullptr;
    QScrollArea* m_breadcrumbScroll = nullptr;
    ScanningBreadcrumb* m_breadcrumb = nullptr;
    ScanningPathLine* m_pathLine = nullptr;
    ScanStatBox* m_totalFiles = nullptr;
    ScanStatBox* m_totalFolders = nullptr;
    ScanStatBox* m_totalItems = nullptr;
    ScanStatBox* m_dataScannedStat = nullptr;
    ScanStatBox* m_elapsedStat = nullptr;
    ScanStatBox* m_remainingStat = nullptr;
    QWidget* m_statsBarHolder = nullptr;
    ScanProgressBar* m_statsBar = nullptr;
    ActivityLogView* m_activityLog = nullptr;
};
