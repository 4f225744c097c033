#pragma once

// One switch for every animation of the interface. Tests turn it off so that
// every duration becomes 0 and every end state shows at once.
class AnimationSwitch
{
public:
    static bool enabled();
    static void setEnabled(bool on);
    // The duration to use for an animation meant to last `ms` milliseconds.
    static int duration(int ms);
};
