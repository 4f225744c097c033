/*
 * Holds the treemap card's state: the categories, their cells, the hovered category and two sets
 * of fades. New data or a resize goes through relayout, which rebuilds the cells. Pointer moves
 * reach setHoveredCategory and selection changes arrive by signal; both update flags in place,
 * start fades and repaint without a new layout. Fades are keyed by category rather than by cell,
 * so they carry on when the cells are replaced.
 */
#include "dashboard/TreeMapView.h"

#include "dashboard/CardHeader.h"
#include "dashboard/CategorySelection.h"
#include "dashboard/TreeMapArea.h"
#include "dashboard/TreeMapLayout.h"
#include "model/Formatting.h"
#include "ui/InnerPanel.h"
#include "ui/AnimationSwitch.h"
#include "ui/SymbolLabel.h"
#include "ui/TextLabel.h"
#include "ui/Theme.h"

#include <QAccessible>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
constexpr int kHoverMs = 150;
constexpr int kSelectionMs = 200;
}  // namespace

// The area receives *this while the card is still under construction, so the area's constructor
// must not call back into the card.
TreeMapView::TreeMapView(CategorySelection& selection, QWidget* parent)
    : CardFrame(parent), m_selection(selection), m_hint(new TextLabel(QStringLiteral("Hover for details"))),
      m_area(new TreeMapArea(*this)), m_detail(new InnerPanel(this)),
      m_detailSymbol(new SymbolLabel), m_detailName(new TextLabel), m_detailSize(new TextLabel), m_detailFiles(new TextLabel),
      m_detailShare(new TextLabel)
{
    setObjectName(QStringLiteral("treeMapView"));
    auto* header = new CardHeader(QStringLiteral("square.grid.2x2.fill"), Theme::color(QStringLiteral("purple")),
                                  QStringLiteral("Storage Treemap"), this);
    m_hint->setFont(Theme::font(Theme::TextStyle::caption));
    header->addTrailing(m_hint);
    contentLayout()->addWidget(header);
    contentLayout()->addWidget(m_area, 1);

    auto* row = new QHBoxLayout(m_detail);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(16);
    const QFont caption = Theme::font(Theme::TextStyle::caption);
    auto* category = new QHBoxLayout;
    category->setSpacing(8);
    m_detailSymbol->setFont(caption);
    m_detailName->setFont(Theme::font(Theme::TextStyle::caption, QFont::Medium));
    category->addWidget(m_detailSymbol);
    category->addWidget(m_detailName);
    row->addLayout(category);
    // A one-point line in the separator colour, as in the folder details bar.
    m_divider = new QFrame(m_detail);
    m_divider->setObjectName(QStringLiteral("detailDivider"));
    m_divider->setFrameShape(QFrame::NoFrame);
    m_divider->setFixedSize(1, 16);
    m_divider->setAutoFillBackground(true);
    row->addWidget(m_divider, 0, Qt::AlignVCenter);
    m_detailSize->setFont(Theme::font(Theme::TextStyle::caption, Theme::kDefaultWeight, Theme::Design::standard, true));
    row->addWidget(m_detailSize);
    for (QLabel* value : {m_detailFiles, m_detailShare}) {
        auto* bullet = new TextLabel(QStringLiteral("\u2022"), m_detail);
        bullet->setFont(caption);
        m_bullets.push_back(bullet);
        row->addWidget(bullet);
        value->setFont(caption);
        row->addWidget(value);
    }
    for (QLabel* l : {m_detailName, m_detailSize, m_detailFiles, m_detailShare})
        l->setTextFormat(Qt::PlainText);
    // The line keeps its room while hidden: the treemap above never changes size.
    QSizePolicy keep = m_detail->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    // Maximum together with the left alignment keeps the panel as wide as its texts and no wider.
    keep.setHorizontalPolicy(QSizePolicy::Maximum);
    m_detail->setSizePolicy(keep);
    m_detail->hide();
    contentLayout()->addWidget(m_detail, 0, Qt::AlignLeft);

    connect(&m_selection, &CategorySelection::changed, this, &TreeMapView::selectionChanged);
    // A selection that already exists appears with its border full, without a fade.
    m_shownSelection = m_selection.selected();
    if (m_shownSelection)
        m_selectionFades.progress[*m_shownSelection] = 1.0;
    syncColors();
}

void TreeMapView::setCategories(std::vector<CategoryStats> categories, qint64 totalSize)
{
    m_categories = std::move(categories);
    m_totalSize = totalSize;
    // The cells come first, then the detail line: the hovered category may have new figures or be
    // gone, which hides the line.
    relayout();
    refreshDetail();
}

void TreeMapView::relayout()
{
    const QRectF bounds(0, 0, m_area->width(), m_area->height());
    m_cells.clear();
    const std::optional<FileCategory>& selected = m_selection.selected();
    for (TreeMapLayout::TreeMapRect& r : TreeMapLayout::calculateLayout(m_categories, m_totalSize, bounds)) {
        TreeMapCell cell;
        // Compared before the record is moved out below. An empty optional equals no category, so
        // without a selection no cell is marked.
        cell.isSelected = selected == r.stat.category;
        cell.isHovered = m_hovered == r.stat.category;
        cell.stat = std::move(r.stat);
        cell.rect = r.rect;
        cell.totalSize = m_totalSize;
        m_cells.push_back(std::move(cell));
    }
    m_area->update();
    // Tells assistive tools that the children may have changed; skipped when none is active.
    if (QAccessible::isActive()) {
        QAccessibleEvent reorder(m_area, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reorder);
    }
}

