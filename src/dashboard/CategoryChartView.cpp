/*
 * Shows category sizes as a bar chart with a legend below and a chip for the selected category.
 * The selection lives in a shared CategorySelection: clicks on legend items and chip change that
 * object, and its changed signal brings the view up to date through selectionChanged(). New data
 * comes in through setCategories(), which rebuilds bars and legend; a mere change of selection
 * keeps them and adjusts opacity and highlight. The legend is laid out again when the width allows
 * another number of columns.
 */
#include "dashboard/CategoryChartView.h"

#include "dashboard/CardHeader.h"
#include "dashboard/CategoryChartRules.h"
#include "dashboard/CategoryLegendItem.h"
#include "dashboard/CategorySelection.h"
#include "dashboard/CategorySelectionChip.h"
#include "model/Formatting.h"
#include "ui/BarChart.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {
constexpr int kLegendColumnWidth = 140;
constexpr int kLegendRowSpacing = 8;
constexpr int kLegendColumnSpacing = 8;
constexpr int kAppearMs = 800;
constexpr int kSelectionMs = 200;
}  // namespace

CategoryChartView::CategoryChartView(CategorySelection& selection, QWidget* parent)
    : CardFrame(parent), m_selection(selection),
      m_header(new CardHeader(Symbols::name("chart.bar.fill"), Theme::color(QStringLiteral("blue")),
                              QStringLiteral("Storage by Category"), this)),
      m_chip(new CategorySelectionChip(this)), m_chart(new BarChart(BarChart::Orientation::horizontal, this)),
      m_legendArea(new QWidget(this)), m_legendGrid(new QGridLayout(m_legendArea))
{
    setObjectName(QStringLiteral("categoryChart"));
    m_header->addTrailing(m_chip);
    m_chip->hide();
    // The header keeps the chip's height so that the chart does not move when it appears.
    m_header->setMinimumHeight(m_chip->sizeHint().height());
    connect(m_chip, &QAbstractButton::clicked, this, &CategoryChartView::clearSelection);

    m_chart->setAccessibleName(QStringLiteral("Storage by Category"));
    m_chart->setAccessibleDescription(QStringLiteral("Size by Category"));
    m_legendGrid->setContentsMargins(0, 0, 0, 0);
    m_legendGrid->setVerticalSpacing(kLegendRowSpacing);
    m_legendGrid->setHorizontalSpacing(kLegendColumnSpacing);

    contentLayout()->addWidget(m_header);
    contentLayout()->addWidget(m_chart);
    contentLayout()->addWidget(m_legendArea);
    connect(&m_selection, &CategorySelection::changed, this, &CategoryChartView::selectionChanged);
    // Starts from a consistent empty state: a chart 40 high and a hidden legend.
    setCategories({}, 0);
}

void CategoryChartView::setCategories(std::vector<CategoryStats> categories, qint64 totalSize)
{
    // Both fields must be stored first because the rebuild methods read them.
    m_categories = std::move(categories);
    m_totalSize = totalSize;
    m_chart->setFixedHeight(CategoryChartRules::chartHeight(qsizetype(m_categories.size())));
    rebuildBars();
    rebuildLegend();
    // Comes last, since the legend items were just made anew and have not been given their
    // highlight.
    selectionChanged();
}

void CategoryChartView::toggleSelection(FileCategory category) { m_selection.toggle(category); }

void CategoryChartView::clearSelection() { m_selection.clear(); }

void CategoryChartView::animateIn()
{
    // The bars grow in once per view; showing it again or setting new categories does not replay
    // this.
    if (m_isAnimated)
        return;
    m_isAnimated = true;
    m_chart->animateIn(kAppearMs);
}

void CategoryChartView::showEvent(QShowEvent* event)
{
    CardFrame::showEvent(event);
    animateIn();
}

void CategoryChartView::resizeEvent(QResizeEvent* event)
{
    CardFrame::resizeEvent(event);
    layoutLegend();
}

