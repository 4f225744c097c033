#pragma once

#include "ui/ThemeColor.h"

#include <QColor>
#include <QString>
#include <QWidget>

// A widget showing one symbol, tinted, at a size in pixels (by default the
// height of text in the widget's font). Like a QLabel holding an icon.
class SymbolLabel : public QWidget
{
    Q_OBJECT
public:
    explicit SymbolLabel(const QString& symbol = QString(), const QColor& color = QColor(),
                         QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    // An invalid colour draws in the palette's window text colour.
    QColor color() const { return m_color.resolve(); }
    void setColor(const QColor& color);
    // The glyph size in pixels; 0 follows the widget's font.
    int symbolSize() const { return m_size; }
    void setSymbolSize(int pixels);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int effectiveSize() const;

    QString m_symbol;
    ThemeColor m_color;
    int m_size = 0;
};
