/*
 * Builds the start screen as one vertical scroll area: a main block that takes the spare height,
 * and below it a strip of cards for stored results. Clicks and drops are passed on to the shared
 * AppState, and its scanHistoryChanged signal comes back to rebuild the cards. Resizing, showing
 * and the scroll viewport's own resize all lead to fitToRoom, which compares the available height
 * with the height needed and lets setCompact swap margins and spacing. The builders must run
 * before the first rebuild or fit, since they set the layouts and widgets those steps use.
 */
#include "landing/LandingView.h"

#include "ui/AccentColor.h"
#include "state/AppState.h"
#include "landing/DropZoneBox.h"
#include "ui/FolderDrop.h"
#include "ui/TextLabel.h"
#include "landing/HeroBadge.h"
#include "landing/RecentScanCard.h"
#include "landing/SelectFolderButton.h"
#include "ui/SidewaysScrollArea.h"
#include "ui/Theme.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// setCompact applies one of these two pairs, and fitToRoom adds their differences back while the
// compact pair is in force, so both must keep using the same constants.
constexpr int kFullMargin = 40;
constexpr int kFullSpacing = 32;
constexpr int kCompactMargin = 8;
constexpr int kCompactSpacing = 12;

// A bar of the "or" line: 100 by 1 in the secondary colour at 20 %.
QWidget* orBar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setFixedSize(100, 1);
    bar->setAutoFillBackground(true);
    // The colour is looked up inside the lambda, so every run uses the theme's current secondary
    // colour. The pointer is captured by value because the lambda may be run after this function
    // has returned.
    auto paint = [bar] {
        QPalette palette;
        palette.setColor(QPalette::Window, Theme::withAlpha(Theme::secondary(), 0.2));
        bar->setPalette(palette);
    };
    paint();
    Theme::followPalette(bar, paint);
    return bar;
}

// The strip's background: the ultra-thin material, with a divider on top.
class RecentStrip : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), ultraThinMaterial());
        p.fillRect(QRect(0, 0, width(), 1), Theme::separator());
    }
};

}  // namespace

LandingView::LandingView(AppState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("landingView"));
    setAcceptDrops(true);
    // The screen's one scroll area, downwards only, for a window too short
    // for it even closed up.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("landingScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The viewport can change height at another moment than this widget, so its resizes are
    // watched directly through eventFilter.
    m_scroll->viewport()->installEventFilter(this);
    outer->addWidget(m_scroll);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("landingContent"));
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildMainBlock(), 1);
    m_strip = buildRecentStrip();
    column->addWidget(m_strip);
    m_scroll->setWidget(m_content);
    m_content->setAutoFillBackground(false);  // setWidget turns it on

    // The signal reports only later changes, so the stored history is filled in once by hand. Both
    // m_strip and m_cardRow must exist by now.
    connect(&m_state, &AppState::scanHistoryChanged, this, &LandingView::rebuildRecentCards);
    rebuildRecentCards();
}