void TreeMapView::selectionChanged()
{
    // m_selection already holds the new choice here, so the tile to fade out is known only from
    // m_shownSelection, which is updated after both fades have started. Clearing the selection
    // runs the first fade alone.
    const std::optional<FileCategory>& selected = m_selection.selected();
    // The border fades out on the tile that loses the selection and in on the one that gains it.
    if (m_shownSelection)
        animate(m_selectionFades, *m_shownSelection, 0.0, kSelectionMs, QEasingCurve::InOutQuad);
    if (selected)
        animate(m_selectionFades, *selected, 1.0, kSelectionMs, QEasingCurve::InOutQuad);
    m_shownSelection = selected;
    for (TreeMapCell& cell : m_cells)
        cell.isSelected = selected == cell.stat.category;
    m_area->update();
}

void TreeMapView::setHoveredCategory(std::optional<FileCategory> category)
{
    // Many pointer moves stay within one tile; leaving here keeps them from restarting the fade.
    if (category == m_hovered)
        return;
    if (m_hovered)
        animateHover(*m_hovered, false);
    m_hovered = category;
    if (m_hovered)
        animateHover(*m_hovered, true);
    for (TreeMapCell& cell : m_cells)
        cell.isHovered = m_hovered == cell.stat.category;
    refreshDetail();
    m_area->update();
}

qreal TreeMapView::Fades::of(FileCategory category) const
{
    // Looked up without inserting, so a category that has never faded reads as 0.
    const auto it = progress.find(category);
    return it == progress.end() ? 0.0 : it->second;
}

void TreeMapView::animateHover(FileCategory category, bool on)
{
    animate(m_hoverFades, category, on ? 1.0 : 0.0, kHoverMs, QEasingCurve::OutQuad);
}

void TreeMapView::animate(Fades& fades, FileCategory category, qreal target, int ms, QEasingCurve::Type curve)
{
    // Without animations the target is reached in one step; painting reads the same progress map
    // either way.
    if (!AnimationSwitch::enabled()) {
        fades.progress[category] = target;
        m_area->update();
        return;
    }
    // A reference into the map, where a missing entry starts as null: the first fade creates the
    // animation in place and later ones reuse it.
    QVariantAnimation*& animation = fades.animations[category];
    if (!animation) {
        animation = new QVariantAnimation(this);
        // Connected once per animation, so the handler captures no target. It holds fades by
        // reference, which must therefore outlive the animation; the callers pass m_hoverFades or
        // m_selectionFades.
        connect(animation, &QVariantAnimation::valueChanged, this, [this, &fades, category](const QVariant& v) {
            fades.progress[category] = v.toReal();
            m_area->update();
        });
    }
    animation->stop();
    animation->setEasingCurve(curve);
    animation->setDuration(AnimationSwitch::duration(ms));
    // Starts from the strength reached so far: a hover left at 0.6 fades from 0.6 to 0, not from
    // 1.
    animation->setStartValue(fades.of(category));
    animation->setEndValue(target);
    animation->start();
}

QString TreeMapView::detailShare(qint64 size, qint64 totalSize)
{
    // A total below 1 gives a share of 0 and avoids dividing by zero; 1 of 3 gives 33.3%.
    const double share = totalSize < 1 ? 0.0 : double(size) / double(totalSize) * 100.0;
    return formatC("%.1f%%", share);
}

void TreeMapView::refreshDetail()
{
    // Searched afresh in m_categories, since m_hovered can name a category that new data no longer
    // holds.
    const CategoryStats* entry = nullptr;
    if (m_hovered) {
        for (const CategoryStats& c : m_categories) {
            if (c.category == *m_hovered) {
                entry = &c;
                break;
            }
        }
    }
    if (!entry) {
        m_detail->hide();
        return;
    }
    m_detailSymbol->setSymbol(icon(entry->category));
    m_detailSymbol->setColor(Theme::color(colorName(entry->category)));
    m_detailName->setText(rawValue(entry->category));
    m_detailSize->setText(formatByteCount(entry->totalSize));
    m_detailFiles->setText(formatNumber(entry->fileCount) + QStringLiteral(" files"));
    m_detailShare->setText(detailShare(entry->totalSize, m_totalSize));
    m_detail->show();
}

// isVisible also depends on the ancestors, so this is false while the card itself is hidden.
bool TreeMapView::isDetailShown() const { return m_detail->isVisible(); }

QStringList TreeMapView::detailTexts() const
{
    return {m_detailName->text(), m_detailSize->text(), m_detailFiles->text(), m_detailShare->text()};
}

void TreeMapView::syncColors()
{
    Theme::setTextColor(m_hint, Theme::tertiary());
    Theme::setTextColor(m_detailShare, Theme::secondary());
    for (QLabel* bullet : m_bullets)
        Theme::setTextColor(bullet, Theme::tertiary());
    // The divider has no frame and is filled from its Window role, so that is the role to
    // recolour.
    QPalette divider = m_divider->palette();
    divider.setColor(QPalette::Window, Theme::separator());
    m_divider->setPalette(divider);
    // With no hover the line is hidden, and refreshDetail sets the symbol's colour before showing
    // it again.
    if (m_hovered)
        m_detailSymbol->setColor(Theme::color(colorName(*m_hovered)));
}

void TreeMapView::changeEvent(QEvent* event)
{
    CardFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        syncColors();
}
