#pragma once

#include "model/AnalysisResult.h"
#include "ui/CardFrame.h"

class ElidingLabel;
class QLabel;
class QPushButton;
class SymbolLabel;
class SymbolTextLabel;

// The dashboard's header card: the scanned folder's name, its path (one line,
// shortened in the middle), the scan date, the scan's duration, and the
// "Rescan" button.
class DashboardHeader : public CardFrame
{
    Q_OBJECT
public:
    explicit DashboardHeader(QWidget* parent = nullptr);

    void setResult(const AnalysisResult& result);

    QString nameText() const;
    QString pathText() const;
    QString dateText() const;
    QString durationText() const;
    QPushButton* rescanButton() const { return m_rescan; }

signals:
    void rescanRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void syncColors();

    SymbolLabel* m_folder;
    ElidingLabel* m_name;
    SymbolTextLabel* m_path;
    QLabel* m_firstBullet;
    SymbolTextLabel* m_date;
    QLabel* m_secondBullet;
    QLabel* m_duration;
    QPushButton* m_rescan;
};
