#pragma once

#include <QImage>
#include <QWidget>

class ShimmerModifier;

// The band of a ShimmerModifier, drawn over its content and masked by the
// content's pixels. Lets every mouse event through.
class ShimmerOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit ShimmerOverlay(ShimmerModifier& owner);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShimmerModifier& m_owner;
    QImage m_buffer;
};
