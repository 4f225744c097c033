#pragma once

#include "model/FolderInfo.h"
#include "ui/CardFrame.h"

#include <vector>

class BarChart;

// The card of the largest folders: the first `maxFolders` of the folders it is
// given, in that order, as bars of their sizes, or an empty state.
class FolderBarChartView : public CardFrame
{
    Q_OBJECT
public:
    FolderBarChartView(std::vector<FolderInfo> folders, qint64 totalSize, int maxFolders, QWidget* parent = nullptr);

    const std::vector<FolderInfo>& folders() const { return m_folders; }
    qsizetype shownCount() const;
    BarChart* chart() const { return m_chart; }
    bool isEmptyState() const { return m_chart == nullptr; }

    // 28 points per folder shown plus 40.
    static int chartHeight(qsizetype shown);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<FolderInfo> m_folders;
    qint64 m_totalSize;
    int m_maxFolders;
    BarChart* m_chart = nullptr;
};
