#pragma once

#include <QWidget>

// The content of the help window.
class HelpView : public QWidget
{
    Q_OBJECT

public:
    explicit HelpView(QWidget* parent = nullptr);
};
