/*
 * Lets the user drill into a folder tree through a nested treemap and find the way back along a
 * path of shared folder pointers. Signals from the buttons, the breadcrumb and the treemap end in
 * a navigate method, which changes m_path and then calls pathChanged. That method brings the
 * widgets into line with the path and, on a visible card, animates the ones that come or go. fade
 * collects them in m_fades, animationStep moves them on one shared clock and animationEnded
 * settles them. m_detailsFollowHover decides whether the details bar may show the hovered folder.
 */
#include "dashboard/FolderTreeMapView.h"

#include "dashboard/BreadcrumbNavigationView.h"
#include "dashboard/CardHeader.h"
#include "dashboard/FolderDetailsBar.h"
#include "dashboard/NestedTreemapView.h"
#include "dashboard/BreadcrumbPathItem.h"
#include "ui/AnimationSwitch.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr int kTreemapMinHeight = 350;
// The least the card takes, whatever its parts need less.
constexpr QSize kLeastSize(400, 400);
// The treemap's own transition runs as long, on the same curve.
constexpr int kNavigationMs = 300;
}

// A null root is replaced by a default FolderInfo, so m_root can be dereferenced without a check
// in rootFolder, pathChanged and refreshDetails.
FolderTreeMapView::FolderTreeMapView(std::shared_ptr<const FolderInfo> rootFolder, QWidget* parent)
    : CardFrame(parent), m_root(rootFolder ? std::move(rootFolder) : std::make_shared<const FolderInfo>()),
      m_back(new QToolButton(this)), m_rootButton(new QToolButton(this)),
      m_breadcrumb(new BreadcrumbNavigationView(this)), m_treemap(new NestedTreemapView(this)),
      m_details(new FolderDetailsBar(this)), m_navigation(new QVariantAnimation(this))
{
    // The animated value is the progress itself, from 0 to 1, and animationStep turns it into
    // opacities and a height.
    m_navigation->setStartValue(0.0);
    m_navigation->setEndValue(1.0);
    m_navigation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_navigation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { animationStep(v.toDouble()); });
    connect(m_navigation, &QVariantAnimation::finished, this, &FolderTreeMapView::animationEnded);
    setObjectName(QStringLiteral("folderTreeMap"));
    // No fixed minimum: one would hold the card below what its parts need.
    contentLayout()->setSpacing(12);
    auto* header = new CardHeader(Symbols::name("square.grid.2x2.fill"), Theme::color(QStringLiteral("orange")),
                                  QStringLiteral("Folder Treemap"), this);
    m_back->setText(QStringLiteral("Back"));
    m_back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_rootButton->setText(QStringLiteral("Root"));
    for (QToolButton* b : {m_back, m_rootButton}) {
        b->setParent(header);
        b->setFont(Theme::font(Theme::TextStyle::subheadline));
        b->setCursor(Qt::PointingHandCursor);
        header->addTrailing(b);
    }
    m_back->setObjectName(QStringLiteral("treemapBack"));
    m_rootButton->setObjectName(QStringLiteral("treemapRoot"));
    m_treemap->setMinimumHeight(kTreemapMinHeight);

    contentLayout()->addWidget(header);
    contentLayout()->addWidget(m_breadcrumb);
    contentLayout()->addWidget(m_treemap, 1);
    contentLayout()->addWidget(m_details);

    connect(m_back, &QToolButton::clicked, this, &FolderTreeMapView::navigateBack);
    connect(m_rootButton, &QToolButton::clicked, this, &FolderTreeMapView::navigateToRoot);
    connect(m_breadcrumb, &BreadcrumbNavigationView::rootSelected, this, &FolderTreeMapView::navigateToRoot);
    connect(m_breadcrumb, &BreadcrumbNavigationView::indexSelected, this, &FolderTreeMapView::navigateToPathIndex);
    connect(m_treemap, &NestedTreemapView::navigateRequested, this,
            [this](const FolderPtr& folder, const QRectF& from) { navigateInto(folder, from); });
    // A new hovered folder ends the hold that a navigation puts on the details bar.
    connect(m_treemap, &NestedTreemapView::hoveredFolderChanged, this, [this] {
        m_detailsFollowHover = true;
        refreshDetails();
    });
    // The filter sees mouse moves over the treemap even when the hovered folder stays the same, in
    // which case no hover signal would release the details.
    m_treemap->installEventFilter(this);

    applyColors();
    m_treemap->setFolder(m_root);
    // Brings buttons, breadcrumb and details into line with the empty path. The card is not
    // visible during construction, so this takes the branch without animation.
    pathChanged(Direction::out, QRectF());
}

