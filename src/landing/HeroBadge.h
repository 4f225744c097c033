#pragma once

#include <QWidget>

// The round badge at the top of the landing screen: the pie-chart symbol in
// a blue-to-purple gradient on a material circle with a soft shadow.
class HeroBadge : public QWidget
{
    Q_OBJECT

public:
    explicit HeroBadge(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
