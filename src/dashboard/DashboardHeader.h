#pragma once

#include "model/AnalysisResult.h"
#include "ui/CardFrame.h"

class ElidingLabel;
class QHBoxLayout;
class QLabel;
class QPushButton;
class SymbolLabel;
class SymbolTextLabel;
class QVBoxLayout;

// The dashboard's header card: the scanned folder's name, its path (one line,
// shortened in the middle), the scan date, the scan's duration, and the
// "Rescan" button. Where the path, the date and the duration do not fit on one
// line, the path takes a line of its own above the other two.
class DashboardHeader : public CardFrame
{
    Q_OBJECT
public:
    explicit DashboardHeader(QWidget* parent = nullptr);

    void setResult(const AnalysisResult& result);

    QString nameText() const;
    QString pathText() const;
    // The path as drawn, after any shortening.
    QString shownPathText() const;
    bool pathOnItsOwnLine() const { return m_pathOnItsOwnLine; }
    QString dateText() const;
    QString durationText() const;
    QPushButton* rescanButton() const { return m_rescan; }

signals:
    void rescanRequested();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void syncColors();
    void placePath();

    SymbolLabel* m_folder;
    ElidingLabel* m_name;
    SymbolTextLabel* m_path;
    QLabel* m_firstBullet;
    SymbolTextLabel* m_date;
    QLabel* m_secondBullet;
    QLabel* m_duration;
    QPushButton* m_rescan;
    QVBoxLayout* m_column = nullptr;
    QHBoxLayout* m_infoRow = nullptr;
    bool m_pathOnItsOwnLine = false;
};
