#include "ui/SidewaysScrollArea.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>

namespace {
// The angle of one notch of a mouse wheel, in eighths of a degree.
constexpr double kNotch = 120;
}

SidewaysScrollArea::SidewaysScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setSingleStep(kLineStep);
    viewport()->setAutoFillBackground(false);
}

double SidewaysScrollArea::moveOf(const QWheelEvent& event) const
{
    // A touchpad tells the points its fingers went; a wheel only its angle.
    const bool inPoints = !event.pixelDelta().isNull();
    const QPoint delta = inPoints ? event.pixelDelta() : event.angleDelta();
    // Along whichever axis the wheel or the fingers went further. Whether the
    // desktop inverts the deltas is left as it is: content follows them, as in
    // every other scroll area.
    const int along = std::abs(delta.x()) >= std::abs(delta.y()) ? delta.x() : delta.y();
    if (inPoints)
        return -double(along);
    return -double(along) / kNotch * QApplication::wheelScrollLines() * horizontalScrollBar()->singleStep();
}

bool SidewaysScrollArea::canMove(double move) const
{
    const QScrollBar* bar = horizontalScrollBar();
    if (move > 0)
        return bar->value() < bar->maximum();
    if (move < 0)
        return bar->value() > bar->minimum();
    return false;
}

void SidewaysScrollArea::moveBy(double move)
{
    if (m_carry * move < 0)
        m_carry = 0;  // turned the other way
    m_carry += move;
    const double whole = std::trunc(m_carry);
    m_carry -= whole;
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(bar->value() + int(whole));
}

void SidewaysScrollArea::wheelEvent(QWheelEvent* event)
{
    const double move = moveOf(*event);
    const bool scrolls = horizontalScrollBar()->maximum() > horizontalScrollBar()->minimum();
    bool take = false;
    switch (event->phase()) {
    case Qt::NoScrollPhase:
        // A mouse wheel: each notch on its own.
        take = canMove(move);
        if (take)
            moveBy(move);
        break;
    case Qt::ScrollBegin:
    case Qt::ScrollUpdate:
    case Qt::ScrollMomentum:
        if (event->phase() == Qt::ScrollBegin)
            m_taker = Taker::none;
        // The first move of a swipe decides who takes the whole of it.
        if (m_taker == Taker::none && move != 0)
            m_taker = canMove(move) ? Taker::row : Taker::page;
        if (m_taker == Taker::row)
            moveBy(move);
        take = m_taker == Taker::row || (m_taker == Taker::none && scrolls);
        break;
    case Qt::ScrollEnd:
        take = m_taker == Taker::row || (m_taker == Taker::none && scrolls);
        m_taker = Taker::none;
        m_carry = 0;
        break;
    }
    event->setAccepted(take);
}
