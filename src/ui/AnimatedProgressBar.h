#pragma once

#include <QString>
#include <QWidget>

class QPainter;
class QVariantAnimation;

// A thin bar: a faint track and, from the leading edge, a fill with a linear
// gradient between two theme colours, as wide as the share done. Changes of
// the share ease in and out over 0.3 s (at once when animations are off or
// the bar is hidden). By itself it is the bar alone, `barHeight` high; a bar
// with more around it paints the bar with paintBar into its own track.
class AnimatedProgressBar : public QWidget
{
    Q_OBJECT
public:
    // `fromColour` and `toColour` are theme colour names, leading to trailing.
    AnimatedProgressBar(QString fromColour, QString toColour, int barHeight, QWidget* parent = nullptr);

    // The share done, 0..1; anything else (not finite included) is brought into that range.
    void setFraction(double fraction);
    double fraction() const { return m_target; }
    // The share the fill shows at this moment of its animation.
    double shownFraction() const { return m_shown; }
    int barHeight() const { return m_barHeight; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Paints the track and the fill into `track`.
    void paintBar(QPainter& painter, const QRectF& track) const;

private:
    const QString m_fromColour;
    const QString m_toColour;
    const int m_barHeight;
    double m_target = 0;
    double m_shown = 0;
    QVariantAnimation* m_animation;
};
