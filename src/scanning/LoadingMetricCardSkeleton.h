#pragma once

#include "ui/ThemeColor.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// Stands in for a metric card until the first progress: a small tinted dot
// and the title above a grey bar where the value will be.
class LoadingMetricCardSkeleton : public QWidget
{
    Q_OBJECT
public:
    LoadingMetricCardSkeleton(const QString& title, const QColor& color, QWidget* parent = nullptr);

    QString title() const { return m_title; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    ThemeColor m_color;
    QFont m_font;
};