QWidget* LandingView::buildMainBlock()
{
    auto* block = new QWidget(this);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(kFullMargin, kFullMargin, kFullMargin, kFullMargin);
    layout->setSpacing(kFullSpacing);
    // Kept so that setCompact can change this layout's margins and spacing later; the nested hero
    // and "or" layouts keep their own spacing.
    m_mainLayout = layout;
    layout->addStretch();

    auto* hero = new QVBoxLayout;
    hero->setSpacing(16);
    hero->addWidget(new HeroBadge(block), 0, Qt::AlignHCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(8);
    QLabel* title = TextLabel::styled(QStringLiteral("Corvellian Spur"), Theme::TextStyle::largeTitle, Theme::Emphasis::primary, block);
    title->setFont(Theme::font(Theme::TextStyle::largeTitle, QFont::Bold));
    title->setObjectName(QStringLiteral("landingTitle"));
    titles->addWidget(title, 0, Qt::AlignHCenter);
    titles->addWidget(TextLabel::styled(QStringLiteral("Analyze your disk space with beautiful visualizations"),
                                 Theme::TextStyle::title3, Theme::Emphasis::secondary, block),
                      0, Qt::AlignHCenter);
    hero->addLayout(titles);
    layout->addLayout(hero);

    m_dropZone = new DropZoneBox(block);
    layout->addWidget(m_dropZone, 0, Qt::AlignHCenter);

    auto* orLine = new QHBoxLayout;
    orLine->setSpacing(20);
    orLine->addStretch();
    orLine->addWidget(orBar(block), 0, Qt::AlignVCenter);
    orLine->addWidget(TextLabel::styled(QStringLiteral("or"), Theme::TextStyle::subheadline, Theme::Emphasis::secondary, block));
    orLine->addWidget(orBar(block), 0, Qt::AlignVCenter);
    orLine->addStretch();
    layout->addLayout(orLine);

    auto* select = new SelectFolderButton(block);
    connect(select, &SelectFolderButton::clicked, this, &LandingView::selectFolder);
    layout->addWidget(select, 0, Qt::AlignHCenter);
    layout->addStretch();
    return block;
}

QWidget* LandingView::buildRecentStrip()
{
    auto* strip = new RecentStrip(this);
    strip->setObjectName(QStringLiteral("recentStrip"));
    auto* layout = new QVBoxLayout(strip);
    // The 1 leaves room for the divider that RecentStrip paints in its top pixel row; the 12 is
    // the gap beneath it.
    layout->setContentsMargins(0, 1 + 12, 0, 0);
    layout->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(Theme::kPadding, 0, Theme::kPadding, 0);
    header->addWidget(TextLabel::styled(QStringLiteral("Recent Scans"), Theme::TextStyle::headline, Theme::Emphasis::secondary, strip));
    header->addStretch();
    auto* viewAll = new QPushButton(QStringLiteral("View All"), strip);
    viewAll->setObjectName(QStringLiteral("viewAllButton"));
    viewAll->setFlat(true);
    viewAll->setCursor(Qt::PointingHandCursor);
    Theme::setTextColor(viewAll, Theme::color(QStringLiteral("blue")));
    viewAll->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 2px 4px; }"));
    connect(viewAll, &QPushButton::clicked, this, &LandingView::viewAllHistory);
    header->addWidget(viewAll);
    layout->addLayout(header);

    // The row of cards scrolls sideways only; a wheel or a swipe over it
    // scrolls it, so that the last cards are in reach of any mouse.
    auto* scroll = new SidewaysScrollArea(strip);
    scroll->setObjectName(QStringLiteral("recentCardScroll"));
    scroll->setWidgetResizable(true);
    auto* row = new QWidget;
    m_cardRow = new QHBoxLayout(row);
    m_cardRow->setContentsMargins(Theme::kPadding, 0, Theme::kPadding, Theme::kPadding);
    m_cardRow->setSpacing(12);
    // This stretch stays the last item of the row and pushes the cards to the left;
    // rebuildRecentCards inserts in front of it.
    m_cardRow->addStretch();
    scroll->setWidget(row);
    row->setAutoFillBackground(false);  // setWidget turns it on
    layout->addWidget(scroll);
    return strip;
}

void LandingView::rebuildRecentCards()
{
    for (RecentScanCard* card : m_cards) {
        card->hide();
        m_cardRow->removeWidget(card);
        // Deletion waits for the event loop, so a rebuild set off by a card's own click does not
        // destroy that card while its handler is still running. Until then it is hidden and out of
        // the row.
        card->deleteLater();
    }
    m_cards.clear();

    const auto& history = m_state.scanHistory();
    m_strip->setHidden(history.empty());
    // Cards are taken from the front of the history in its own order: seven entries give cards for
    // indexes 0 to 4, two give two, and none leaves the strip hidden.
    const size_t count = std::min<size_t>(history.size(), kRecentCount);
    for (size_t i = 0; i < count; ++i) {
        auto* card = new RecentScanCard(history[i], m_cardRow->parentWidget());
        connect(card, &RecentScanCard::clicked, this, [this, card] { openRecentScan(card->result()); });
        m_cardRow->insertWidget(int(i), card, 0, Qt::AlignVCenter);
        card->show();  // at once, not on the layout's queued show
        m_cards << card;
    }
    // The scroll area is as tall as its cards.
    if (!m_cards.isEmpty()) {
        auto* scroll = m_strip->findChild<QScrollArea*>();
        // The hint counts only cards that are not hidden, which is why each one is shown
        // explicitly before this point. It also includes the row's bottom margin.
        scroll->setFixedHeight(m_cardRow->parentWidget()->sizeHint().height());
    }
}

