#pragma once

#include "ui/ThemeColor.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// Stands in for a statistic tile until the first progress: the label above a
// grey bar where the value will be.
class LoadingStatBoxSkeleton : public QWidget
{
    Q_OBJECT
public:
    LoadingStatBoxSkeleton(const QString& label, const QColor& color, QWidget* parent = nullptr);

    QString label() const { return m_label; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    ThemeColor m_color;
    QFont m_font;
};
