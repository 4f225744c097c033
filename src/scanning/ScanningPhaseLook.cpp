/*
 * Maps a scan phase to its texts, its symbol and the state of the five-step strip. The look and
 * the label come from tables indexed by the phase's integer value, whereas the step states use an
 * explicit switch. A change to ScanPhase therefore has to be carried into both tables and the
 * switch.
 */
#include "scanning/ScanningPhaseLook.h"

#include "ui/Symbols.h"

ScanningPhaseLook ScanningPhaseLook::of(std::optional<ScanPhase> phase)
{
    const QString defaultIcon = Symbols::name("doc.text.magnifyingglass");
    if (!phase)
        return {defaultIcon, QStringLiteral("Initializing..."), std::nullopt};
    struct Row {
        QString icon;
        const char* subtitle;
    };
    // Rows must follow the enumerator order of ScanPhase, with values 0 to 7, because the index is
    // not checked. The table is built on the first call that has a phase, and its icon names are
    // reused afterwards.
    static const Row rows[8] = {
        {Symbols::name("arrow.clockwise"), "Preparing to scan directory"},
        {defaultIcon, "Finding all files and folders"},
        {Symbols::name("chart.bar.doc.horizontal"), "Reading file metadata"},
        {Symbols::name("square.grid.2x2"), "Organizing by category"},
        {Symbols::name("checkmark.circle"), "Generating insights"},
        {defaultIcon, "Scan complete"},
        {defaultIcon, "Scan cancelled"},
        {defaultIcon, "Scan failed"},
    };
    const Row& row = rows[int(*phase)];
    return {row.icon, rawValue(*phase), QString::fromLatin1(row.subtitle)};
}

QString stepLabel(ScanPhase phase)
{
    static const char* const labels[8] = {"Init", "Scan", "Analyze", "Sort", "Done", "Complete", "Cancelled", "Error"};
    return QString::fromLatin1(labels[int(phase)]);
}

// The order here must agree with positions 0 to 4 in scanStepStates, since the two arrays are
// matched by index.
const std::array<ScanPhase, 5>& scanSteps()
{
    using P = ScanPhase;
    static const std::array<P, 5> steps = {P::initializing, P::scanning, P::analyzing, P::categorizing,
                                           P::finalizing};
    return steps;
}

std::array<ScanStepState, 5> scanStepStates(ScanPhase phase)
{
    std::array<ScanStepState, 5> states;
    states.fill(ScanStepState::pending);
    // Position in the order initializing .. finalizing, complete; cancelled and
    // error stand outside it and complete nothing.
    int position = -1;
    switch (phase) {
    case ScanPhase::initializing: position = 0; break;
    case ScanPhase::scanning: position = 1; break;
    case ScanPhase::analyzing: position = 2; break;
    case ScanPhase::categorizing: position = 3; break;
    case ScanPhase::finalizing: position = 4; break;
    case ScanPhase::complete: position = 5; break;
    case ScanPhase::cancelled:
    case ScanPhase::error: position = -1; break;
    }
    // For analyzing the position is 2, so steps 0 and 1 are completed, step 2 is current and the
    // last two stay pending. Position 5 completes all five, and -1 matches no step.
    for (int step = 0; step < 5; ++step) {
        if (position > step)
            states[size_t(step)] = ScanStepState::completed;
        else if (position == step)
            states[size_t(step)] = ScanStepState::current;
    }
    return states;
}
