#pragma once

#include <QWidget>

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_targeted = false;
};