void CategoryChartView::rebuildBars()
{
    const std::optional<FileCategory>& selected = m_selection.selected();
    std::vector<BarChart::Bar> bars;
    bars.reserve(m_categories.size());
    for (const CategoryStats& c : m_categories) {
        BarChart::Bar bar;
        bar.label = rawValue(c.category);
        bar.symbol = icon(c.category);
        bar.color = Theme::color(colorName(c.category));
        bar.symbolColor = bar.color;
        bar.value = double(c.totalSize);
        // The present selection is applied at once, so new bars do not start undimmed while a
        // category is selected.
        bar.opacity = CategoryChartRules::barOpacity(c.category, selected);
        bar.annotation = formatByteCount(c.totalSize);
        bars.push_back(std::move(bar));
    }
    m_chart->setBars(std::move(bars));
}

void CategoryChartView::rebuildLegend()
{
    // Items are deleted immediately, so this must not run from inside an item's own click. A click
    // reaches selectionChanged() here, which keeps the items.
    for (CategoryLegendItem* item : m_legend)
        delete item;
    m_legend.clear();
    for (const CategoryStats& c : CategoryChartRules::legendItems(m_categories)) {
        auto* item = new CategoryLegendItem(c.category, CategoryChartRules::shareText(c.totalSize, m_totalSize),
                                            m_legendArea);
        // Copied for the later click, because `c` refers to a list that is gone after this loop.
        const FileCategory category = c.category;
        connect(item, &QAbstractButton::clicked, this, [this, category] { toggleSelection(category); });
        m_legend.push_back(item);
    }
    // Zero is never a computed column count, so layoutLegend() cannot return early and places the
    // new items.
    m_legendColumns = 0;
    layoutLegend();
}

void CategoryChartView::layoutLegend()
{
    // As many columns of at least 140 points as the width allows.
    const int width = std::max(0, contentsRect().width() - contentLayout()->contentsMargins().left()
                                      - contentLayout()->contentsMargins().right());
    // A row of n columns needs 140n + 8(n - 1), hence the one extra gap added to the width. A
    // width of 436 gives 444 / 148 = 3 columns, 435 gives 2, and a very narrow card still gets
    // one.
    const int columns = std::max(1, (width + kLegendColumnSpacing) / (kLegendColumnWidth + kLegendColumnSpacing));
    // Most steps of a resize keep the number of columns, and the grid then stretches the items by
    // itself.
    if (columns == m_legendColumns)
        return;
    m_legendColumns = columns;
    for (CategoryLegendItem* item : m_legend)
        m_legendGrid->removeWidget(item);
    // A grid keeps its column count after items are removed. When going from four columns to two,
    // the old stretch would still reserve width for the empty third and fourth.
    for (int c = 0; c < m_legendGrid->columnCount(); ++c)
        m_legendGrid->setColumnStretch(c, 0);
    // Fills row by row: with three columns, item 4 lands in row 1, column 1, counted from zero.
    for (size_t i = 0; i < m_legend.size(); ++i)
        m_legendGrid->addWidget(m_legend[i], int(i) / columns, int(i) % columns);
    for (int c = 0; c < columns; ++c) {
        m_legendGrid->setColumnStretch(c, 1);
        m_legendGrid->setColumnMinimumWidth(c, 0);
    }
    // Reached after each rebuild thanks to the reset column count, so an empty legend takes no
    // room in the card.
    m_legendArea->setVisible(!m_legend.empty());
}

void CategoryChartView::selectionChanged()
{
    const std::optional<FileCategory>& selected = m_selection.selected();
    // The category is set before the chip is shown, so it does not appear with the previous one.
    if (selected)
        m_chip->setCategory(*selected);
    m_chip->setVisible(selected.has_value());
    // With no selection the comparison is false for each item, which removes all highlights.
    for (CategoryLegendItem* item : m_legend)
        item->setHighlighted(selected == item->category());
    std::vector<double> opacities;
    // One value per category in the order used by rebuildBars(), so each opacity meets its own
    // bar.
    for (const CategoryStats& c : m_categories)
        opacities.push_back(CategoryChartRules::barOpacity(c.category, selected));
    m_chart->setBarOpacities(opacities, kSelectionMs);
}
