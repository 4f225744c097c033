#pragma once

#include <QFont>
#include <QWidget>

class QVariantAnimation;

// "Progress" with the whole percent, above a thin bar whose blue-to-purple
// fill eases to each new fraction over 0.3 s.
class ScanProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit ScanProgressBar(double percentage = 0, QWidget* parent = nullptr);

    double percentage() const { return m_percentage; }
    // A finite fraction from 0 to 1; anything else is brought into that range.
    void setPercentage(double percentage);
    QString percentText() const;
    // The fraction the fill shows at this moment of its animation.
    double shownFraction() const { return m_shown; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_percentage = 0;
    double m_shown = 0;
    QVariantAnimation* m_animation;
    QFont m_labelFont;
    QFont m_percentFont;
};
