/*
 * Maps a scan phase to what the interface shows for it: icon, title, subtitle, short label and the
 * state of each step in the strip. The icon, subtitle and label tables are indexed by the phase's
 * numeric value, so their order must follow the enum. The step states are instead worked out from
 * an explicit position per phase.
 */
#include "app/ScanningPhaseLook.h"

ScanningPhaseLook ScanningPhaseLook::of(std::optional<ScanPhase> phase)
{
    const QString defaultIcon = QStringLiteral("doc.text.magnifyingglass");
    // No phase yet gives a title but no subtitle.
    if (!phase)
        return {defaultIcon, QStringLiteral("Initializing..."), std::nullopt};
    struct Row {
        const char* icon;
        const char* subtitle;
    };
    // A null icon stands for the default one. A phase added to the enum needs a row at its own
    // index, here and in stepLabel.
    static constexpr Row rows[8] = {
        {"arrow.clockwise", "Preparing to scan directory"},
        {nullptr, "Finding all files and folders"},
        {"chart.bar.doc.horizontal", "Reading file metadata"},
        {"square.grid.2x2", "Organizing by category"},
        {"checkmark.circle", "Generating insights"},
        {nullptr, "Scan complete"},
        {nullptr, "Scan cancelled"},
        {nullptr, "Scan failed"},
    };
    const Row& row = rows[int(*phase)];
    return {row.icon ? QString::fromLatin1(row.icon) : defaultIcon, rawValue(*phase),
            QString::fromLatin1(row.subtitle)};
}

QString stepLabel(ScanPhase phase)
{
    static const char* const labels[8] = {"Init", "Scan", "Analyze", "Sort", "Done", "Complete", "Cancelled", "Error"};
    return QString::fromLatin1(labels[int(phase)]);
}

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
    // Steps before the position are completed and the one at it is current. Analyzing, at 2, gives
    // two completed, one current and two pending; complete, at 5, lies past the last step, so all
    // five are completed; -1 leaves all five pending.
    for (int step = 0; step < 5; ++step) {
        if (position > step)
            states[size_t(step)] = ScanStepState::completed;
        else if (position == step)
            states[size_t(step)] = ScanStepState::current;
    }
    return states;
}
