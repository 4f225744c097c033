#pragma once

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>

// Finding the ink of a line of text: how many rows a text takes when drawn
// with nothing in its way, and how many rows of a widget's picture change
// when the text is put into it. A label that cuts its line box short loses
// the rows below the baseline (underscores, descenders) or above the capitals
// (accents), and so changes fewer rows than the free text takes.
namespace textink {

// The probe: an accented capital for the top, descenders and an underscore for the bottom.
inline QString probe() { return QStringLiteral("\u00C9g_y"); }

// Rows of clear ink (at least a third of full strength) of `text` in `font`,
// drawn on one line at a whole-pixel baseline with room all around.
inline int freeRows(const QFont& font, const QString& text = probe(), int threshold = 170)
{
    QImage image(1200, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(10, 150), text);
    }
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < threshold;
        rows += ink ? 1 : 0;
    }
    return rows;
}

// The rows in which two pictures of one size differ.
inline int rowsThatDiffer(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int rows = 0;
    for (int r = 0; r < x.height(); ++r) {
        bool differs = false;
        for (int c = 0; c < x.width() && !differs; ++c)
            differs = x.pixel(c, r) != y.pixel(c, r);
        rows += differs ? 1 : 0;
    }
    return rows;
}

// The rows of `widget` that change when `setText` puts the probe in place of an empty text.
inline int rowsInked(QWidget& widget, const std::function<void(const QString&)>& setText)
{
    setText(QString());
    const QImage empty = widget.grab().toImage();
    setText(probe());
    const QImage full = widget.grab().toImage();
    return rowsThatDiffer(empty, full);
}

// The label under `root` that shows `text`, or null.
inline QLabel* labelShowing(QWidget& root, const QString& text)
{
    for (QLabel* label : root.findChildren<QLabel*>())
        if (label->text() == text && label->isVisibleTo(&root))
            return label;
    return nullptr;
}

// The rows the probe inks in `label` at the size its layout gave it; the
// label's own text is put back after.
inline int rowsInkedIn(QLabel& label)
{
    const QString own = label.text();
    const int rows = rowsInked(label, [&](const QString& t) { label.setText(t); });
    label.setText(own);
    return rows;
}

}  // namespace textink
