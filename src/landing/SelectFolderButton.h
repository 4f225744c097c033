#pragma once

#include <QAbstractButton>

// The landing screen's "Select Folder" button: a capsule with a blue-to-purple
// gradient, the folder symbol and the text in white.
class SelectFolderButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit SelectFolderButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
