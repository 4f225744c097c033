#pragma once

#include "model/ExtensionStats.h"

#include <QWidget>

// One row of the extension breakdown: the extension's badge in its category
// colour, a bar of its share of the scanned bytes, its size and file count.
class ExtensionRow : public QWidget
{
    Q_OBJECT
public:
    ExtensionRow(const ExtensionStats& extension, qint64 totalSize, QWidget* parent = nullptr);

    const ExtensionStats& extension() const { return m_extension; }
    QString badgeText() const;
    QString sizeText() const;
    QString countText() const;
    // The bar's track and fill at the current width.
    QRectF trackRect() const;
    double fillWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ExtensionStats m_extension;
    qint64 m_totalSize;
};
