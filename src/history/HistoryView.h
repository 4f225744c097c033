#pragma once

#include <QWidget>

class AppState;
class QLabel;

// The scan-history screen.
class HistoryView : public QWidget
{
    Q_OBJECT

public:
    explicit HistoryView(AppState& state, QWidget* parent = nullptr);

private:
    void refresh();

    AppState& m_state;
    QLabel* m_list = nullptr;
};
