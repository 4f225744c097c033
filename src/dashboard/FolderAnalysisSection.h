#pragma once

#include "dashboard/FolderAnalysisRules.h"
#include "model/AnalysisResult.h"
#include "model/AppError.h"
#include "services/FolderTreeService.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AnimatedProgressBar;
class CardFrame;
class ElidingLabel;
class LabelRow;
class QBoxLayout;
class QLabel;
class QPushButton;
class QStackedLayout;
class Spinner;
class SymbolLabel;

// The dashboard's folder analysis: a prompt with the build button, the
// progress panel of a running build with Cancel, and once the dashboard holds
// a tree, the largest-folders chart beside the folder treemap.
//
// The section keeps no tree of its own: a finished build is handed to the
// dashboard through `onTreeLoaded`, which gives it back through setFolderTree.
// A build belongs to the result it was started for; a completion that is not
// the latest build's, or whose result has gone, is dropped.
class FolderAnalysisSection : public QWidget
{
    Q_OBJECT
public:
    using TreeLoaded = std::function<void(FolderInfo)>;

    FolderAnalysisSection(const AnalysisResult& result, FolderTreeService& service, TreeLoaded onTreeLoaded,
                          QWidget* parent = nullptr);
    // Cancels a build started here that is still running.
    ~FolderAnalysisSection() override;

    // A new result on show. When its id differs, a running build is
    // cancelled and the loading state and error are reset.
    void setResult(const AnalysisResult& result);
    const AnalysisResult& result() const { return m_result; }
    // The tree the dashboard holds, or none.
    void setFolderTree(std::shared_ptr<const FolderInfo> tree);

    void buildTreemap();
    void cancelBuild();
    // What a build's completion runs: only the latest build started here
    // counts, and its tree only while its result is still the one on show.
    void handleBuildOutcome(FolderTreeService::Outcome outcome);
    // The generation of the build started here that is still awaited; 0 when none.
    quint64 buildGeneration() const { return m_buildGeneration; }

    bool isLoading() const { return m_isLoading; }
    const std::optional<AppError>& loadError() const { return m_loadError; }
    FolderAnalysisRules::Presentation presentation() const;

    // Draws the progress panel for `progress` as of `now`. The section does
    // this itself whenever the service publishes; a snapshot may call it.
    void showProgress(const std::optional<FolderTreeProgress>& progress, const QDateTime& now);

    // The parts, for tests and snapshots.
    QPushButton* buildButton() const { return m_buildButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QWidget* promptPanel() const;
    QWidget* progressPanel() const;
    QWidget* treeContent() const { return m_treePage; }
    // The row of the largest-folders chart and the folder treemap, side by
    // side as made; the dashboard stacks them where the two do not fit.
    QBoxLayout* treeRow() const;
    QString promptCountText() const;
    QString errorText() const;
    bool isErrorShown() const;
    // The progress panel's texts: phase detail, percent (empty when hidden),
    // elapsed, remaining (empty when hidden), current item.
    QStringList progressTexts() const;
    bool isProgressBarShown() const;
    // The spinner shown until a build's first progress.
    QWidget* waitingSpinner() const;
    double progressBarFraction() const;

    // The least width of each card of the tree row.
    static constexpr int kCardMinWidth = 400;

signals:
    void presentationChanged();

private:
    void forgetBuild();
    void setLoading(bool loading);
    void refresh();
    void refreshProgress();
    void rebuildTreeContent();
    QWidget* makePrompt();
    QWidget* makeProgressPanel();

    AnalysisResult m_result;
    QPointer<FolderTreeService> m_service;
    TreeLoaded m_onTreeLoaded;
    std::shared_ptr<const FolderInfo> m_tree;
    bool m_isLoading = false;
    std::optional<AppError> m_loadError;

    // The build started here: its generation and what it was started for.
    quint64 m_buildGeneration = 0;
    QUuid m_buildResultId;
    QString m_buildRootPath;

    QStackedLayout* m_stack;
    QWidget* m_promptPage = nullptr;
    QWidget* m_progressPage = nullptr;
    QWidget* m_treePage = nullptr;
    // Prompt.
    LabelRow* m_promptCount = nullptr;
    QPushButton* m_buildButton = nullptr;
    LabelRow* m_errorRow = nullptr;
    // Progress panel.
    QPushButton* m_cancelButton = nullptr;
    Spinner* m_waitSpinner = nullptr;
    QWidget* m_details = nullptr;
    LabelRow* m_scanStep = nullptr;
    LabelRow* m_buildStep = nullptr;
    QLabel* m_detailText = nullptr;
    AnimatedProgressBar* m_bar = nullptr;
    Spinner* m_phaseSpinner = nullptr;
    LabelRow* m_percent = nullptr;
    LabelRow* m_elapsed = nullptr;
    LabelRow* m_remaining = nullptr;
    SymbolLabel* m_currentSymbol = nullptr;
    ElidingLabel* m_currentItem = nullptr;
};
