#pragma once

#include "ui/ThemeColor.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// A performance figure: symbol and title above the value and its unit, on a
// faint tile of the figure's colour.
class ScanMetricCard : public QWidget
{
    Q_OBJECT
public:
    ScanMetricCard(const QString& title, const QString& value, const QString& unit, const QString& icon,
                   const QColor& color, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QString value() const { return m_value; }
    void setValue(const QString& value);
    // The widest value the card expects; its size hint holds it and the unit.
    void setWidthTemplate(const QString& widest);
    QString unit() const { return m_unit; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_value;
    QString m_unit;
    QString m_template = QStringLiteral("000.00 KB");
    QString m_icon;
    ThemeColor m_color;
    QFont m_titleFont;
    QFont m_valueFont;
    QFont m_unitFont;
    int m_iconSize;
};
