/*
 * Fits the animation, the figures and the button into whatever height the panel gets. On each
 * layout pass the nested Layout measures the widgets through parts(), lets spacingFor choose the
 * gaps and the ring's side, hands them to the widgets with apply() and then places them. heightOf
 * is the one formula behind the hints, the choice and the placing, so a change to the column's
 * make-up must go into it and setGeometry together. Nothing is placed until setParts has supplied
 * the three widgets.
 */
#include "scanning/ScannerPanel.h"

#include "ui/ItemListLayout.h"

#include <QBoxLayout>
#include <QLayout>
#include <QPainter>

#include <algorithm>
#include <numeric>

namespace {

int sum(const std::vector<int>& heights) { return std::accumulate(heights.begin(), heights.end(), 0); }

// Gaps lie only between entries: three boxes of 50 with a gap of 16 take 182. The empty case is
// split off because size() - 1 would wrap.
int stackHeight(const std::vector<int>& heights, int gap)
{
    return heights.empty() ? 0 : sum(heights) + int(heights.size() - 1) * gap;
}

// The spacing `step` steps of kSteps from the least gaps to the full ones,
// each gap rounded down, so that a step never gives more than its share.
constexpr int kSteps = 64;

// Step 0 gives the least gaps and step 64 the full ones. Halfway, at 32, column is 6 + 14 * 32 /
// 64 = 13 and below is 24. The ring keeps its full side at every step.
ScannerPanel::Spacing gapsAt(int step)
{
    const auto at = [step](int least, int full) { return least + (full - least) * step / kSteps; };
    const ScannerPanel::Spacing& l = ScannerPanel::kLeastGaps;
    const ScannerPanel::Spacing& f = ScannerPanel::kFull;
    ScannerPanel::Spacing s;
    s.column = at(l.column, f.column);
    s.figures = at(l.figures, f.figures);
    s.below = at(l.below, f.below);
    s.animation.ring = f.animation.ring;
    s.animation.ringToStatus = at(l.animation.ringToStatus, f.animation.ringToStatus);
    s.animation.statusGap = at(l.animation.statusGap, f.animation.statusGap);
    return s;
}

}  // namespace

// The column gap counts twice, above and below the figures. At full spacing the ring and gaps take
// 160 + 16 + 20 + 20 + 40 = 256, before the status lines with their gaps, the figures and the
// button.
int ScannerPanel::heightOf(const Spacing& spacing, const Parts& parts)
{
    const int animation =
        spacing.animation.ring + spacing.animation.ringToStatus + stackHeight(parts.statusLines, spacing.animation.statusGap);
    return animation + spacing.column + stackHeight(parts.figures, spacing.figures) + spacing.column + parts.cancel
           + spacing.below;
}

ScannerPanel::Spacing ScannerPanel::tightest()
{
    Spacing s = kLeastGaps;
    s.animation.ring = kLeastRing;
    return s;
}

ScannerPanel::Spacing ScannerPanel::spacingFor(int height, const Parts& parts)
{
    if (heightOf(kFull, parts) <= height)
        return kFull;
    // The most steps of gap that fit; the height grows with every step.
    int low = 0;
    int high = kSteps;
    while (low < high) {
        // Rounded up so that the search always advances: with low 3 and high 4, rounding down
        // would pick 3 again and never end.
        const int mid = (low + high + 1) / 2;
        if (heightOf(gapsAt(mid), parts) <= height)
            low = mid;
        else
            high = mid - 1;
    }
    Spacing s = gapsAt(low);
    // Step 0 is also the result when no step fits, so the fit is checked once more. An excess of
    // 20 makes the ring 140; one of 60 stops at 112, and the column stays taller than the height.
    const int over = heightOf(s, parts) - height;
    if (over > 0)
        s.animation.ring = std::max(kLeastRing, s.animation.ring - over);
    return s;
}

// The panel's column: places the animation, the figures and the button
// after choosing the spacing for the height it is given, and asks for the
// tightest spacing's height at least.
class ScannerPanel::Layout : public ItemListLayout
{
public:
    explicit Layout(ScannerPanel* panel) : ItemListLayout(panel), m_panel(panel)
    {
        setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    }

