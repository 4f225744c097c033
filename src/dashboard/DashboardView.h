#pragma once

#include "model/AnalysisResult.h"

#include <QWidget>

class AppState;
class FolderTreeService;
class QLabel;

// The dashboard of one result. The main window keeps one while the dashboard
// stays shown and hands it each new current result.
class DashboardView : public QWidget
{
    Q_OBJECT

public:
    DashboardView(AppState& state, const AnalysisResult& result, QWidget* parent = nullptr);

    const AnalysisResult& result() const { return m_result; }
    void setResult(const AnalysisResult& result);

    FolderTreeService& folderTreeService() const { return *m_treeService; }

private:
    void refresh();

    AppState& m_state;
    AnalysisResult m_result;
    FolderTreeService* m_treeService = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_summary = nullptr;
};
