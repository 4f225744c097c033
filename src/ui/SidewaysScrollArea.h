#pragma once

#include <QScrollArea>

class QWheelEvent;

// A row that scrolls sideways only and shows no scroll bar: the folder
// treemap's breadcrumb, the landing screen's recent cards. A mouse wheel
// turned over it, vertically or sideways, and a touchpad swipe move its
// content sideways, wherever over the row the pointer is (a child that takes
// no wheel of its own, a button say, hands the wheel on to the row).
//
// Which way: a turn up (away from the hand) or to the left, and fingers
// moving right or down, bring the start of the content into view; the
// opposite turns bring its end. How far: one notch of the wheel moves three
// lines (the desktop's wheel lines) of 20 points; a swipe moves the content
// as far as the fingers went, point for point.
//
// At the ends the wheel goes on to the page the row lies on, so the page
// scrolls on under the pointer:
// - a notch of a mouse wheel is taken when the row can move that way, and
//   handed on when its content fits or already lies at the end that way;
// - a swipe (a gesture in scroll phases) goes whole to whichever its first
//   move suits, the row when it can move that way, else the page; a row
//   that reaches its end halfway stops there rather than hand the rest on,
//   so that the page never jumps in the middle of a swipe.
class SidewaysScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    // How far one line of a wheel's notch moves the content.
    static constexpr int kLineStep = 20;

    explicit SidewaysScrollArea(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    enum class Taker { none, row, page };

    // The sideways move `event` asks for, in points; towards the end when positive.
    double moveOf(const QWheelEvent& event) const;
    bool canMove(double move) const;
    void moveBy(double move);

    // Who takes the swipe under way.
    Taker m_taker = Taker::none;
    // The part of a point the moves so far have left over.
    double m_carry = 0;
};
