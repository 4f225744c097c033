/*
 * Builds a card that charts the first folders of a given list as horizontal bars and sums them up
 * in a footer. The constructor lays everything out in one pass: the header, then either the empty
 * state, after which it returns, or the chart and its footer. The chart and footer pointers
 * therefore stay null in the empty state, and the footer getters and showEvent test them before
 * use. The static helpers for height, byte sum and percentage work from their arguments alone.
 */
#include "dashboard/FolderBarChartView.h"

#include "dashboard/CardHeader.h"
#include "dashboard/LabelRow.h"
#include "model/Formatting.h"
#include "ui/BarChart.h"
#include "ui/DisplaySafe.h"
#include "ui/SymbolLabel.h"
#include "ui/Symbols.h"
#include "ui/TextLabel.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kAppearMs = 800;

// True when `inner` lies below `outer` in the folder hierarchy.
bool liesInside(const QString& inner, const QString& outer)
{
    // The size test keeps a path from counting as inside itself and makes the index read below
    // valid.
    if (inner.size() <= outer.size() || !inner.startsWith(outer))
        return false;
    // A shared prefix is not enough: "/a/bc" starts with "/a/b", but its character at index 4 is
    // 'c', so it is a sibling. An outer path that already ends in a slash, such as "/", needs no
    // further separator.
    return outer.endsWith(QLatin1Char('/')) || inner.at(outer.size()) == QLatin1Char('/');
}
}  // namespace

// The count is raised to at least the length of the list, so the footer cannot read "15 of 10
// folders shown". A negative maxFolders becomes 0, which leads to the empty state.
FolderBarChartView::FolderBarChartView(std::vector<FolderInfo> folders, qsizetype folderCount, qint64 totalSize,
                                       int maxFolders, QWidget* parent)
    : CardFrame(parent), m_folders(std::move(folders)),
      m_folderCount(std::max<qsizetype>(folderCount, qsizetype(m_folders.size()))), m_totalSize(totalSize),
      m_maxFolders(std::max(0, maxFolders))
{
    setObjectName(QStringLiteral("folderBarChart"));
    auto* header = new CardHeader(Symbols::name("folder.fill"), Theme::color(QStringLiteral("blue")),
                                  QStringLiteral("Largest Folders"), this);
    m_headerCount = new TextLabel(QString::number(m_folderCount) + QStringLiteral(" folders"), header);
    Theme::style(m_headerCount, Theme::TextStyle::caption, Theme::Emphasis::secondary);
    header->addTrailing(m_headerCount);
    contentLayout()->addWidget(header);

    // Zero comes from an empty list or from a limit of 0; in the second case the header still
    // counts the folders.
    const qsizetype shown = shownCount();
    if (shown == 0) {
        auto* empty = new QWidget(this);
        auto* layout = new QVBoxLayout(empty);
        layout->setContentsMargins(0, 40, 0, 40);
        layout->setSpacing(12);
        auto* symbol = new SymbolLabel(QStringLiteral("folder.badge.questionmark"), Theme::tertiary(), empty);
        symbol->setFont(Theme::font(Theme::TextStyle::largeTitle));
        auto* text = new TextLabel(QStringLiteral("No folder data available"), empty);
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

    auto* footer = new QWidget(this);
    auto* footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    footerLayout->setSpacing(16);
    m_footerCount = new LabelRow(Symbols::name("folder"),
                                 QString::number(shown) + QStringLiteral(" of ") + QString::number(m_folderCount) +
                                     QStringLiteral(" folders shown"),
                                 Theme::TextStyle::caption, Theme::primary(), footer);
    // The sum covers the shown folders, while the percentage is taken of the total passed in: 80
    // bytes shown of 100 give "80.0%".
    const qint64 bytes = distinctBytes(m_folders, shown);
    m_footerBytes = new TextLabel(formatByteCount(bytes) + QStringLiteral(" (") +
                                   formatC("%.1f%%", footerPercent(bytes, m_totalSize)) +
                                   QStringLiteral(" of total)"),
                               footer);
    m_footerBytes->setTextFormat(Qt::PlainText);
    Theme::style(m_footerBytes, Theme::TextStyle::caption, Theme::Emphasis::secondary);
    footerLayout->addWidget(m_footerCount);
    footerLayout->addStretch(1);
    footerLayout->addWidget(m_footerBytes);
    contentLayout()->addWidget(footer);
}

QString FolderBarChartView::headerCountText() const { return m_headerCount->text(); }

QString FolderBarChartView::footerCountText() const { return m_footerCount ? m_footerCount->text() : QString(); }

QString FolderBarChartView::footerBytesText() const { return m_footerBytes ? m_footerBytes->text() : QString(); }

// Compares each folder with the others, so the cost grows with the square of the count. For "/a"
// with 50 bytes, "/a/b" with 20 and "/c" with 30, the second lies inside the first and is skipped,
// which gives 80.
qint64 FolderBarChartView::distinctBytes(const std::vector<FolderInfo>& folders, qsizetype count)
{
    // A negative count has to become 0 before the cast, as it would otherwise turn into a huge
    // unsigned number.
    const size_t n = std::min(folders.size(), size_t(std::max<qsizetype>(count, 0)));
    std::vector<QString> paths;
    paths.reserve(n);
    for (size_t i = 0; i < n; ++i)
        paths.push_back(folders[i].path.toString());
    qint64 bytes = 0;
    for (size_t i = 0; i < n; ++i) {
        bool counted = false;
        // The inner loop also looks at later entries, because an enclosing folder may come after
        // the one it holds. Equal paths are matched against earlier entries alone: without j < i,
        // two entries of the same folder would rule each other out and their bytes would be lost.
        for (size_t j = 0; j < n && !counted; ++j) {
            if (j == i)
                continue;
            // An enclosing folder among them holds these bytes already; so does
            // an earlier entry of the same folder.
            counted = liesInside(paths[i], paths[j]) || (j < i && paths[j] == paths[i]);
        }
        if (!counted)
            bytes = saturatingAdd(bytes, folders[i].totalSize);
    }
    return bytes;
}

// The result is not capped, so a sum larger than the total gives more than 100.
double FolderBarChartView::footerPercent(qint64 bytes, qint64 totalSize)
{
    if (totalSize < 1)
        return 0;
    return double(bytes) / double(totalSize) * 100.0;
}

qsizetype FolderBarChartView::shownCount() const
{
    return std::min<qsizetype>(qsizetype(m_folders.size()), m_maxFolders);
}

// 15 folders give 15 * 28 + 40 = 460. The upper clamp keeps the product well within an int, and a
// negative count gives 40.
int FolderBarChartView::chartHeight(qsizetype shown) { return int(std::clamp<qsizetype>(shown, 0, 100'000) * 28 + 40); }

void FolderBarChartView::showEvent(QShowEvent* event)
{
    // The bars are animated here rather than in the constructor, so the animation starts when the
    // card is shown, and again on a later show event.
    CardFrame::showEvent(event);
    if (m_chart)
        m_chart->animateIn(kAppearMs);
}