const FolderTreeMapView::FolderPtr& FolderTreeMapView::currentFolder() const
{
    return m_path.empty() ? m_root : m_path.back();
}

const FolderTreeMapView::FolderPtr& FolderTreeMapView::hoveredFolder() const { return m_treemap->hoveredFolder(); }

void FolderTreeMapView::navigateInto(FolderPtr folder, const QRectF& from)
{
    if (!folder)
        return;
    // Nothing checks that the folder is a child of the current one; the caller has to pass a
    // folder that continues the path.
    m_path.push_back(std::move(folder));
    pathChanged(Direction::into, from);
}

void FolderTreeMapView::navigateBack()
{
    if (m_path.empty())
        return;
    m_path.pop_back();
    pathChanged(Direction::out, QRectF());
}

void FolderTreeMapView::navigateToRoot()
{
    if (m_path.empty())
        return;
    m_path.clear();
    pathChanged(Direction::out, QRectF());
}

void FolderTreeMapView::navigateToPathIndex(qint64 index)
{
    // The last entry is the folder already on show, so its index is ignored like one out of range.
    // With three folders in the path, index 0 keeps one, index 1 keeps two and index 2 does
    // nothing.
    if (index < 0 || index + 1 >= qint64(m_path.size()))
        return;
    m_path.resize(size_t(index + 1));
    pathChanged(Direction::out, QRectF());
}

void FolderTreeMapView::pathChanged(Direction direction, const QRectF& from)
{
    // Whatever was still changing ends where it was going.
    if (m_navigation->state() == QAbstractAnimation::Running) {
        // stop() does not emit finished(), so the end state is applied by hand. This has to come
        // before the isHidden() tests below: a widget that is fading out counts as shown until
        // animationEnded hides it.
        m_navigation->stop();
        animationEnded();
    }
    // A card that is not visible, or a duration of zero from the switch, gets its end state at
    // once.
    const bool animate = isVisible() && AnimationSwitch::duration(kNavigationMs) > 0;
    const bool backShown = !m_path.empty();
    // Root appears from the second level on, since one level down Back already leads to the root.
    const bool rootShown = m_path.size() >= 2;
    const bool crumbShown = !m_path.empty();
    const bool crumbWas = !m_breadcrumb->isHidden();
    // Taken before setPath changes the entries, so that the new ones can be told apart afterwards.
    const size_t entriesWere = m_breadcrumb->items().size();
    if (animate) {
        if (backShown != !m_back->isHidden())
            fade(m_back, backShown);
        if (rootShown != !m_rootButton->isHidden())
            fade(m_rootButton, rootShown);
        if (crumbShown != crumbWas) {
            fade(m_breadcrumb, crumbShown);
            m_breadcrumbGrowth = crumbShown ? 1 : -1;
        }
    } else {
        m_back->setVisible(backShown);
        m_rootButton->setVisible(rootShown);
        m_breadcrumb->setVisible(crumbShown);
    }
    // Entries are animated singly only if the breadcrumb is there before and after. When it comes
    // or goes as a whole, its own fade covers them.
    m_breadcrumb->setPath(m_root->name, m_path, animate && crumbWas && crumbShown);
    if (animate && crumbWas && crumbShown) {
        // Entries that come fade in, entries that go fade out.
        const std::vector<BreadcrumbPathItem*> items = m_breadcrumb->items();
        // With three entries before and four now, only the one at index 3 fades in.
        for (size_t i = entriesWere; i < items.size(); ++i)
            fade(items[i], true);
        for (BreadcrumbPathItem* leaving : m_breadcrumb->leavingItems())
            fade(leaving, false);
    }
    // Without a widget to fade the animation is not started, as when nothing is animated or no
    // widget comes or goes.
    if (!m_fades.empty()) {
        if (m_breadcrumbGrowth != 0)
            m_breadcrumb->setMaximumHeight(m_breadcrumbGrowth > 0 ? 0 : m_breadcrumb->sizeHint().height());
        m_navigation->setDuration(AnimationSwitch::duration(kNavigationMs));
        // Sets the starting opacities and height before the clock runs, so a widget that fades in
        // is not painted at full strength first.
        animationStep(0);
        m_navigation->start();
    }
    // Zooming needs a tile to grow out of. A default QRectF is not valid, so a navigateInto
    // without a rectangle fades, as do the ways back.
    const auto transition = direction == Direction::into && from.isValid() ? NestedTreemapView::Transition::zoomIn
                                                                            : NestedTreemapView::Transition::fade;
    // The hover flag is cleared after this call, so a hover change signalled while the folder is
    // being set cannot leave it on.
    m_treemap->setFolder(currentFolder(), transition, from);
    // The folder now shown, until the pointer hovers another.
    m_detailsFollowHover = false;
    refreshDetails();
}

