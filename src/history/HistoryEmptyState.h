#pragma once

#include <QWidget>

class ProminentButton;
class QLabel;
class SymbolLabel;

// What the history screen shows below its header while nothing is stored:
// the clock symbol, "No Scan History", a two-line hint and a large "New Scan"
// button, centred in the whole area.
class HistoryEmptyState : public QWidget
{
    Q_OBJECT

public:
    explicit HistoryEmptyState(QWidget* parent = nullptr);

    ProminentButton* newScanButton() const { return m_newScan; }

signals:
    void newScanRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void syncColors();

    SymbolLabel* m_symbol;
    QLabel* m_title;
    QLabel* m_message;
    ProminentButton* m_newScan;
};
