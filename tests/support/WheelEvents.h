#pragma once

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

#include <vector>

// Wheel events as the window system delivers them: to the widget under the
// pointer, marked spontaneous, so that a widget that does not take one hands
// it on to its parents (an event the program sends itself goes to its
// receiver alone).
namespace wheel {

// Turns the wheel, or moves the fingers on a touchpad, once over `at` in
// `over`'s coordinates. Returns whether some widget took the event.
inline bool send(QWidget* over, const QPoint& at, const QPoint& angle, const QPoint& pixels = QPoint(),
                 Qt::ScrollPhase phase = Qt::NoScrollPhase)
{
    QWidget* top = over->window();
    const QPoint inTop = over->mapTo(top, at);
    QWidget* target = top->childAt(inTop);
    if (!target)
        target = top;
    const QPointF local = target->mapFrom(top, inTop);
    QWheelEvent event(local, target->mapToGlobal(local), pixels, angle, Qt::NoButton, Qt::NoModifier, phase, false,
                      phase == Qt::NoScrollPhase ? Qt::MouseEventNotSynthesized : Qt::MouseEventSynthesizedBySystem);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
    return event.isAccepted();
}

// One notch of a mouse wheel: up (away from the hand) when `dy` > 0, left when `dx` > 0.
inline bool notch(QWidget* over, const QPoint& at, int dx, int dy)
{
    return send(over, at, QPoint(dx * 120, dy * 120));
}

// A touchpad swipe: a begin, one update per move (in points, the way the
// fingers went), an end. Each update carries the angle a wheel would have
// turned for it, as the window system gives both.
inline void swipe(QWidget* over, const QPoint& at, const std::vector<QPoint>& moves)
{
    send(over, at, QPoint(), QPoint(), Qt::ScrollBegin);
    for (const QPoint& m : moves)
        send(over, at, m * 3, m, Qt::ScrollUpdate);
    send(over, at, QPoint(), QPoint(), Qt::ScrollEnd);
}

}  // namespace wheel
