#pragma once

#include "scanning/ScannerAnimationView.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <vector>

// The scanning screen's left panel: a flexible space, the scanner animation,
// the live figures, a flexible space and the "Cancel" button, in a column 24
// in from either side, over a fill of its own.
//
// Where the panel is shorter than the column at its full spacing (20 between
// the parts, 16 between the figures' boxes, 40 below the button, the ring's
// 16 and the status lines' 6), the column closes up: first every gap shrinks
// together, as far as the room needs, down to its least; only where even
// that is too tall does the ring get smaller, down to kLeastRing. The choice
// is made again whenever the panel's height or what its parts show changes
// (a phase's subtitle and path line, the progress bar), so the parts always
// have the room they ask for and nothing runs past the panel's bottom.
class ScannerPanel : public QWidget
{
    Q_OBJECT
public:
    struct Spacing {
        int column;   // between the animation, the figures and the button
        int figures;  // between the boxes of the live figures
        int below;    // under the button
        ScannerAnimationView::Spacing animation;
        bool operator==(const Spacing&) const = default;
    };
    static constexpr Spacing kFull{20, 16, 40, {}};
    // Every gap at its least, the ring at its full size.
    static constexpr Spacing kLeastGaps{6, 6, 8, {ScannerAnimationView::kRing, 6, 2}};
    static constexpr int kLeastRing = 112;
    static constexpr int kSideMargin = 24;

    // The heights of what the column holds: the animation's status lines,
    // the figures' shown boxes and the button.
    struct Parts {
        std::vector<int> statusLines;
        std::vector<int> figures;
        int cancel = 0;
    };

    // The column's height with `spacing`, the flexible spaces empty.
    static int heightOf(const Spacing& spacing, const Parts& parts);
    // The loosest spacing whose column fits in `height` (the tightest one
    // where none does).
    static Spacing spacingFor(int height, const Parts& parts);
    static Spacing tightest();

    explicit ScannerPanel(std::function<QColor()> fill, QWidget* parent = nullptr);

    // The parts, children of the panel; `figures` stacks its boxes in a QBoxLayout.
    void setParts(ScannerAnimationView* animation, QWidget* figures, QWidget* cancel);

    // The spacing in use at the panel's present height.
    Spacing spacing() const { return m_spacing; }
    Parts parts() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Layout;
    void apply(const Spacing& spacing);

    std::function<QColor()> m_fill;
    ScannerAnimationView* m_animation = nullptr;
    QWidget* m_figures = nullptr;
    QWidget* m_cancel = nullptr;
    Spacing m_spacing = kFull;
};
