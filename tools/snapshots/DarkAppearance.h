#pragma once

#include <QPalette>

// While it lives, the application has a dark desktop palette, so that screens
// built meanwhile take the dark appearance; the palette before it comes back
// when it goes. Build the screen after it and destroy the screen before it.
class DarkAppearance
{
public:
    DarkAppearance();
    ~DarkAppearance();
    DarkAppearance(const DarkAppearance&) = delete;
    DarkAppearance& operator=(const DarkAppearance&) = delete;

    // The dark palette: the saved one with dark window, base and button roles.
    static QPalette palette(const QPalette& base);

private:
    QPalette m_saved;
};
