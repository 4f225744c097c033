#pragma once

#include <QHashFunctions>

// The four screens of the main window, in sidebar order.
enum class AppView { landing, scanning, dashboard, history };

inline size_t qHash(AppView v, size_t seed = 0) noexcept { return ::qHash(int(v), seed); }
