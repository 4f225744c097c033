#pragma once

#include <QWidget>

class QVariantAnimation;

// The bar of a folder-tree build: a faint track and, from the leading edge, an
// orange-to-yellow fill as wide as the share of folders done. Changes of the
// share ease in and out over 0.3 s.
class FolderBuildProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit FolderBuildProgressBar(QWidget* parent = nullptr);

    // The share done, 0..1; what is drawn follows it (at once when animations are off).
    void setFraction(double fraction);
    double fraction() const { return m_target; }
    double shownFraction() const { return m_shown; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_target = 0;
    double m_shown = 0;
    QVariantAnimation* m_animation;
};
