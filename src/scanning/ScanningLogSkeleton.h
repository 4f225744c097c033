#pragma once

#include <QWidget>

// Five grey placeholder rows in the shape of activity-log rows (time, icon,
// name), in the log's box, shown until the first progress.
class ScanningLogSkeleton : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRows = 5;

    explicit ScanningLogSkeleton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
