#include "dashboard/FolderBarChartView.h"

#include "dashboard/CardHeader.h"
#include "model/Formatting.h"
#include "ui/BarChart.h"
#include "ui/DisplaySafe.h"
#include "ui/SymbolLabel.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kAppearMs = 800;
}

FolderBarChartView::FolderBarChartView(std::vector<FolderInfo> folders, qint64 totalSize, int maxFolders,
                                       QWidget* parent)
    : CardFrame(parent), m_folders(std::move(folders)), m_totalSize(totalSize), m_maxFolders(std::max(0, maxFolders))
{
    setObjectName(QStringLiteral("folderBarChart"));
    auto* header = new CardHeader(Symbols::name("folder.fill"), Theme::color(QStringLiteral("blue")),
                                  QStringLiteral("Largest Folders"), this);
    auto* count = new QLabel(QString::number(m_folders.size()) + QStringLiteral(" folders"), header);
    Theme::style(count, Theme::TextStyle::caption, Theme::Emphasis::secondary);
    header->addTrailing(count);
    contentLayout()->addWidget(header);

    const qsizetype shown = shownCount();
    if (shown == 0) {
        auto* empty = new QWidget(this);
        auto* layout = new QVBoxLayout(empty);
        layout->setContentsMargins(0, 40, 0, 40);
        layout->setSpacing(12);
        auto* symbol = new SymbolLabel(QStringLiteral("folder.badge.questionmark"), Theme::tertiary(), empty);
        symbol->setFont(Theme::font(Theme::TextStyle::largeTitle));
        auto* text = new QLabel(QStringLiteral("No folder data available"), empty);
        Theme::style(text, Theme::TextStyle::subheadline, Theme::Emphasis::secondary);
        layout->addWidget(symbol, 0, Qt::AlignHCenter);
        layout->addWidget(text, 0, Qt::AlignHCenter);
        contentLayout()->addWidget(empty);
        return;
    }

    m_chart = new BarChart(BarChart::Orientation::horizontal, this);
    m_chart->setFixedHeight(chartHeight(shown));
    m_chart->setLabelElideMode(Qt::ElideMiddle);
    m_chart->setAccessibleName(QStringLiteral("Largest Folders"));
    m_chart->setAccessibleDescription(QStringLiteral("Size by Folder"));
    std::vector<BarChart::Bar> bars;
    for (qsizetype i = 0; i < shown; ++i) {
        const FolderInfo& f = m_folders[size_t(i)];
        BarChart::Bar bar;
        bar.label = displaySafe(f.name);
        bar.symbol = Symbols::name("folder.fill");
        bar.symbolColor = Theme::secondary();
        bar.color = Theme::withAlpha(Theme::color(colorName(f.color)), 0.8);
        bar.value = double(f.totalSize);
        bar.annotation = formatByteCount(f.totalSize);
        bars.push_back(std::move(bar));
    }
    m_chart->setBars(std::move(bars));
    contentLayout()->addWidget(m_chart);
}

qsizetype FolderBarChartView::shownCount() const
{
    return std::min<qsizetype>(qsizetype(m_folders.size()), m_maxFolders);
}

int FolderBarChartView::chartHeight(qsizetype shown) { return int(std::clamp<qsizetype>(shown, 0, 100'000) * 28 + 40); }

void FolderBarChartView::showEvent(QShowEvent* event)
{
    CardFrame::showEvent(event);
    if (m_chart)
        m_chart->animateIn(kAppearMs);
}
