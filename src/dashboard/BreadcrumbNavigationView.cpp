/*
 * Keeps a growing pool of breadcrumb entries in one row, split by two counts: entries below
 * m_shown belong to the path, those from there up to m_lingering are leaving, and the rest are
 * hidden. setPath fills the pool and moves both counts; dropLeaving later brings them together
 * again. Both then resize the row and have showLastEntry scroll it. Clicks only go out as signals,
 * so the path on show changes when setPath is called.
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
    : SidewaysScrollArea(parent), m_row(new QWidget), m_layout(new QHBoxLayout(m_row)), m_root(new QToolButton(m_row))
{
    setObjectName(QStringLiteral("breadcrumb"));
    setWidgetResizable(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_layout->setContentsMargins(8, 6, 8, 6);
    m_layout->setSpacing(4);
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    m_root->setAutoRaise(true);
    m_root->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_root->setCursor(Qt::PointingHandCursor);
    applyFonts();
    m_layout->addWidget(m_root, 0, Qt::AlignVCenter);
    connect(m_root, &QToolButton::clicked, this, &BreadcrumbNavigationView::rootSelected);
    m_row->installEventFilter(this);
    setWidget(m_row);
    // After setWidget, which turns the widget's own fill on: the row shows
    // its tinted panel over the card, not over the window's colour.
    m_row->setAutoFillBackground(false);
    applyColors();
    // The row or the viewport changed width: the end comes back into view.
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &BreadcrumbNavigationView::showLastEntry);
}

void BreadcrumbNavigationView::setPath(const QString& rootName,
                                       const std::vector<std::shared_ptr<const FolderInfo>>& path, bool keepLeaving)
{
    // Entries still fading from an earlier step count as shown. Going from four folders to two
    // with keepLeaving gives m_shown 2 and m_lingering 4; a next path of three, again with
    // keepLeaving, reuses entry 2 and leaves entry 3 lingering.
    const size_t wasShown = std::max(m_shown, m_lingering);
    m_rootName = rootName;
    m_root->setText(BreadcrumbText::buttonText(rootName));
    while (m_items.size() < path.size()) {
        auto* item = new BreadcrumbPathItem(m_row);
        // Entries are appended and never removed or moved, so the index captured here stays the
        // entry's place in the path.
        const qint64 index = qint64(m_items.size());
        connect(item, &BreadcrumbPathItem::tapped, this, [this, index] { emit indexSelected(index); });
        m_layout->addWidget(item, 0, Qt::AlignVCenter);
        m_items.push_back(item);
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (i < path.size()) {
            m_items[i]->set(path[i] ? path[i]->name : QString(), i + 1 == path.size());
            m_items[i]->show();
        } else if (keepLeaving && i < wasShown) {
            // A fading entry must not report an index past the new path; set() gives the button
            // its proper state when the entry is reused.
            m_items[i]->button()->setEnabled(false);
        } else {
            m_items[i]->hide();
        }
    }
    m_shown = path.size();
    m_lingering = keepLeaving ? std::max(wasShown, m_shown) : m_shown;
    // Places the entries now, not on a later pass of the event loop, because showLastEntry reads
    // their geometry.
    m_layout->activate();
    m_row->adjustSize();
    showLastEntry();
    updateGeometry();
}

void BreadcrumbNavigationView::showLastEntry()
{
    const QWidget* last = m_shown > 0 ? static_cast<QWidget*>(m_items[m_shown - 1]) : m_root;
    const int margin = m_layout->contentsMargins().right();
    const int room = viewport()->width();
    // Its right edge at the viewport's right edge, the row's padding beside
    // it; an entry wider than the viewport shows its start.
    int value = last->geometry().right() + 1 + margin - room;
    // For an entry at x 300, 100 wide, with margins of 8 and a viewport of 250, the first value is
    // 399 + 1 + 8 - 250 = 158 and stands. At 400 wide it would be 458, so 300 - 8 = 292 wins.
    value = std::min(value, last->x() - m_layout->contentsMargins().left());
    QScrollBar* bar = horizontalScrollBar();
    // A row narrower than the viewport can give a negative value, which becomes the bar's minimum.
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
}

std::vector<BreadcrumbPathItem*> BreadcrumbNavigationView::items() const
{
    return {m_items.begin(), m_items.begin() + std::ptrdiff_t(m_shown)};
}

std::vector<BreadcrumbPathItem*> BreadcrumbNavigationView::leavingItems() const
{
    // setPath and dropLeaving keep m_shown <= m_lingering <= m_items.size(), so this range is
    // valid, and empty when nothing is leaving.
    return {m_items.begin() + std::ptrdiff_t(m_shown), m_items.begin() + std::ptrdiff_t(m_lingering)};
}

void BreadcrumbNavigationView::dropLeaving()
{
    for (size_t i = m_shown; i < m_lingering; ++i)
        m_items[i]->hide();
    m_lingering = m_shown;
    m_row->adjustSize();
    showLastEntry();
    updateGeometry();
}

QSize BreadcrumbNavigationView::sizeHint() const
{
    const QSize row = m_row->sizeHint();
    return {row.width(), row.height()};
}

QSize BreadcrumbNavigationView::minimumSizeHint() const { return {0, m_row->sizeHint().height()}; }

bool BreadcrumbNavigationView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_row && event->type() == QEvent::Paint) {
        // The row is a plain QWidget, so its panel is drawn here, beneath the child entries. The
        // base class still gets the event, as QScrollArea follows its widget's size through this
        // same filter.
        QPainter p(m_row);
        InnerPanel::paint(p, QRectF(m_row->rect()), Theme::kSmallRadius);
    }
    return SidewaysScrollArea::eventFilter(watched, event);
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

void BreadcrumbNavigationView::applyFonts() { m_root->setFont(Theme::font(Theme::TextStyle::caption)); }

bool BreadcrumbNavigationView::event(QEvent* event)
{
    // The entries' text styles follow the application font; the row takes
    // its new width, and comes to its end, once its layout has run.
    if (event->type() == QEvent::ApplicationFontChange)
        applyFonts();
    return SidewaysScrollArea::event(event);
}

void BreadcrumbNavigationView::changeEvent(QEvent* event)
{
    SidewaysScrollArea::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
        // The icon and the root button's palette hold fixed colours, so they have to be made again
        // for a new palette.
        applyColors();
        showLastEntry();
        break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
        showLastEntry();
        break;
    default:
        break;
    }
}
