/*
 * Places tiles row by row in a grid and rebuilds it when a resize calls for another column count.
 * The tile list keeps the order of addition, from which each position is computed, so tiles never
 * change their sequence.
 */
#include "scanning/ScanningTileGrid.h"

#include <QGridLayout>
#include <QResizeEvent>

#include <algorithm>

ScanningTileGrid::ScanningTileGrid(std::vector<int> columnChoices, int horizontalSpacing, int verticalSpacing,
                                   QWidget* parent)
    : QWidget(parent), m_choices(std::move(columnChoices)), m_spacing(horizontalSpacing), m_grid(new QGridLayout(this))
{
    // At least one choice is needed for front() here and for the division by m_columns in addTile.
    if (m_choices.empty())
        m_choices = {1};
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(horizontalSpacing);
    m_grid->setVerticalSpacing(verticalSpacing);
    m_columns = m_choices.front();
}

void ScanningTileGrid::addTile(QWidget* tile)
{
    tile->setParent(this);
    m_tiles.push_back(tile);
    const int i = int(m_tiles.size()) - 1;
    m_grid->addWidget(tile, i / m_columns, i % m_columns);
    m_grid->setColumnStretch(i % m_columns, 1);
}

int ScanningTileGrid::columnsFor(int width, int tileWidth, int spacing, const std::vector<int>& choices)
{
    for (int c : choices) {
        // A row of c tiles has c - 1 gaps. With tiles of 150, spacing 10 and choices 4, 2, 1, a
        // width of 600 is too small for 630, so 2 columns needing 310 are chosen.
        if (c >= 1 && c * tileWidth + (c - 1) * spacing <= width)
            return c;
    }
    return choices.empty() ? 1 : std::max(1, choices.back());
}

int ScanningTileGrid::tileWidth() const
{
    int widest = 0;
    for (const QWidget* tile : m_tiles)
        widest = std::max(widest, tile->sizeHint().width());
    return widest;
}

void ScanningTileGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(columnsFor(event->size().width(), tileWidth(), m_spacing, m_choices));
}

void ScanningTileGrid::arrange(int columns)
{
    if (columns == m_columns)
        return;
    // removeWidget only takes a tile out of the layout; it stays a child of this widget and can be
    // added again.
    for (QWidget* tile : m_tiles)
        m_grid->removeWidget(tile);
    // Runs over the larger of the old and new counts, before m_columns changes. Going from 4 to 2
    // must reset columns 2 and 3, or the empty columns would keep a share of the width.
    for (int c = 0; c < std::max(columns, m_columns); ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    m_columns = columns;
    for (size_t i = 0; i < m_tiles.size(); ++i)
        m_grid->addWidget(m_tiles[i], int(i) / columns, int(i) % columns);
}
