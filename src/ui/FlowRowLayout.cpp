/*
 * Works out every size and position through arrange(), which breaks the non-empty items into lines
 * for a given width and then places each line. The size queries run it for a height or a line
 * count, and setGeometry() applies its rectangles, shifted inside the margins. m_width, the inner
 * width last laid out, ties the two together: sizeHint() reads it for its height, so a new width
 * can change what the row asks for.
 */
#include "ui/FlowRowLayout.h"

#include <QWidget>

#include <algorithm>

FlowRowLayout::FlowRowLayout(QWidget* parent) : ItemListLayout(parent) { setContentsMargins(0, 0, 0, 0); }

void FlowRowLayout::setLineAlignment(LineAlignment alignment)
{
    m_alignment = alignment;
    invalidate();
}

void FlowRowLayout::setLineSpacing(int spacing)
{
    m_lineSpacing = spacing;
    invalidate();
}

void FlowRowLayout::setYielding(QWidget* widget, int leastWidth)
{
    m_yielding = widget;
    m_leastWidth = leastWidth;
    invalidate();
}

Qt::Orientations FlowRowLayout::expandingDirections() const { return {}; }

// Without the null test, an item that holds no widget would match an unset or deleted m_yielding.
bool FlowRowLayout::isYielding(QLayoutItem* item) const { return m_yielding && item->widget() == m_yielding; }

int FlowRowLayout::leastWidthOf(QLayoutItem* item) const
{
    const int preferred = item->sizeHint().width();
    if (!isYielding(item))
        return preferred;
    // Asking for 200 with m_leastWidth 60 and a minimum of 80 gives 80; asking for 50 gives 50,
    // never more than the preference.
    return std::min(preferred, std::max(m_leastWidth, item->minimumSize().width()));
}

std::vector<FlowRowLayout::Placed> FlowRowLayout::arrange(int width, int* lineCount, int* totalHeight) const
{
    // spacing() can be negative when the style gives no single value.
    const int gap = std::max(0, spacing());
    width = std::max(0, width);
    // The items of each line with their widths.
    std::vector<std::vector<Placed>> lines;
    int used = 0;
    for (QLayoutItem* item : items()) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        const int preferred = hint.width();
        const bool lineEmpty = lines.empty() || lines.back().empty();
        const int before = lineEmpty ? 0 : gap;
        int w = preferred;
        // With width 100, gap 10 and 60 used, a yielding item asking for 50 (least 20) does not
        // fit at 120 but does at 90, so it gets the remaining 30.
        if (!lineEmpty && used + before + preferred > width) {
            if (isYielding(item) && used + before + leastWidthOf(item) <= width) {
                // It gives way on this line rather than go to the next.
                w = width - used - before;
            } else {
                // A line is opened only for the item about to join it, so none stays empty and
                // size() - 1 below cannot wrap around.
                lines.emplace_back();
                used = 0;
            }
        }
        if (lines.empty())
            lines.emplace_back();
        const int lead = lines.back().empty() ? 0 : gap;
        // Alone on a line narrower than itself: the line's width, no more.
        w = std::min(w, width - used - lead);
        w = std::max(0, w);
        lines.back().push_back({item, QRect(0, 0, w, hint.height())});
        used += lead + w;
    }

    std::vector<Placed> placed;
    int y = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        std::vector<Placed>& line = lines[l];
        int lineHeight = 0;
        int lineWidth = 0;
        for (const Placed& p : line) {
            lineHeight = std::max(lineHeight, p.rect.height());
            lineWidth += p.rect.width();
        }
        lineWidth += int(line.size() - 1) * gap;
        int x = 0;
        if (m_alignment == LineAlignment::centred)
            x = std::max(0, (width - lineWidth) / 2);
        for (size_t i = 0; i < line.size(); ++i) {
            Placed& p = line[i];
            // Widths 50, 30 and 20 with gap 10 in 200: the rest takes 60, so the second item
            // starts at 140 instead of 60.
            if (m_alignment == LineAlignment::spread && lines.size() == 1 && i == 1) {
                // The rest at the trailing edge.
                int rest = 0;
                for (size_t j = 1; j < line.size(); ++j)
                    rest += line[j].rect.width() + (j > 1 ? gap : 0);
                x = std::max(x, width - rest);
            }
            p.rect.moveTopLeft(QPoint(x, y + (lineHeight - p.rect.height()) / 2));
            x += p.rect.width() + gap;
            placed.push_back(p);
        }
        y += lineHeight + (l + 1 < lines.size() ? m_lineSpacing : 0);
    }
    if (lineCount)
        *lineCount = int(lines.size());
    if (totalHeight)
        *totalHeight = y;
    return placed;
}

int FlowRowLayout::lineCountFor(int width) const
{
    int lines = 0;
    arrange(width, &lines);
    return lines;
}

int FlowRowLayout::heightFor(int width) const
{
    int height = 0;
    arrange(width, nullptr, &height);
    return height;
}

QSize FlowRowLayout::sizeHint() const
{
    const int gap = std::max(0, spacing());
    int width = 0;
    int shown = 0;
    for (QLayoutItem* item : items()) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width();
        ++shown;
    }
    width += std::max(0, shown - 1) * gap;
    const QMargins m = contentsMargins();
    // Before the first layout the height is that of all items on one line.
    const int height = heightFor(m_width >= 0 ? m_width : width);
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize FlowRowLayout::minimumSize() const
{
    int width = 0;
    // Any item can stand on its own line, so the widest least width is enough.
    for (QLayoutItem* item : items())
        if (!item->isEmpty())
            width = std::max(width, leastWidthOf(item));
    const QMargins m = contentsMargins();
    // As tall as the lines the present width needs.
    return {width + m.left() + m.right(), sizeHint().height()};
}

void FlowRowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    for (const Placed& p : arrange(inner.width()))
        p.item->setGeometry(p.rect.translated(inner.topLeft()));
    if (inner.width() != m_width) {
        // Taken before m_width changes, since sizeHint() depends on it. A repeated pass at the
        // same width skips this block, so the request for a new layout does not loop.
        const int before = sizeHint().height();
        m_width = inner.width();
        // Another number of lines: the row asks its parent for the new height.
        if (sizeHint().height() != before)
            invalidate();
    }
}
