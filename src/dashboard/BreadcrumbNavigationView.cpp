/*
 * Lays out the root button and a growing pool of entries in one row inside a scroll area without
 * visible bars. setPath() reuses the pool: the first m_shown entries stand for the path, those up
 * to m_lingering are on their way out, and the rest are hidden. Clicks are only reported through
 * rootSelected and indexSelected; the owner answers with a new setPath(), and after a transition
 * with dropLeaving().
 */
#include "dashboard/BreadcrumbNavigationView.h"

#include "dashboard/BreadcrumbPathItem.h"
#include "dashboard/BreadcrumbText.h"
#include "ui/InnerPanel.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

BreadcrumbNavigationView::BreadcrumbNavigationView(QWidget* parent)
    : QScrollArea(parent), m_row(new QWidget), m_layout(new QHBoxLayout(m_row)), m_root(new QToolButton(m_row))
{
    setObjectName(QStringLiteral("breadcrumb"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);

    m_layout->setContentsMargins(8, 6, 8, 6);
    m_layout->setSpacing(4);
    // The row takes exactly the size its entries need, so it can grow wider than the viewport and
    // be scrolled.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    m_root->setAutoRaise(true);
    m_root->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_root->setFont(Theme::font(Theme::TextStyle::caption));
    m_root->setCursor(Qt::PointingHandCursor);
    m_layout->addWidget(m_root, 0, Qt::AlignVCenter);
    connect(m_root, &QToolButton::clicked, this, &BreadcrumbNavigationView::rootSelected);
    m_row->installEventFilter(this);
    setWidget(m_row);
    // After setWidget, which turns the widget's own fill on: the row shows
    // its tinted panel over the card, not over the window's colour.
    m_row->setAutoFillBackground(false);
    applyColors();
}

// Suppose three entries are shown and the new path has one folder. With `keepLeaving`, entry 0
// becomes the last one, entries 1 and 2 stay visible but disabled, m_shown is 1 and m_lingering 3.
// Without it, entries 1 and 2 are hidden and both counts are 1.
void BreadcrumbNavigationView::setPath(const QString& rootName,
                                       const std::vector<std::shared_ptr<const FolderInfo>>& path, bool keepLeaving)
{
    // Entries still leaving from an earlier call count as shown, so a second change during a
    // transition does not lose them.
    const size_t wasShown = std::max(m_shown, m_lingering);
    m_rootName = rootName;
    m_root->setText(BreadcrumbText::buttonText(rootName));
    while (m_items.size() < path.size()) {
        auto* item = new BreadcrumbPathItem(m_row);
        // Captured by value as the entry's place in the path. It stays right because entries are
        // only appended, never moved or removed.
        const qint64 index = qint64(m_items.size());
        connect(item, &BreadcrumbPathItem::tapped, this, [this, index] { emit indexSelected(index); });
        m_layout->addWidget(item, 0, Qt::AlignVCenter);
        m_items.push_back(item);
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (i < path.size()) {
            // A null folder gets an empty name but keeps its place, so the indexes still match the
            // path.
            m_items[i]->set(path[i] ? path[i]->name : QString(), i + 1 == path.size());
            m_items[i]->show();
        } else if (keepLeaving && i < wasShown) {
            m_items[i]->button()->setEnabled(false);
        } else {
            m_items[i]->hide();
        }
    }
    m_shown = path.size();
    m_lingering = keepLeaving ? std::max(wasShown, m_shown) : m_shown;
    // The row must have its new size before the scroll bar's maximum is read, or the view would
    // scroll to the old end.
    m_row->adjustSize();
    // The newest entry stays in sight.
    horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
    updateGeometry();
}

std::vector<BreadcrumbPathItem*> BreadcrumbNavigationView::items() const
{
    return {m_items.begin(), m_items.begin() + std::ptrdiff_t(m_shown)};
}

std::vector<BreadcrumbPathItem*> BreadcrumbNavigationView::leavingItems() const
{
    // setPath() never leaves m_lingering below m_shown, so this range is valid, and empty when
    // nothing is leaving.
    return {m_items.begin() + std::ptrdiff_t(m_shown), m_items.begin() + std::ptrdiff_t(m_lingering)};
}

void BreadcrumbNavigationView::dropLeaving()
{
    // Hidden entries stay in the pool. Their buttons may still be disabled; set() decides that
    // anew on reuse.
    for (size_t i = m_shown; i < m_lingering; ++i)
        m_items[i]->hide();
    m_lingering = m_shown;
    m_row->adjustSize();
    updateGeometry();
}

QSize BreadcrumbNavigationView::sizeHint() const
{
    const QSize row = m_row->sizeHint();
    return {row.width(), row.height()};
}

// Zero width lets the view shrink below a long path, which then scrolls; the height is not given
// up.
QSize BreadcrumbNavigationView::minimumSizeHint() const { return {0, m_row->sizeHint().height()}; }

bool BreadcrumbNavigationView::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the row handles its own paint event, so the panel lies behind the
    // entries.
    if (watched == m_row && event->type() == QEvent::Paint) {
        QPainter p(m_row);
        InnerPanel::paint(p, QRectF(m_row->rect()), Theme::kSmallRadius);
    }
    // The base must see the events too: QScrollArea follows the size of its widget through this
    // filter.
    return QScrollArea::eventFilter(watched, event);
}

void BreadcrumbNavigationView::applyColors()
{
    const QColor blue = Theme::color(QStringLiteral("blue"));
    m_root->setIcon(Symbols::icon(QStringLiteral("folder.fill"), blue, 12));
    m_root->setIconSize(QSize(12, 12));
    QPalette p = m_root->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::ButtonText, blue);
    m_root->setPalette(p);
}

void BreadcrumbNavigationView::changeEvent(QEvent* event)
{
    QScrollArea::changeEvent(event);
    // applyColors() sets the palette of the child button, not of this view, so it does not lead
    // back here.
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}
