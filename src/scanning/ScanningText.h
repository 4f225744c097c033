#pragma once

#include "ui/ThemeColor.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// One line of live text on the scanning screen. Changing the text only
// repaints: the size hint follows a fixed template text, never the value, so
// a new value every poll costs no layout pass. Plain text on one line, drawn
// smaller when it does not fit, and cut at the end only below that.
class ScanningText : public QWidget
{
    Q_OBJECT
public:
    ScanningText(const QString& text, const QFont& font, const QColor& color, Qt::Alignment alignment,
                 const QString& widthTemplate = QString(), QWidget* parent = nullptr);

    QString text() const { return m_text; }
    // The text as painted at the present width: drawn smaller when it does
    // not fit, and cut at the end with an ellipsis only below that.
    QString displayedText() const;
    void setText(const QString& text);
    void setColor(const QColor& color);
    // The font the text is painted in at the present width.
    QFont shownFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int lineHeight() const;

    QString m_text;
    QString m_template;
    QFont m_font;
    ThemeColor m_color;
    Qt::Alignment m_alignment;
};
