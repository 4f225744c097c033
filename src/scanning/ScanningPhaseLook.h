#pragma once

#include "model/ScanProgress.h"

#include <QString>

#include <array>
#include <optional>

// How the scanning screen presents a phase: the symbol and texts at the
// centre of the scanner animation, and the five-step phase strip.
struct ScanningPhaseLook {
    QString icon;
    QString title;
    std::optional<QString> subtitle;

    // Absent `phase` means no progress has arrived yet.
    static ScanningPhaseLook of(std::optional<ScanPhase> phase);
};

// The short label of a phase in the phase strip ("Init", "Scan", ... "Done").
QString stepLabel(ScanPhase phase);

enum class ScanStepState { completed, current, pending };

// The phases of the five steps of the strip, in order.
const std::array<ScanPhase, 5>& scanSteps();
// The state of every step while the scan is in `phase`.
std::array<ScanStepState, 5> scanStepStates(ScanPhase phase);