void FolderTreeMapView::fade(QWidget* w, bool in)
{
    // A widget keeps its effect from one navigation to the next, and setGraphicsEffect makes the
    // widget its owner.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(w);
        w->setGraphicsEffect(effect);
    }
    effect->setEnabled(true);
    // A widget that fades in is hidden until now and has to be shown to be seen. One that fades
    // out stays shown until animationEnded.
    w->show();
    m_fades.push_back(Fade{w, in});
}

void FolderTreeMapView::animationStep(double t)
{
    for (const Fade& f : m_fades) {
        // Both directions share one t: at 0.25 a widget coming in is drawn at 0.25 and one going
        // out at 0.75.
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(f.widget->graphicsEffect()))
            effect->setOpacity(f.in ? t : 1.0 - t);
    }
    if (m_breadcrumbGrowth != 0) {
        // The height follows the same progress, so the widgets below move gradually instead of
        // jumping. With a size hint of 30, a growing breadcrumb may be 15 high at t = 0.5.
        const double share = m_breadcrumbGrowth > 0 ? t : 1.0 - t;
        m_breadcrumb->setMaximumHeight(int(std::lround(m_breadcrumb->sizeHint().height() * share)));
    }
}

void FolderTreeMapView::animationEnded()
{
    for (const Fade& f : m_fades) {
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(f.widget->graphicsEffect())) {
            effect->setOpacity(1);
            // At rest the widgets draw straight, not through the effect.
            effect->setEnabled(false);
        }
        // Hiding was put off until here so that the fade could be seen.
        if (!f.in)
            f.widget->hide();
    }
    // The raw widget pointers are forgotten before dropLeaving lets the breadcrumb give up the
    // entries that faded out.
    m_fades.clear();
    m_breadcrumbGrowth = 0;
    // Lifts the limit set during the animation; otherwise a breadcrumb that shrank to nothing
    // would stay at height 0 when shown again.
    m_breadcrumb->setMaximumHeight(QWIDGETSIZE_MAX);
    m_breadcrumb->dropLeaving();
}

QSize FolderTreeMapView::minimumSizeHint() const
{
    // The header, the breadcrumb while it shows, the treemap area of 350 at
    // least and the details bar, with the gaps and the padding.
    return CardFrame::minimumSizeHint().expandedTo(kLeastSize);
}

bool FolderTreeMapView::isNavigationAnimating() const
{
    return m_navigation->state() == QAbstractAnimation::Running;
}

double FolderTreeMapView::opacityOf(const QWidget* w)
{
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(w->graphicsEffect());
    // A disabled effect is not applied when drawing, so such a widget counts as fully opaque
    // whatever opacity is stored.
    return effect && effect->isEnabled() ? effect->opacity() : 1.0;
}

void FolderTreeMapView::refreshDetails()
{
    const FolderPtr& hovered = m_treemap->hoveredFolder();
    // The current folder also serves when the pointer is over no folder, so the details bar is not
    // left empty.
    m_details->setFolder(hovered && m_detailsFollowHover ? *hovered : *currentFolder());
}

bool FolderTreeMapView::eventFilter(QObject* watched, QEvent* event)
{
    // The pointer moving over the treemap again: the details follow it.
    if (watched == m_treemap && event->type() == QEvent::MouseMove && !m_detailsFollowHover) {
        m_detailsFollowHover = true;
        refreshDetails();
    }
    return CardFrame::eventFilter(watched, event);
}

void FolderTreeMapView::applyColors()
{
    // The icon is made with the colour of the moment, so a palette change has to build it anew.
    m_back->setIcon(Symbols::icon(QStringLiteral("chevron.left"), Theme::primary(), 12));
    m_back->setIconSize(QSize(12, 12));
}

void FolderTreeMapView::changeEvent(QEvent* event)
{
    CardFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}
