#pragma once

#include "model/AnalysisResult.h"

#include <QDateTime>
#include <QWidget>

class ElidingLabel;

// A card of the landing screen's recent-scans strip: the folder's name, its
// size and how long ago it was scanned. A click reports `clicked`.
class RecentScanCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 180;

    explicit RecentScanCard(const AnalysisResult& result, QWidget* parent = nullptr);

    const AnalysisResult& result() const { return m_result; }
    QString nameText() const;
    QString sizeText() const;
    // The relative date, as of the last time the card was drawn.
    QString dateText() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    AnalysisResult m_result;
    ElidingLabel* m_name;
    ElidingLabel* m_size;
    ElidingLabel* m_date;
    bool m_pressed = false;
};
