#pragma once

#include <QString>
#include <QWidget>

class HelpText;

// A numbered step: the number in white on an accent circle of 26, then the
// text in body, top-aligned 12 apart, so the circle sits level with the first
// line of a text that wraps. The circle does not grow with the number.
class HelpStep : public QWidget
{
    Q_OBJECT
public:
    HelpStep(qint64 number, const QString& text, QWidget* parent = nullptr);

    qint64 number() const { return m_number; }
    QString text() const;
    // The circle, in this widget's coordinates.
    QRect badgeRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 m_number;
    HelpText* m_text;
};
