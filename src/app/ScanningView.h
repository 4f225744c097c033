#pragma once

#include <QWidget>

class AppState;
class QLabel;

// The screen shown while a scan runs: its phase and counts, and a way to cancel.
class ScanningView : public QWidget
{
    Q_OBJECT

public:
    explicit ScanningView(AppState& state, QWidget* parent = nullptr);

private:
    void refresh();

    AppState& m_state;
    QLabel* m_phase = nullptr;
    QLabel* m_counts = nullptr;
    QLabel* m_path = nullptr;
};
