#pragma once

#include "ui/ThemeColor.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// A live count with its symbol and label: the number (grouped) in large
// rounded digits above a caption. As wide as it is given.
class ScanCounterBox : public QWidget
{
    Q_OBJECT
public:
    ScanCounterBox(qint64 value, const QString& label, const QString& icon, const QColor& color,
                   QWidget* parent = nullptr);

    qint64 value() const { return m_value; }
    void setValue(qint64 value);
    // The number as drawn.
    QString valueText() const { return m_valueText; }
    // The number as painted at the present width: a number too wide for the
    // tile is drawn smaller before anything is cut.
    QString displayedValueText() const;
    QFont shownFont() const;
    QString label() const { return m_label; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int valueRoom() const;

    qint64 m_value;
    QString m_valueText;
    QString m_label;
    QString m_icon;
    ThemeColor m_color;
    QFont m_numberFont;
    QFont m_labelFont;
    int m_iconSize;
};
