/*
 * Lays out tiles in rows of equal columns, picking the column count from the width and the widest
 * tile's size hint. The height for a width and the actual placing both go through columnsFor, so
 * the rows a parent layout reserves match the rows arrange makes. Size hints are read afresh each
 * time instead of being stored, and a resize, a show or a layout request places the tiles again.
 */
#include "scanning/ScanningTileGrid.h"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>

ScanningTileGrid::ScanningTileGrid(std::vector<int> columnChoices, int horizontalSpacing, int verticalSpacing,
                                   QWidget* parent)
    : QWidget(parent), m_choices(std::move(columnChoices)), m_spacing(horizontalSpacing), m_verticalSpacing(verticalSpacing)
{
    // The rest of the class reads front() and divides by the column count, so the list must hold
    // at least one entry.
    if (m_choices.empty())
        m_choices = {1};
    m_columns = m_choices.front();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ScanningTileGrid::addTile(QWidget* tile)
{
    tile->setParent(this);
    m_tiles.push_back(tile);
    updateGeometry();
    arrange();
}

int ScanningTileGrid::columnsFor(int width, int tileWidth, int spacing, const std::vector<int>& choices)
{
    // With choices 4, 2, 1, tiles of 100 and spacing 24, four columns need 472 and two need 224,
    // so a width of 300 gives 2.
    for (int c : choices) {
        if (c >= 1 && c * tileWidth + (c - 1) * spacing <= width)
            return c;
    }
    return choices.empty() ? 1 : std::max(1, choices.back());
}

int ScanningTileGrid::columnsFor(int width) const { return columnsFor(width, tileWidth(), m_spacing, m_choices); }

int ScanningTileGrid::tileWidth() const
{
    int widest = 0;
    for (const QWidget* tile : m_tiles)
        widest = std::max(widest, tile->sizeHint().width());
    return widest;
}

// Each row as high as its tallest tile.
int ScanningTileGrid::heightFor(int columns) const
{
    int height = 0;
    int rows = 0;
    for (size_t first = 0; first < m_tiles.size(); first += size_t(columns)) {
        int row = 0;
        for (size_t i = first; i < std::min(m_tiles.size(), first + size_t(columns)); ++i)
            row = std::max(row, m_tiles[i]->sizeHint().height());
        height += row;
        ++rows;
    }
    // Spacing stands only between rows: three rows get two gaps, and a grid without tiles gets 0
    // rather than a negative height.
    return height + std::max(0, rows - 1) * m_verticalSpacing;
}

QSize ScanningTileGrid::sizeHint() const
{
    const int c = m_choices.front();
    return {c * tileWidth() + (c - 1) * m_spacing, heightFor(c)};
}

QSize ScanningTileGrid::minimumSizeHint() const
{
    // One column, as narrow as the tiles go.
    int narrowest = 0;
    for (const QWidget* tile : m_tiles)
        narrowest = std::max(narrowest, tile->minimumSizeHint().width());
    return {narrowest, heightFor(columnsFor(width()))};
}

int ScanningTileGrid::heightForWidth(int width) const { return heightFor(columnsFor(width)); }

bool ScanningTileGrid::event(QEvent* event)
{
    // A tile asked for another size, perhaps while the grid was hidden.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) {
        arrange();
        updateGeometry();
    }
    return QWidget::event(event);
}

void ScanningTileGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// Equal columns across the width, rows top down.
void ScanningTileGrid::arrange()
{
    m_columns = columnsFor(width());
    const int columns = m_columns;
    // The gaps come off first and the tiles share what remains; a width smaller than the gaps
    // leaves 0.
    const int room = std::max(0, width() - (columns - 1) * m_spacing);
    int y = 0;
    for (size_t first = 0; first < m_tiles.size(); first += size_t(columns)) {
        const size_t end = std::min(m_tiles.size(), first + size_t(columns));
        int row = 0;
        for (size_t i = first; i < end; ++i)
            row = std::max(row, m_tiles[i]->sizeHint().height());
        for (size_t i = first; i < end; ++i) {
            const int c = int(i - first);
            // Both edges are rounded from the grid's left side, so the rounding doesn't add up: a
            // width of 124 with three columns and spacing 12 has room 100 and gives tiles of 33,
            // 33 and 34, the last ending exactly at 124.
            const int left = c * room / columns + c * m_spacing;
            const int right = (c + 1) * room / columns + c * m_spacing;
            // A tile keeps its hinted height and is centred in a taller row.
            const int h = m_tiles[i]->sizeHint().height();
            m_tiles[i]->setGeometry(left, y + (row - h) / 2, right - left, h);
        }
        y += row + m_verticalSpacing;
    }
}
