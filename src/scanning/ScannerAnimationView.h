#pragma once

#include "model/ScanProgress.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>

// The scanner panel's centre piece: a ring with a turning arc around the
// phase symbol and the item count, above the phase title, its subtitle and
// the name of the entry being looked at.
class ScannerAnimationView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRing = 160;

    explicit ScannerAnimationView(QWidget* parent = nullptr);

    void setProgress(const std::optional<ScanProgress>& progress);
    // Degrees, clockwise; owned by the screen, read here.
    void setRotationAngle(double degrees);
    double rotationAngle() const { return m_angle; }

    // What is drawn, for the screen's tests.
    QString iconName() const { return m_icon; }
    // Empty without progress.
    QString countText() const { return m_count; }
    QString title() const { return m_title; }
    std::optional<QString> subtitle() const { return m_subtitle; }
    // Absent when no path line is drawn.
    std::optional<QString> pathLine() const { return m_path; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int statusHeight() const;
    QRect ringRect() const;

    double m_angle = 0;
    bool m_hasProgress = false;
    QString m_icon;
    QString m_count;
    QString m_title;
    std::optional<QString> m_subtitle;
    std::optional<QString> m_path;
    QFont m_iconFont;
    QFont m_countFont;
    QFont m_itemsFont;
    QFont m_titleFont;
    QFont m_subtitleFont;
    QFont m_pathFont;
};
