/*
 * Compares what a scan phase looks like on screen with tables of expected values. One test reads
 * the icon, title, subtitle and step label of a phase; the other reads the states of the step
 * strip and the order of its steps. Both are plain table loops without shared state, and a failure
 * names its phase through rawValue.
 */
#include "scanning/ScanningPhaseLook.h"

#include <gtest/gtest.h>

TEST(ScanningPhaseLook, TableOfPhases)
{
    struct Row {
        std::optional<ScanPhase> phase;
        const char* icon;
        const char* title;
        const char* subtitle;  // nullptr = none
        const char* step;      // nullptr = not looked at (no phase)
    };
    using P = ScanPhase;
    const Row rows[] = {
        {std::nullopt, "doc.text.magnifyingglass", "Initializing...", nullptr, nullptr},
        {P::initializing, "arrow.clockwise", "Initializing...", "Preparing to scan directory", "Init"},
        {P::scanning, "doc.text.magnifyingglass", "Discovering files...", "Finding all files and folders", "Scan"},
        {P::analyzing, "chart.bar.doc.horizontal", "Analyzing files...", "Reading file metadata", "Analyze"},
        {P::categorizing, "square.grid.2x2", "Categorizing...", "Organizing by category", "Sort"},
        {P::finalizing, "checkmark.circle", "Finalizing...", "Generating insights", "Done"},
        {P::complete, "doc.text.magnifyingglass", "Complete", "Scan complete", "Complete"},
        {P::cancelled, "doc.text.magnifyingglass", "Cancelled", "Scan cancelled", "Cancelled"},
        {P::error, "doc.text.magnifyingglass", "Error", "Scan failed", "Error"},
    };
    for (const Row& r : rows) {
        const ScanningPhaseLook look = ScanningPhaseLook::of(r.phase);
        const QString what = r.phase ? rawValue(*r.phase) : QStringLiteral("no progress");
        EXPECT_EQ(look.icon, QString::fromLatin1(r.icon)) << qPrintable(what);
        EXPECT_EQ(look.title, QString::fromLatin1(r.title)) << qPrintable(what);
        // A null pointer becomes an absent subtitle, which differs from an empty one: an optional
        // holding "" would fail the first row.
        EXPECT_EQ(look.subtitle, r.subtitle ? std::optional<QString>(QString::fromLatin1(r.subtitle)) : std::nullopt)
            << qPrintable(what);
        // stepLabel needs a real phase, and dereferencing the empty optional of the first row
        // would be undefined.
        if (r.phase) {
            EXPECT_EQ(stepLabel(*r.phase), QString::fromLatin1(r.step)) << qPrintable(what);
        }
    }
}

TEST(ScanningPhaseLook, StepStatesPerPhase)
{
    // c = completed, o = current, - = pending, for steps Init .. Done.
    struct Row {
        ScanPhase phase;
        const char* states;
    };
    using P = ScanPhase;
    // Analyzing is the third step, so it gives "cco--": two done, one current, two to come.
    // Complete has no letter of its own and marks all five as done, while cancelled and error
    // leave all five pending.
    const Row rows[] = {
        {P::initializing, "o----"}, {P::scanning, "co---"},  {P::analyzing, "cco--"},
        {P::categorizing, "ccco-"}, {P::finalizing, "cccco"}, {P::complete, "ccccc"},
        {P::cancelled, "-----"},    {P::error, "-----"},
    };
    for (const Row& r : rows) {
        const auto states = scanStepStates(r.phase);
        std::string text;
        for (ScanStepState s : states)
            text += s == ScanStepState::completed ? 'c' : s == ScanStepState::current ? 'o' : '-';
        // Comparing whole strings checks the number of steps as well as their states.
        EXPECT_EQ(text, r.states) << qPrintable(rawValue(r.phase));
    }
    std::vector<QString> labels;
    for (ScanPhase p : scanSteps())
        labels.push_back(stepLabel(p));
    EXPECT_EQ(labels, (std::vector<QString>{"Init", "Scan", "Analyze", "Sort", "Done"}));
}
