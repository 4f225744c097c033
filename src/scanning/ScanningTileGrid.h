#pragma once

#include <QWidget>

#include <vector>

class QGridLayout;

// Tiles of the scanning screen (metric cards, statistic tiles) in rows of
// equal columns: as many columns, of the counts it is given (say 4, 2, 1), as
// the width holds with every tile at its size hint, so a narrow window puts
// the tiles in more rows instead of cutting their texts.
class ScanningTileGrid : public QWidget
{
    Q_OBJECT
public:
    ScanningTileGrid(std::vector<int> columnChoices, int horizontalSpacing, int verticalSpacing,
                     QWidget* parent = nullptr);

    void addTile(QWidget* tile);
    int columns() const { return m_columns; }

    // The first of `choices` (largest first) whose columns of `tileWidth`,
    // `spacing` apart, fit in `width`; the last choice when none does.
    static int columnsFor(int width, int tileWidth, int spacing, const std::vector<int>& choices);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int columns);
    int tileWidth() const;

    std::vector<int> m_choices;
    int m_spacing;
    QGridLayout* m_grid;
    std::vector<QWidget*> m_tiles;
    int m_columns = 0;
};
