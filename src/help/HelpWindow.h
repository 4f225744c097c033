#pragma once

#include <QWidget>

class HelpView;

// The help window: HelpView, titled "Corvellian Spur Help", 850 by 650 to
// begin with and resizable only within the view's own minimum and maximum.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    // The window's identifier.
    static constexpr const char* kIdentifier = "help";

    explicit HelpWindow(QWidget* parent = nullptr);

    HelpView* helpView() const { return m_view; }

private:
    HelpView* m_view;
};
