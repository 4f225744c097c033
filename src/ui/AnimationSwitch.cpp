/*
 * Holds one process-wide flag, on at start, that passes a duration through or turns it into 0.
 */
#include "ui/AnimationSwitch.h"

#include <atomic>

namespace {
std::atomic<bool> g_enabled{true};
}

bool AnimationSwitch::enabled() { return g_enabled.load(std::memory_order_relaxed); }

void AnimationSwitch::setEnabled(bool on) { g_enabled.store(on, std::memory_order_relaxed); }

int AnimationSwitch::duration(int ms) { return enabled() ? ms : 0; }