    Qt::Orientations expandingDirections() const override { return Qt::Vertical; }

    // The column at the spacing in use: the full one, unless the panel is
    // too short for it.
    QSize sizeHint() const override { return sizeWith(m_panel->m_spacing); }
    // Only the height shrinks here, as the width is the widest item's hint in both sizes.
    QSize minimumSize() const override { return sizeWith(tightest()); }

    void setGeometry(const QRect& rect) override
    {
        // Stores the rectangle first, because contentsRect() below is derived from it.
        QLayout::setGeometry(rect);
        if (!m_panel->m_animation)
            return;
        const QRect r = contentsRect();
        const Parts parts = m_panel->parts();
        const Spacing spacing = spacingFor(r.height(), parts);
        m_panel->apply(spacing);

        const int animationHeight = m_panel->m_animation->heightFor(spacing.animation);
        const int figuresHeight = stackHeight(parts.figures, spacing.figures);
        // Spare height is split between the space above the animation and the one above the
        // button: of 7, 3 go above and 4 below. The button thus ends spacing.below above the
        // bottom, though that gap is never added to y.
        const int free = std::max(0, r.height() - heightOf(spacing, parts));
        const auto centred = [&](QWidget* w, int y, int height) {
            // Each part gets its hinted width, or its minimum if that is larger, but never more
            // than the column.
            const int width = std::min(r.width(), std::max(w->minimumWidth(), w->sizeHint().width()));
            w->setGeometry(r.left() + (r.width() - width) / 2, y, width, height);
        };
        int y = r.top() + free / 2;
        centred(m_panel->m_animation, y, animationHeight);
        y += animationHeight + spacing.column;
        centred(m_panel->m_figures, y, figuresHeight);
        y += figuresHeight + spacing.column + (free - free / 2);
        centred(m_panel->m_cancel, y, parts.cancel);
    }

private:
    QSize sizeWith(const Spacing& spacing) const
    {
        const QMargins m = contentsMargins();
        int width = 0;
        for (const QLayoutItem* item : items())
            width = std::max(width, item->sizeHint().width());
        const int height = m_panel->m_animation ? heightOf(spacing, m_panel->parts()) : 0;
        return {m.left() + width + m.right(), m.top() + height + m.bottom()};
    }

    ScannerPanel* m_panel;
};

ScannerPanel::ScannerPanel(std::function<QColor()> fill, QWidget* parent) : QWidget(parent), m_fill(std::move(fill))
{
    new Layout(this);
}

void ScannerPanel::setParts(ScannerAnimationView* animation, QWidget* figures, QWidget* cancel)
{
    m_animation = animation;
    m_figures = figures;
    m_cancel = cancel;
    for (QWidget* w : {static_cast<QWidget*>(animation), figures, cancel})
        layout()->addWidget(w);
    apply(m_spacing);
}

ScannerPanel::Parts ScannerPanel::parts() const
{
    // Stays empty until setParts has run, which lets callers ask at any time.
    Parts parts;
    if (!m_animation)
        return parts;
    parts.statusLines = m_animation->statusLineHeights();
    if (const QLayout* stack = m_figures->layout()) {
        for (int i = 0; i < stack->count(); ++i) {
            QLayoutItem* item = stack->itemAt(i);
            // Hidden boxes report themselves as empty. QBoxLayout gives them neither height nor
            // gap, so counting them would make the column too tall.
            if (!item->isEmpty())
                parts.figures.push_back(item->sizeHint().height());
        }
    }
    parts.cancel = m_cancel->sizeHint().height();
    return parts;
}

// Runs within setGeometry, so both setters act only on a real change; otherwise each pass would
// request another layout. It needs the parts to be set.
void ScannerPanel::apply(const Spacing& spacing)
{
    m_spacing = spacing;
    m_animation->setSpacing(spacing.animation);
    if (auto* stack = qobject_cast<QBoxLayout*>(m_figures->layout()); stack && stack->spacing() != spacing.figures) {
        stack->setSpacing(spacing.figures);
        // The figures' new height reaches the panel's column at once.
        m_figures->updateGeometry();
    }
}

void ScannerPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The colour is asked for at each paint, so a changed fill shows with the next repaint.
    p.fillRect(rect(), m_fill());
}
