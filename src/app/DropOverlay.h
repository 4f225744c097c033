#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;

// What the main window shows over everything while a folder is dragged over
// it: an accent tint and a card saying "Drop folder to analyze" (and, over
// the dashboard, "This will start a new scan"). It lets every event through.
class DropOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit DropOverlay(QWidget* parent = nullptr);

    // Shows or hides the overlay, fading over 0.2 s when animations are on.
    void setTargeted(bool targeted);
    bool isTargeted() const { return m_targeted; }
    void setShowsNewScanNote(bool shows);
    bool showsNewScanNote() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_targeted = false;
    QWidget* m_card;
    QLabel* m_note;
    QGraphicsOpacityEffect* m_opacity;
    QPropertyAnimation* m_fade;
};
