#pragma once

#include "ui/Theme.h"

#include <QString>
#include <QWidget>

// A symbol of the help window in a named colour ("blue", "accent" for the
// accent colour), as tall as text in the given style and centred in a frame
// of a fixed width (0: as wide as it is tall). The tint is read when it
// paints, so a change of appearance shows at once.
class HelpSymbol : public QWidget
{
    Q_OBJECT
public:
    HelpSymbol(const QString& symbol, const QString& colorName, Theme::TextStyle style, int frameWidth = 0,
               QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    QString colorName() const { return m_colorName; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int symbolSize() const;

    QString m_symbol;
    QString m_colorName;
    int m_frameWidth;
};
