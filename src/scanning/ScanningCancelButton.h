#pragma once

#include <QAbstractButton>
#include <QFont>

// The scanner panel's "Cancel": a plain capsule with a cross symbol and the
// word, no frame.
class ScanningCancelButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ScanningCancelButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
    int m_iconSize;
};
