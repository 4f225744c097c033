#pragma once

#include <QWidget>

#include <vector>

// Tiles of the scanning screen (metric cards, statistic tiles) in rows of
// equal columns: as many columns, of the counts it is given (say 4, 2, 1), as
// the width holds with every tile at its size hint, so a narrow window puts
// the tiles in more rows instead of cutting their texts.
//
// The grid places its tiles itself and gives its height for a width, so that
// the layouts above it know the rows a width makes in the same pass that
// gives it that width, and never squeeze a row while a resize settles.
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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int columnsFor(int width) const;
    int heightFor(int columns) const;
    int tileWidth() const;
    void arrange();

    std::vector<int> m_choices;
    int m_spacing;
    int m_verticalSpacing;
    std::vector<QWidget*> m_tiles;
    int m_columns = 0;
};
