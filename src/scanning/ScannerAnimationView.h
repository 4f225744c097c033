#pragma once

#include "model/ScanProgress.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

// The scanner panel's centre piece: a ring with a turning arc around the
// phase symbol and the item count, above the phase title, its subtitle and
// the name of the entry being looked at.
//
// The ring's side and the gaps below it are the panel's to close up in a
// short window; they start at their full sizes.
class ScannerAnimationView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRing = 160;
    static constexpr int kRingToStatus = 16;
    static constexpr int kStatusGap = 6;

    // The ring's side and the two gaps: between the ring and the title, and
    // between one status line and the next.
    struct Spacing {
        int ring = kRing;
        int ringToStatus = kRingToStatus;
        int statusGap = kStatusGap;
        bool operator==(const Spacing&) const = default;
    };

    explicit ScannerAnimationView(QWidget* parent = nullptr);

    void setProgress(const std::optional<ScanProgress>& progress);
    // Degrees, clockwise; owned by the screen, read here.
    void setRotationAngle(double degrees);
    double rotationAngle() const { return m_angle; }

    Spacing spacing() const { return m_spacing; }
    void setSpacing(const Spacing& spacing);
    // The height the view asks for with `spacing` and the lines it shows now.
    int heightFor(const Spacing& spacing) const;
    // The lines under the ring and their heights, top to bottom: the title,
    // then the subtitle and the path line where they are shown.
    std::vector<int> statusLineHeights() const;

    // What is drawn, for the screen's tests.
    QString iconName() const { return m_icon; }
    // Empty without progress.
    QString countText() const { return m_count; }
    QString title() const { return m_title; }
    std::optional<QString> subtitle() const { return m_subtitle; }
    // Absent when no path line is drawn.
    std::optional<QString> pathLine() const { return m_path; }
    // The square of the ring and the line box of each status text as drawn
    // at the view's present size, title first.
    QRect ringRect() const;
    std::vector<QRect> statusLineBoxes() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int statusHeight(int gap) const;

    double m_angle = 0;
    Spacing m_spacing;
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
