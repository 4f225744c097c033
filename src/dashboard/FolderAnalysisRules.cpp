/*
 * Turns a folder tree and a build's progress into the choices, figures and texts that the section
 * shows, keeping no state between calls. One part flattens the tree and ranks its folders by size
 * for the chart. The rest reads a progress snapshot: the step states rest on a numeric order of
 * the phases, and the percentage falls back on the floating-point share only where integer
 * arithmetic would overflow. The time texts take the current time from the caller instead of
 * reading a clock.
 */
#include "dashboard/FolderAnalysisRules.h"

#include "model/Formatting.h"
#include "ui/Symbols.h"

#include <algorithm>
#include <cmath>
#include <limits>

FolderAnalysisRules::Presentation FolderAnalysisRules::presentation(bool hasTree, bool isLoading)
{
    if (hasTree)
        return Presentation::tree;
    return isLoading ? Presentation::progress : Presentation::prompt;
}

FolderAnalysisRules::ChartFolders FolderAnalysisRules::foldersForChart(const FolderInfo& root, int limit)
{
    // Every folder below the root, in pre-order. An explicit stack keeps very
    // deep trees off the call stack.
    struct Candidate {
        qint64 size;
        size_t order;
        // Points into the caller's tree, which must stay unchanged until the chosen entries have
        // been copied out below.
        const FolderInfo* folder;
    };
    std::vector<Candidate> all;
    std::vector<const FolderInfo*> stack;
    // Children are pushed last to first so that the first is popped first: for A (with child A1)
    // and B the walk gives A, A1, B. The root itself is never pushed, so it is neither ranked nor
    // counted.
    for (auto it = root.childFolders.rbegin(); it != root.childFolders.rend(); ++it)
        stack.push_back(&*it);
    while (!stack.empty()) {
        const FolderInfo* folder = stack.back();
        stack.pop_back();
        all.push_back(Candidate{folder->totalSize, all.size(), folder});
        for (auto it = folder->childFolders.rbegin(); it != folder->childFolders.rend(); ++it)
            stack.push_back(&*it);
    }

    ChartFolders out;
    out.count = qsizetype(all.size());
    // A negative limit counts as 0 and one beyond the number of folders takes them all, so the
    // sort's middle iterator never passes the end.
    const size_t take = std::min(all.size(), size_t(std::max(limit, 0)));
    // Largest first; the pre-order position breaks ties, which keeps the order stable.
    std::partial_sort(all.begin(), all.begin() + std::ptrdiff_t(take), all.end(),
                      [](const Candidate& a, const Candidate& b) {
                          return a.size != b.size ? a.size > b.size : a.order < b.order;
                      });
    out.first.reserve(take);
    for (size_t i = 0; i < take; ++i) {
        const FolderInfo* folder = all[i].folder;
        // Copied field by field, because copying the folder itself would drag its whole subtree
        // along.
        FolderInfo entry(folder->id);
        entry.path = folder->path;
        entry.name = folder->name;
        entry.totalSize = folder->totalSize;
        entry.fileCount = folder->fileCount;
        entry.depth = folder->depth;
        entry.color = folder->color;
        out.first.push_back(std::move(entry));
    }
    return out;
}

int FolderAnalysisRules::phaseOrder(FolderTreeProgress::Phase phase)
{
    switch (phase) {
    case FolderTreeProgress::Phase::enumerating:
        return 0;
    case FolderTreeProgress::Phase::building:
        return 1;
    case FolderTreeProgress::Phase::complete:
        return 2;
    case FolderTreeProgress::Phase::cancelled:
        return -1;
    }
    return -1;
}

FolderAnalysisRules::StepState FolderAnalysisRules::stepState(Step step, FolderTreeProgress::Phase phase)
{
    const auto activePhase =
        step == Step::scan ? FolderTreeProgress::Phase::enumerating : FolderTreeProgress::Phase::building;
    // Scan is complete from building (1) onwards, build only at complete (2). A cancelled phase
    // ranks -1, so it leaves both steps pending.
    const int completeAfter = step == Step::scan ? 0 : 1;
    if (phase == activePhase)
        return StepState::active;
    if (phaseOrder(phase) > completeAfter)
        return StepState::complete;
    return StepState::pending;
}

double FolderAnalysisRules::fraction(const FolderTreeProgress& progress)
{
    if (progress.totalItems < 1)
        return 0;
    return std::min(double(progress.processedItems) / double(progress.totalItems), 1.0);
}

QString FolderAnalysisRules::widestDetailText(const FolderTreeProgress& progress)
{
    if (progress.phase != FolderTreeProgress::Phase::building || progress.totalItems < 1)
        return progress.detailText();
    FolderTreeProgress done = progress;
    // The larger of the two counts, so a processed count that has overtaken the total is not
    // shortened.
    done.processedItems = std::max(progress.totalItems, progress.processedItems);
    return done.detailText();
}

std::optional<QString> FolderAnalysisRules::percentText(const FolderTreeProgress& progress)
{
    if (progress.totalItems < 1 || progress.phase == FolderTreeProgress::Phase::enumerating)
        return std::nullopt;
    // Whole percents in integers: 29 of 100 in floating point gives 28.999..., which truncates to 28.
    const qint64 total = progress.totalItems;
    const qint64 done = std::clamp<qint64>(progress.processedItems, 0, total);
    const qint64 rest = done % total;
    // With 1 of 3 the rest is 1 and 100 / 3 gives 33; with 3 of 3 the rest is 0 and the quotient
    // alone gives 100. Multiplying a rest above the bound by 100 would overflow, so such totals go
    // through the floating-point share.
    const qint64 percent = rest <= std::numeric_limits<qint64>::max() / 100
                               ? done / total * 100 + rest * 100 / total
                               : truncateToInt64(fraction(progress) * 100.0);
    return QString::number(percent) + QStringLiteral("%");
}

QString FolderAnalysisRules::elapsedText(const FolderTreeProgress& progress, const QDateTime& now)
{
    // Without a valid start time the text reads 0.0s; 2500 ms give 2.5.
    const double seconds = progress.startTime.isValid() ? double(progress.startTime.msecsTo(now)) / 1000.0 : 0.0;
    return formatC("%.1fs elapsed", seconds);
}

std::optional<QString> FolderAnalysisRules::remainingText(const FolderTreeProgress& progress, const QDateTime& now)
{
    const std::optional<double> remaining = progress.estimatedTimeRemaining(now);
    // Written as a negated comparison so that a NaN estimate is turned away along with zero and
    // negative ones.
    if (!remaining || !(*remaining > 0))
        return std::nullopt;
    return formatC("~%.0fs remaining", *remaining);
}

QString FolderAnalysisRules::currentItemSymbol(FolderTreeProgress::Phase phase)
{
    return phase == FolderTreeProgress::Phase::building ? Symbols::name("folder") : Symbols::name("doc");
}

QString FolderAnalysisRules::folderCountText(qint64 folderCount)
{
    return formatNumber(folderCount) + QStringLiteral(" folders to analyze");
}

QString FolderAnalysisRules::errorText(const AppError& error)
{
    const QString text = error.errorDescription();
    return text.isEmpty() ? QStringLiteral("An error occurred") : text;
}
