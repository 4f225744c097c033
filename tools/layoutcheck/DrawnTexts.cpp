/*
 * Paints one widget into a recording device and collects the text runs that come out, without
 * making a picture. DrawnTexts::of() builds the device around the widget, QWidget::render() paints
 * through the device's engine, and the engine turns each run into a record in widget coordinates.
 * Transform changes reach the engine apart from the drawing calls, so it remembers the latest one.
 * The records stay in the engine until they are moved out, which has to happen before the device
 * goes out of scope.
 */
#include "DrawnTexts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

namespace {

// A paint engine that draws nothing and keeps every text item it is given.
// It claims every feature, so that the painter hands it text untransformed
// and untouched and it applies the painter's transform itself.
class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice* device) override
    {
        m_device = device;
        m_transform = QTransform();
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // The painter flags the parts of its state that changed, and only those are read; the last
    // transform stays in force for every run until another is flagged.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }

    void drawTextItem(const QPointF& origin, const QTextItem& item) override
    {
        const QString text = item.text();
        if (text.trimmed().isEmpty())
            return;
        // The ink of the run; a run with none (spaces) by its line box.
        QRectF ink = QFontMetricsF(item.font(), m_device).tightBoundingRect(text);
        // Whitespace has been turned away above, so this serves other runs for which the font
        // reports no ink. The baseline is y 0: with ascent 10 and descent 3 the box reaches from
        // -10 to 3.
        if (ink.isEmpty())
            ink = QRectF(0, -item.ascent(), item.width(), item.ascent() + item.descent());
        DrawnTexts::Text t{text, m_transform.mapRect(ink.translated(origin)), QRectF()};
        if (QPainter* p = painter(); p && p->hasClipping())
            t.clip = p->combinedTransform().mapRect(p->clipBoundingRect());
        m_texts.push_back(std::move(t));
    }

    // Everything else draws nothing.
    void drawRects(const QRect*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}

    std::vector<DrawnTexts::Text> take() { return std::move(m_texts); }

private:
    QPaintDevice* m_device = nullptr;
    QTransform m_transform;
    std::vector<DrawnTexts::Text> m_texts;
};

// A device of the widget's size and metrics that paints into the recorder.
class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(const QWidget& widget) : m_widget(widget) {}
    ~RecordingDevice() override = default;

    QPaintEngine* paintEngine() const override { return &m_engine; }
    std::vector<DrawnTexts::Text> take() { return m_engine.take(); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_widget.width();
        case PdmHeight:
            return m_widget.height();
        case PdmDevicePixelRatio:
            // A ratio of 1 on any screen keeps device coordinates equal to the widget's own; the
            // scaled metric below has to express the same ratio.
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmWidthMM:
            return m_widget.widthMM();
        case PdmHeightMM:
            return m_widget.heightMM();
        case PdmNumColors:
            return m_widget.colorCount();
        case PdmDepth:
            return m_widget.depth();
        case PdmDpiX:
            return m_widget.logicalDpiX();
        case PdmDpiY:
            return m_widget.logicalDpiY();
        case PdmPhysicalDpiX:
            return m_widget.physicalDpiX();
        case PdmPhysicalDpiY:
            return m_widget.physicalDpiY();
        }
        return 0;
    }

private:
    const QWidget& m_widget;
    // Mutable because paintEngine() is const but must hand out an engine that painting can change.
    mutable RecordingEngine m_engine;
};

}  // namespace

std::vector<DrawnTexts::Text> DrawnTexts::of(QWidget& widget)
{
    RecordingDevice device(widget);
    // Empty flags switch off DrawChildren and DrawWindowBackground, both of which render() applies
    // by default; with DrawChildren the children's texts would be recorded here too.
    widget.render(&device, QPoint(), QRegion(widget.rect()), QWidget::RenderFlags());
    return device.take();
}
