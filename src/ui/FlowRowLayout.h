#pragma once

#include "ui/ItemListLayout.h"

#include <QPointer>
#include <QRect>

#include <vector>

// Lays its items out in a row, spacing() apart, and carries on in a new line
// below where the row is narrower than they are, lineSpacing() apart. Every
// item keeps the width it asks for, except the one set to yield: that one
// gives way first, down to its least width, before anything goes to a new
// line, and where it stands on a line of its own it takes up to the width it
// asks for. So a row of figures and one long name shortens the name, not the
// figures, and wraps only where even the shortened name has no room.
//
// The height the row needs follows the width it is given: sizeHint() and
// minimumSize() answer for the width of the last layout, and the row asks to
// be laid out again when a new width needs another number of lines. The
// layout does not answer heightForWidth, so that a stack of pages holding it
// keeps asking each page for its own height.
class FlowRowLayout : public ItemListLayout
{
public:
    // Where the items of a line stand: packed at the leading edge, centred,
    // or, while they fit on one line, the first at the leading edge and the
    // rest at the trailing edge (lines after a wrap are packed at the leading edge).
    enum class LineAlignment { leading, centred, spread };

    explicit FlowRowLayout(QWidget* parent = nullptr);

    void setLineAlignment(LineAlignment alignment);
    LineAlignment lineAlignment() const { return m_alignment; }
    void setLineSpacing(int spacing);
    int lineSpacing() const { return m_lineSpacing; }
    // `widget` (an item of this layout) gives way first, down to `leastWidth`.
    void setYielding(QWidget* widget, int leastWidth);

    // The lines the items take at `width`.
    int lineCountFor(int width) const;
    int heightFor(int width) const;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Placed {
        QLayoutItem* item;
        QRect rect;
    };
    // The items' places within `width`, from a top of 0.
    std::vector<Placed> arrange(int width, int* lines = nullptr, int* height = nullptr) const;
    int leastWidthOf(QLayoutItem* item) const;
    bool isYielding(QLayoutItem* item) const;

    LineAlignment m_alignment = LineAlignment::leading;
    int m_lineSpacing = 4;
    QPointer<QWidget> m_yielding;
    int m_leastWidth = 0;
    // The inner width of the last layout; -1 before the first.
    int m_width = -1;
};