// Reads the strip's own hidden flag, so the answer also holds before the screen itself is shown,
// when isVisible would be false.
bool LandingView::showsRecentStrip() const { return !m_strip->isHidden(); }

void LandingView::selectFolder() { m_state.setShowFolderPicker(true); }

void LandingView::viewAllHistory() { m_state.setCurrentView(AppView::history); }

void LandingView::openRecentScan(const AnalysisResult& result)
{
    m_state.openResult(result);
}

void LandingView::setTargeted(bool targeted)
{
    m_targeted = targeted;
    m_dropZone->setTargeted(targeted);
}

void LandingView::dragEnterEvent(QDragEnterEvent* event)
{
    // The highlight goes on only when takeDrag reports true; a later leave or drop turns it off.
    if (FolderDrop::takeDrag(event))
        setTargeted(true);
}

void LandingView::dragMoveEvent(QDragMoveEvent* event) { FolderDrop::takeDrag(event); }

void LandingView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setTargeted(false);
    QWidget::dragLeaveEvent(event);
}

// Unlike the window's drop target, this one takes a drop during a scan too:
// the new scan replaces the running one.
void LandingView::dropEvent(QDropEvent* event)
{
    // A drop ends the drag without a leave event, so the highlight has to be cleared here as well.
    setTargeted(false);
    FolderDrop::takeDrop(m_state, event);
}

void LandingView::paintEvent(QPaintEvent*)
{
    // The window background. Its fade to 95 % towards the bottom comes to
    // less than one colour step on an opaque window, where it showed only as
    // a seam; it is left out.
    QPainter p(this);
    p.fillRect(rect(), Theme::windowBackground());
}

// The room the screen is shown in: its scroll area's height.
void LandingView::fitToRoom()
{
    // The viewport's filter is installed before buildMainBlock sets this pointer, so a resize
    // arriving in between ends here.
    if (!m_mainLayout)
        return;
    const int room = m_scroll->viewport()->height();
    // The height the screen needs with its full spacing.
    int full = m_content->minimumSizeHint().height();
    // The measured height reflects the spacing now in force. Without this correction a closed-up
    // screen would seem to fit, open, no longer fit and close again. The main layout holds six
    // items, stretches included, so 2 * 32 + 5 * 20 = 164 is added.
    if (m_compact) {
        const int gaps = std::max(0, m_mainLayout->count() - 1);
        full += 2 * (kFullMargin - kCompactMargin) + gaps * (kFullSpacing - kCompactSpacing);
    }
    setCompact(room < full);
}

void LandingView::setCompact(bool compact)
{
    // New margins or spacing cause a fresh layout pass, which can bring further resizes and calls
    // of fitToRoom; returning on an unchanged state ends that chain.
    if (compact == m_compact)
        return;
    m_compact = compact;
    const int margin = compact ? kCompactMargin : kFullMargin;
    m_mainLayout->setContentsMargins(margin, margin, margin, margin);
    m_mainLayout->setSpacing(compact ? kCompactSpacing : kFullSpacing);
}

void LandingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitToRoom();
}

void LandingView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The history may have changed while the screen was hidden, adding or removing the strip
    // without a resize, so the fit is worked out again.
    fitToRoom();
}

bool LandingView::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport already has its new height when this event arrives. The event is not consumed
    // here, so the viewport still handles its own resize.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        fitToRoom();
    return QWidget::eventFilter(watched, event);
}
