#pragma once

#include "ui/ThemeColor.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// A statistic: its label above the value, on a faint tile of its colour.
class ScanStatBox : public QWidget
{
    Q_OBJECT
public:
    ScanStatBox(const QString& label, const QString& value, const QColor& color, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    QString value() const { return m_value; }
    void setValue(const QString& value);
    // The value as painted at the present width: drawn smaller before it is cut.
    QString displayedValue() const;
    // The widest value the tile expects; its size hint makes room for it.
    void setWidthTemplate(const QString& widest);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    QString m_value;
    ThemeColor m_color;
    QFont m_labelFont;
    QFont m_valueFont;
    QString m_template = QStringLiteral("00,000,000");
};
