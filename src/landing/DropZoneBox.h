#pragma once

#include <QWidget>

class QVariantAnimation;

// The landing screen's drop zone: a dashed rounded box, 400 by 180, saying
// "Drop a folder here", lit in the accent colour while a drag hovers over
// the screen. It is no drop target itself; the screen lights it.
class DropZoneBox : public QWidget
{
    Q_OBJECT

public:
    explicit DropZoneBox(QWidget* parent = nullptr);

    bool isTargeted() const { return m_targeted; }
    void setTargeted(bool targeted);

    // How far the zone is lit, 0 to 1; follows isTargeted over 0.2 s.
    qreal litAmount() const { return m_lit; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_targeted = false;
    qreal m_lit = 0;
    QVariantAnimation* m_fade;
};
