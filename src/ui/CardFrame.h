#pragma once

#include "ui/ThemeColor.h"

#include <QFrame>

class QVBoxLayout;

// A panel on the regular material with rounded corners (radius 12), the
// default padding (16) and a vertical layout whose parts stand 16 apart.
// Add the card's parts to contentLayout().
class CardFrame : public QFrame
{
    Q_OBJECT
public:
    explicit CardFrame(QWidget* parent = nullptr);

    QVBoxLayout* contentLayout() const { return m_layout; }
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    // The fill; invalid means the regular material of the current palette.
    void setFill(const QColor& fill);
    QColor fill() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_layout;
    qreal m_radius;
    ThemeColor m_fill;
};
