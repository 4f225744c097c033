#pragma once

#include "model/AppError.h"
#include "model/FolderInfo.h"
#include "model/FolderTreeProgress.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// The plain rules of the folder analysis section.
struct FolderAnalysisRules {
    enum class Presentation { tree, progress, prompt };
    // A tree that is present wins over a running build.
    static Presentation presentation(bool hasTree, bool isLoading);

    static constexpr int kChartFolders = 15;
    // What the largest-folders chart is given: its first folders and the
    // number of every folder below the root.
    struct ChartFolders {
        std::vector<FolderInfo> first;
        qsizetype count = 0;
    };
    // The `limit` largest folders below the root, largest first; folders of
    // equal size keep their pre-order (a folder before its subfolders,
    // subfolders in the tree's order). The entries carry no child lists: the
    // chart reads only their own figures. `count` counts every folder below
    // the root.
    static ChartFolders foldersForChart(const FolderInfo& root, int limit = kChartFolders);

    // The order of a build phase: enumerating 0, building 1, complete 2, cancelled -1.
    static int phaseOrder(FolderTreeProgress::Phase phase);
    enum class Step { scan, build };
    enum class StepState { active, complete, pending };
    static StepState stepState(Step step, FolderTreeProgress::Phase phase);

    // The share of the folders done: 0 with no total, at most 1.
    static double fraction(const FolderTreeProgress& progress);
    // The widest detail text the progress's stage can still show: while
    // building, the total done of the total ("17,180 / 17,180 folders");
    // otherwise the detail text itself.
    static QString widestDetailText(const FolderTreeProgress& progress);
    // "33%", truncated; absent while enumerating or with no total.
    static std::optional<QString> percentText(const FolderTreeProgress& progress);
    // "2.5s elapsed"
    static QString elapsedText(const FolderTreeProgress& progress, const QDateTime& now);
    // "~12s remaining"; absent without a positive estimate.
    static std::optional<QString> remainingText(const FolderTreeProgress& progress, const QDateTime& now);
    // "folder" while building, else "doc".
    static QString currentItemSymbol(FolderTreeProgress::Phase phase);

    // "1,234 folders to analyze"
    static QString folderCountText(qint64 folderCount);
    // The error row's text: the error's description, or "An error occurred" when it has none.
    static QString errorText(const AppError& error);
};
