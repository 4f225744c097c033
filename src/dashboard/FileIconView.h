#pragma once

#include "model/FileCategory.h"

#include <QString>
#include <QWidget>

class QPainter;

// The category tile at the start of a largest-files row: the category's
// symbol in its colour on a 28-point rounded square of the colour at 15 %.
// The extension is carried but not drawn; the tile depends on the category alone.
class FileIconView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSize = 28;

    FileIconView(QString fileExtension, FileCategory category, QWidget* parent = nullptr);

    FileCategory category() const { return m_category; }
    QSize sizeHint() const override { return {kSize, kSize}; }

    // Draws the tile for `category` centred in `rect`.
    static void paint(QPainter& painter, const QRectF& rect, FileCategory category);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_fileExtension;
    FileCategory m_category;
};
