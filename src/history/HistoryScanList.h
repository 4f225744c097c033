#pragma once

#include "history/HistoryScanCard.h"
#include "model/AnalysisResult.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <vector>

// The rows of the history list, one HistoryScanCard per scan on show, 12
// apart. The rows are painted, not built as widgets, so a search over a long
// history only swaps a list of positions; only the rows in view are drawn.
// The widget is as tall as its rows and lives inside the screen's scroll
// area. A click on a row reports `scanClicked`; a context-menu request over
// a row reports `contextMenuRequested`.
class HistoryScanList : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowSpacing = 12;

    explicit HistoryScanList(QWidget* parent = nullptr);

    // The rows: `positions` index into `history`, which must stay unchanged
    // until the next call (the screen calls again whenever it changes).
    void setRows(const std::vector<AnalysisResult>* history, std::vector<size_t> positions);
    void setSelection(const QSet<QUuid>& selected);
    // The moment relative dates are told against; none means the clock at each drawing.
    void setNow(std::function<QDateTime()> now);

    // No rows while the history differs in length from the one given to
    // setRows: between a change of the history and the screen's next call
    // nothing reads a position that may have gone.
    int rowCount() const { return isCurrent() ? int(m_positions.size()) : 0; }
    const AnalysisResult& scanAt(int row) const;
    QRect rowRect(int row) const;
    // The row at a point in this widget, or -1.
    int rowAt(const QPoint& point) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void scanClicked(const QUuid& id);
    void contextMenuRequested(const QUuid& id, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool isCurrent() const { return m_history && m_history->size() == m_historySize; }
    // Row tops at the current width; the heights of each id are kept until
    // the width or the fonts change.
    void relayout();
    int rowHeight(const AnalysisResult& scan, int width, const HistoryScanCard::Metrics& metrics, bool exact) const;
    // The tops of all rows at `width` and the total height; without `tops`
    // an estimate that measures no text (see HistoryScanCard::heightForWidth).
    int layoutHeight(int width, std::vector<int>* tops) const;

    const std::vector<AnalysisResult>* m_history = nullptr;
    size_t m_historySize = 0;
    std::vector<size_t> m_positions;
    QSet<QUuid> m_selected;
    std::function<QDateTime()> m_now;
    std::vector<int> m_tops;  // one per row, then the total height
    int m_layoutWidth = -1;
    // Per scan, the width of its name on one line.
    mutable QHash<QUuid, HistoryScanCard::TextWidths> m_textWidths;
    // The last estimate asked for by a layout: width and height.
    mutable std::pair<int, int> m_estimate{-1, 0};
    int m_pressedRow = -1;
};
