#pragma once

#include "model/FolderInfo.h"
#include "ui/CardFrame.h"

#include <QString>

#include <vector>

class BarChart;
class LabelRow;
class QLabel;

// The card of the largest folders: the first `maxFolders` of the folders it is
// given, in that order, as bars of their sizes, with a footer that sums them
// up, or an empty state.
class FolderBarChartView : public CardFrame
{
    Q_OBJECT
public:
    // `folders` in the order to show (the chart never sorts them); it may hold
    // only the first of a longer list whose length `folderCount` is, which the
    // header and the footer count.
    FolderBarChartView(std::vector<FolderInfo> folders, qsizetype folderCount, qint64 totalSize, int maxFolders,
                       QWidget* parent = nullptr);

    const std::vector<FolderInfo>& folders() const { return m_folders; }
    // The number of folders of the whole list.
    qsizetype folderCount() const { return m_folderCount; }
    qsizetype shownCount() const;
    BarChart* chart() const { return m_chart; }
    bool isEmptyState() const { return m_chart == nullptr; }

    QString headerCountText() const;
    // "15 of 20 folders shown"; empty in the empty state.
    QString footerCountText() const;
    // "80 bytes (80.0% of total)"; empty in the empty state.
    QString footerBytesText() const;

    // 28 points per folder shown plus 40.
    static int chartHeight(qsizetype shown);
    // The bytes of the folders given, each byte counted once: a folder that
    // lies inside another one of them adds nothing, and neither does a second
    // entry of the same path.
    static qint64 distinctBytes(const std::vector<FolderInfo>& folders, qsizetype count);
    // The share of `totalSize` in per cent; 0 when `totalSize` is below 1.
    static double footerPercent(qint64 bytes, qint64 totalSize);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<FolderInfo> m_folders;
    qsizetype m_folderCount;
    qint64 m_totalSize;
    int m_maxFolders;
    QLabel* m_headerCount = nullptr;
    BarChart* m_chart = nullptr;
    LabelRow* m_footerCount = nullptr;
    QLabel* m_footerBytes = nullptr;
};
