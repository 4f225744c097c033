#include "dashboard/FolderAnalysisSection.h"

#include "dashboard/CardHeader.h"
#include "dashboard/FolderBarChartView.h"
#include "dashboard/FolderTreeMapView.h"
#include "dashboard/LabelRow.h"
#include "ui/AnimatedProgressBar.h"
#include "ui/CardFrame.h"
#include "ui/ElidingLabel.h"
#include "ui/FlowRowLayout.h"
#include "ui/ProminentButton.h"
#include "ui/Spinner.h"
#include "ui/SymbolLabel.h"
#include "ui/Symbols.h"
#include "ui/TextLabel.h"
#include "ui/TextLine.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Rules = FolderAnalysisRules;
using Phase = FolderTreeProgress::Phase;

// The room between the lines of a row that has wrapped.
constexpr int kWrappedLineSpacing = 8;
// The current item's row is at most this wide, and keeps room for about so
// many characters before it leaves a line it shares.
constexpr int kCurrentItemMaxWidth = 250;
constexpr int kCurrentItemLeastChars = 16;

QWidget* row(QWidget* parent, int spacing)
{
    auto* w = new QWidget(parent);
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return w;
}

// Valid only for widgets made by row(), since the cast isn't checked.
QHBoxLayout* rowLayout(QWidget* w) { return static_cast<QHBoxLayout*>(w->layout()); }

// A row of the progress panel that carries on in a new line where it is too narrow.
FlowRowLayout* flowRow(QWidget* parent, const QString& name, int spacing, FlowRowLayout::LineAlignment alignment)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    auto* layout = new FlowRowLayout(w);
    layout->setSpacing(spacing);
    layout->setLineSpacing(kWrappedLineSpacing);
    layout->setLineAlignment(alignment);
    w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return layout;
}

// Turns rows into columns while the widget it watches is narrower than the
// rows' parts side by side, so that a narrow window shows the parts one
// above the other instead of cutting them.
class RowsToColumns : public QObject
{
public:
    // Being a child of the watched widget, the filter is destroyed with it. The layouts are held
    // as plain pointers, so they have to belong to widgets that live as long as the watched one.
    RowsToColumns(QWidget* watched, std::vector<QBoxLayout*> rows) : QObject(watched), m_rows(std::move(rows))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            // The room inside the watched widget's own padding.
            auto* widget = static_cast<QWidget*>(watched);
            int room = widget->contentsRect().width();
            if (const QLayout* layout = widget->layout())
                room -= layout->contentsMargins().left() + layout->contentsMargins().right();
            for (QBoxLayout* row : m_rows) {
                const auto direction = room >= sideBySide(*row) ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
                if (row->direction() != direction)
                    row->setDirection(direction);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool isRow(const QBoxLayout& layout) const
    {
        return std::find(m_rows.begin(), m_rows.end(), &layout) != m_rows.end();
    }

    // The width of the layout's parts as they stand when every row is side
    // by side: a row's parts (whatever its direction now) one beside the
    // other, the parts of any other vertical layout one above the other.
    int sideBySide(const QBoxLayout& layout) const
    {
        const bool across = isRow(layout) || layout.direction() == QBoxLayout::LeftToRight
                            || layout.direction() == QBoxLayout::RightToLeft;
        int width = 0;
        int parts = 0;
        for (int i = 0; i < layout.count(); ++i) {
            QLayoutItem* item = layout.itemAt(i);
            if (item->isEmpty())
                continue;
            const int part = item->widget() ? sideBySideOf(*item->widget()) : item->sizeHint().width();
            width = across ? width + part : std::max(width, part);
            ++parts;
        }
        const QMargins m = layout.contentsMargins();
        const int gaps = across ? std::max(0, parts - 1) * std::max(0, layout.spacing()) : 0;
        return width + gaps + m.left() + m.right();
    }
    int sideBySideOf(const QWidget& w) const
    {
        if (const auto* box = qobject_cast<const QBoxLayout*>(w.layout()))
            return sideBySide(*box);
        return w.sizeHint().width();
    }

    std::vector<QBoxLayout*> m_rows;
};

// The least size of `label` that holds `widest` in `font`, so that the
// texts it shows up to that one are drawn without waiting for a new layout:
// the building stage publishes faster than a change of size would travel
// through the layouts of the panel.
void reserveWidth(QWidget* label, const QFont& font, const QString& widest)
{
    const QMargins m = label->contentsMargins();
    label->setMinimumSize(QFontMetrics(font).horizontalAdvance(widest) + m.left() + m.right() + 1,
                          TextLine::height(font) + m.top() + m.bottom());
}

// `text` with one digit more in front of its number ("12.3s" as "812.3s"):
// the room a count of seconds needs until it next gains a digit.
QString withOneMoreDigit(const QString& text)
{
    QString wider = text;
    for (qsizetype i = 0; i < wider.size(); ++i) {
        if (wider[i].isDigit()) {
            wider.insert(i, QLatin1Char('8'));
            break;
        }
    }
    return wider;
}

// Colour and weight of a phase step. A step keeps the width of its active
// look in every state, so that a change of stage moves nothing.
void styleStep(LabelRow* step, Rules::StepState state, const QString& icon)
{
    reserveWidth(step->textLabel(), Theme::font(Theme::TextStyle::caption, QFont::DemiBold), step->text());
    switch (state) {
    case Rules::StepState::active:
        step->setSymbol(icon);
        step->setColor(Theme::color(QStringLiteral("orange")));
        step->setFont(Theme::font(Theme::TextStyle::caption, QFont::DemiBold));
        break;
    case Rules::StepState::complete:
        step->setSymbol(QStringLiteral("checkmark.circle.fill"));
        step->setColor(Theme::color(QStringLiteral("green")));
        step->setFont(Theme::font(Theme::TextStyle::caption));
        break;
    case Rules::StepState::pending:
        step->setSymbol(icon);
        step->setColor(Theme::withAlpha(Theme::secondary(), 0.5));
        step->setFont(Theme::font(Theme::TextStyle::caption));
        break;
    }
}

}  // namespace

FolderAnalysisSection::FolderAnalysisSection(const AnalysisResult& result, FolderTreeService& service,
                                             TreeLoaded onTreeLoaded, QWidget* parent)
    : QWidget(parent), m_result(result), m_service(&service), m_onTreeLoaded(std::move(onTreeLoaded)),
      m_stack(new QStackedLayout)
{
    // Made here rather than in the initialiser list: they fill in members declared after them.
    m_promptPage = makePrompt();
    m_progressPage = makeProgressPanel();
    m_treePage = new QWidget(this);
    setObjectName(QStringLiteral("folderAnalysis"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // m_stack was created without a parent and gets its place and owner here.
    outer->addLayout(m_stack);
    m_stack->addWidget(m_promptPage);
    m_stack->addWidget(m_progressPage);
    m_stack->addWidget(m_treePage);
    // treeRow() and rebuildTreeContent() cast the page's layout back without a check, so it has to
    // stay a QHBoxLayout.
    auto* treeLayout = new QHBoxLayout(m_treePage);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->setSpacing(24);
    treeLayout->setAlignment(Qt::AlignTop);
    // The handler reads the progress from the service itself. With this section as the receiver,
    // the connection ends when either object is destroyed.
    connect(&service, &FolderTreeService::progressChanged, this, &FolderAnalysisSection::refreshProgress);
    // Last, because it writes to labels on the prompt and progress pages and compares against the
    // stack's current page.
    refresh();
}

// Cancels only while this section is waiting for a build; otherwise the service is left alone.
FolderAnalysisSection::~FolderAnalysisSection()
{
    // A build started here must not outlive the section that would show it.
    if (m_isLoading && m_service)
        m_service->setCancelled(true);
}

// Builds the prompt card and sets m_promptCount, m_buildButton and m_errorRow. The count and the
// error have no text yet; refresh() supplies both.
QWidget* FolderAnalysisSection::makePrompt()
{
    auto* card = new CardFrame(this);
    card->setObjectName(QStringLiteral("folderAnalysisPrompt"));
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* header = new CardHeader(Symbols::name("folder.fill"), Theme::color(QStringLiteral("orange")),
                                  QStringLiteral("Folder Analysis"), card);

    QWidget* body = row(card, 24);
    auto* left = new QWidget(body);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(8);
    auto* explain = new TextLabel(QStringLiteral("Explore folder sizes with an interactive treemap"), left);
    Theme::style(explain, Theme::TextStyle::subheadline, Theme::Emphasis::secondary);
    QWidget* hints = row(left, 16);
    m_promptCount = new LabelRow(Symbols::name("folder"), {}, Theme::TextStyle::caption, Theme::tertiary(), hints);
    auto* click = new LabelRow(Symbols::name("cursorarrow.click.2"),
                               QStringLiteral("Double-click folders to drill down"), Theme::TextStyle::caption,
                               Theme::tertiary(), hints);
    rowLayout(hints)->addWidget(m_promptCount);
    rowLayout(hints)->addWidget(click);
    rowLayout(hints)->addStretch(1);
    leftLayout->addWidget(explain);
    leftLayout->addWidget(hints);

    auto* build = new ProminentButton(QStringLiteral("Build Folder Treemap"), body);
    build->setObjectName(QStringLiteral("buildFolderTreemap"));
    // The orange of the appearance in force, read as it paints.
    build->setTintName(QStringLiteral("orange"));
    build->setSymbol(Symbols::name("square.grid.2x2"), 16, 8);
    build->setPadding(16, 10);
    m_buildButton = build;
    connect(m_buildButton, &QPushButton::clicked, this, &FolderAnalysisSection::buildTreemap);
    // Where the card is narrow the hints and then the button go below.
    new RowsToColumns(card, {rowLayout(hints), rowLayout(body)});
    rowLayout(body)->addWidget(left);
    rowLayout(body)->addStretch(1);
    rowLayout(body)->addWidget(m_buildButton, 0, Qt::AlignVCenter);

    const QColor red = Theme::color(QStringLiteral("red"));
    m_errorRow = new LabelRow(Symbols::name("exclamationmark.triangle"), {}, Theme::TextStyle::caption, red, card);
    // Keeps the beginning and the end of a long message and cuts its middle.
    m_errorRow->setElideMode(Qt::ElideMiddle);
    m_errorRow->hide();

    card->contentLayout()->addWidget(header);
    card->contentLayout()->addWidget(body);
    card->contentLayout()->addWidget(m_errorRow);
    // The card asks only for the room of its parts one above the other.
    rowLayout(hints)->setDirection(QBoxLayout::TopToBottom);
    rowLayout(body)->setDirection(QBoxLayout::TopToBottom);
    // Measured while both rows are columns, so the minimum is set by the widest single part and
    // not by the sum of them. With the side-by-side minimum the card could not become narrow
    // enough for the rows to turn.
    card->setMinimumWidth(card->minimumSizeHint().width());
    // Back to rows as the starting state; the first resize turns them into columns if the card is
    // too narrow.
    rowLayout(hints)->setDirection(QBoxLayout::LeftToRight);
    rowLayout(body)->setDirection(QBoxLayout::LeftToRight);
    return card;
}

QWidget* FolderAnalysisSection::makeProgressPanel()
{
    auto* card = new CardFrame(this);
    card->setObjectName(QStringLiteral("folderAnalysisProgress"));
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    card->contentLayout()->setSpacing(20);
    auto* header = new CardHeader(Symbols::name("folder.fill"), Theme::color(QStringLiteral("orange")),
                                  QStringLiteral("Building Folder Treemap"), card);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), header);
    m_cancelButton->setObjectName(QStringLiteral("cancelFolderTreemap"));
    m_cancelButton->setFont(Theme::font(Theme::TextStyle::caption));
    connect(m_cancelButton, &QPushButton::clicked, this, &FolderAnalysisSection::cancelBuild);
    header->addTrailing(m_cancelButton);

    // Before the first progress: a spinner with the default padding around it.
    auto* waiting = new QWidget(card);
    auto* waitingLayout = new QVBoxLayout(waiting);
    waitingLayout->setContentsMargins(Theme::kPadding, Theme::kPadding, Theme::kPadding, Theme::kPadding);
    m_waitSpinner = new Spinner(24, waiting);
    waitingLayout->addWidget(m_waitSpinner, 0, Qt::AlignHCenter);

    m_details = new QWidget(card);
    auto* details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(16);

    // The phase row: the two steps, and at the trailing edge the detail
    // text, which goes under the steps where the row cannot hold both.
    FlowRowLayout* phaseLayout =
        flowRow(m_details, QStringLiteral("phaseRow"), 12, FlowRowLayout::LineAlignment::spread);
    QWidget* phases = phaseLayout->parentWidget();
    QWidget* steps = row(phases, 12);
    m_scanStep = new LabelRow(Symbols::name("doc.text.magnifyingglass"), QStringLiteral("Scan"),
                              Theme::TextStyle::caption, Theme::secondary(), steps);
    auto* chevron = new SymbolLabel(QStringLiteral("chevron.right"), Theme::tertiary(), steps);
    chevron->setFont(Theme::font(Theme::TextStyle::caption2));
    m_buildStep = new LabelRow(Symbols::name("square.grid.2x2"), QStringLiteral("Build"), Theme::TextStyle::caption,
                               Theme::secondary(), steps);
    rowLayout(steps)->addWidget(m_scanStep);
    rowLayout(steps)->addWidget(chevron);
    rowLayout(steps)->addWidget(m_buildStep);
    m_detailText = new TextLabel(phases);
    m_detailText->setTextFormat(Qt::PlainText);
    // At the trailing edge of the room kept for the stage's widest text.
    m_detailText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Theme::style(m_detailText, Theme::TextStyle::subheadline, Theme::Emphasis::secondary);
    m_detailText->setFont(
        Theme::font(Theme::TextStyle::subheadline, Theme::kDefaultWeight, Theme::Design::standard, true));
    phaseLayout->addWidget(steps);
    phaseLayout->addWidget(m_detailText);

    m_bar = new AnimatedProgressBar(QStringLiteral("orange"), QStringLiteral("yellow"), 8, m_details);
    m_phaseSpinner = new Spinner(16, m_details);

    // The statistics row, centred: the figures whole, then the current
    // item, which is shortened in the middle before anything wraps, and
    // goes to a line of its own only where even a shortened name has no room.
    FlowRowLayout* statsLayout =
        flowRow(m_details, QStringLiteral("statisticsRow"), 24, FlowRowLayout::LineAlignment::centred);
    QWidget* stats = statsLayout->parentWidget();
    m_percent = new LabelRow(Symbols::name("percent"), {}, Theme::TextStyle::caption,
                             Theme::color(QStringLiteral("orange")), stats);
    m_elapsed = new LabelRow(Symbols::name("clock"), {}, Theme::TextStyle::caption, Theme::secondary(), stats);
    m_remaining = new LabelRow(Symbols::name("hourglass"), {}, Theme::TextStyle::caption, Theme::tertiary(), stats);
    QWidget* current = row(stats, 4);
    current->setMaximumWidth(kCurrentItemMaxWidth);
    m_currentSymbol = new SymbolLabel(QStringLiteral("doc"), Theme::tertiary(), current);
    m_currentSymbol->setFont(Theme::font(Theme::TextStyle::caption));
    m_currentItem = new ElidingLabel({}, Qt::ElideMiddle, current);
    m_currentItem->setFont(Theme::font(Theme::TextStyle::caption));
    Theme::setTextColor(m_currentItem, Theme::tertiary());
    rowLayout(current)->addWidget(m_currentSymbol);
    rowLayout(current)->addWidget(m_currentItem, 1);
    statsLayout->addWidget(m_percent);
    statsLayout->addWidget(m_elapsed);
    statsLayout->addWidget(m_remaining);
    statsLayout->addWidget(current);
    // Shortened no further than about sixteen characters on a line it shares.
    const QFontMetrics captionMetrics(m_currentItem->font());
    statsLayout->setYielding(current, m_currentSymbol->sizeHint().width() + rowLayout(current)->spacing()
                                          + captionMetrics.averageCharWidth() * kCurrentItemLeastChars);

    details->addWidget(phases);
    details->addWidget(m_bar);
    details->addWidget(m_phaseSpinner, 0, Qt::AlignHCenter);
    details->addWidget(stats);

    card->contentLayout()->addWidget(header);
    card->contentLayout()->addWidget(waiting);
    card->contentLayout()->addWidget(m_details);
    return card;
}

void FolderAnalysisSection::setResult(const AnalysisResult& result)
{
    // Compared before m_result is overwritten. With the same id and path only the figures are
    // refreshed, and a running build or a shown error stays.
    const bool otherResult = result.id != m_result.id || result.rootPath != m_result.rootPath;
    m_result = result;
    if (otherResult) {
        // The running build was for the result that has gone.
        if (m_isLoading && m_service)
            m_service->setCancelled(true);
        // Forgetting the build makes handleBuildOutcome() drop an outcome that is still on its
        // way. m_tree isn't touched here; it changes through setFolderTree().
        forgetBuild();
        m_loadError.reset();
        m_isLoading = false;
    }
    refresh();
}

// Takes the tree to show, or null to go back to the prompt or progress page. The chart reads
// m_result.totalSize while it is being built, so a new result has to be set before its tree.
void FolderAnalysisSection::setFolderTree(std::shared_ptr<const FolderInfo> tree)
{
    // Compares the pointers, not the contents: passing the same tree again keeps the existing
    // chart and treemap widgets.
    if (tree == m_tree)
        return;
    m_tree = std::move(tree);
    // The content is made before refresh() so that the page is already filled when it comes to the
    // front.
    rebuildTreeContent();
    refresh();
}

void FolderAnalysisSection::buildTreemap()
{
    if (!m_service)
        return;
    // A new attempt removes the message of the last failure.
    m_loadError.reset();
    m_isLoading = true;
    // Records which result the build is for, so that the outcome can be checked against whatever
    // result is on show by then.
    m_buildResultId = m_result.id;
    m_buildRootPath = m_result.rootPath;
    // The generation is known only once buildTree returns; the completion is queued, so it
    // cannot run before then.
    m_buildGeneration = m_service->buildTree(m_result.rootPath, m_result.folderCount, this,
                                             [this](FolderTreeService::Outcome outcome) { handleBuildOutcome(std::move(outcome)); });
    // Shows the progress page, unless a tree is present, which takes precedence.
    refresh();
}

void FolderAnalysisSection::cancelBuild()
{
    if (m_service)
        m_service->setCancelled(true);
    // The build ends with the cancellation, which changes nothing here.
    forgetBuild();
    // The page changes at once, without waiting for the build to stop.
    m_isLoading = false;
    refresh();
}

// Generation 0 stands for "no build awaited", so this relies on the service numbering its builds
// from something other than 0.
void FolderAnalysisSection::forgetBuild()
{
    m_buildGeneration = 0;
    m_buildResultId = QUuid();
    m_buildRootPath.clear();
}

// Accepts only the outcome of the build awaited now. If build 3 is cancelled and build 4 started,
// outcome 3 fails the comparison and is dropped, while outcome 4 goes through.
void FolderAnalysisSection::handleBuildOutcome(FolderTreeService::Outcome outcome)
{
    // A build that was cancelled, replaced or never started here: nothing of it shows.
    if (m_buildGeneration == 0 || outcome.generation != m_buildGeneration)
        return;
    // Has to be worked out before forgetBuild() clears the recorded id and path.
    const bool sameResult = m_buildResultId == m_result.id && m_buildRootPath == m_result.rootPath;
    forgetBuild();
    // Reset before m_onTreeLoaded runs, because the callback may come straight back through
    // setFolderTree() or setResult(), which should then find no build in progress.
    m_isLoading = false;
    if (!sameResult) {
        // Built for a result no longer on show: the tree must not reach this one.
        refresh();
        return;
    }
    // The tree is moved out to the callback and not stored. A cancelled build sets no error, so it
    // ends without a message.
    if (outcome.tree) {
        if (m_onTreeLoaded)
            m_onTreeLoaded(std::move(*outcome.tree));
    } else if (outcome.error && outcome.error->kind() != FolderTreeError::Kind::cancelled) {
        m_loadError = AppError::loadFailed(*outcome.error);
    }
    refresh();
}

FolderAnalysisRules::Presentation FolderAnalysisSection::presentation() const
{
    return Rules::presentation(m_tree != nullptr, m_isLoading);
}

QWidget* FolderAnalysisSection::promptPanel() const { return m_promptPage; }

QBoxLayout* FolderAnalysisSection::treeRow() const { return static_cast<QBoxLayout*>(m_treePage->layout()); }

QWidget* FolderAnalysisSection::progressPanel() const { return m_progressPage; }

QString FolderAnalysisSection::promptCountText() const { return m_promptCount->text(); }

QString FolderAnalysisSection::errorText() const { return m_errorRow->text(); }

// Asks isHidden(), not isVisible(): the latter is also false whenever the prompt page or the
// window isn't on screen.
bool FolderAnalysisSection::isErrorShown() const { return !m_errorRow->isHidden(); }

void FolderAnalysisSection::refresh()
{
    m_promptCount->setText(Rules::folderCountText(m_result.folderCount));
    if (m_loadError)
        m_errorRow->setText(Rules::errorText(*m_loadError));
    m_errorRow->setVisible(m_loadError.has_value());

    QWidget* page = m_promptPage;
    switch (presentation()) {
    case Rules::Presentation::tree:
        page = m_treePage;
        break;
    case Rules::Presentation::progress:
        page = m_progressPage;
        break;
    case Rules::Presentation::prompt:
        break;
    }
    refreshProgress();
    // Each page asks for its own height, not the tallest page's: the page
    // on show from the first, as after every change.
    bool policyChanged = false;
    for (QWidget* p : {m_promptPage, m_progressPage, m_treePage}) {
        const QSizePolicy::Policy vertical = p == page ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        if (p->sizePolicy().verticalPolicy() != vertical) {
            p->setSizePolicy(p->sizePolicy().horizontalPolicy(), vertical);
            policyChanged = true;
        }
    }
    if (m_stack->currentWidget() != page) {
        m_stack->setCurrentWidget(page);
        updateGeometry();
        emit presentationChanged();
    } else if (policyChanged) {
        updateGeometry();
    }
}

// Serves as the slot for the service's signal and as a step of refresh(). No timer runs here, so
// the elapsed time moves on only when one of the two calls it.
void FolderAnalysisSection::refreshProgress()
{
    if (m_service)
        showProgress(m_service->progress(), QDateTime::currentDateTimeUtc());
}

void FolderAnalysisSection::showProgress(const std::optional<FolderTreeProgress>& progress, const QDateTime& now)
{
    m_waitSpinner->parentWidget()->setVisible(!progress);
    m_details->setVisible(progress.has_value());
    if (!progress)
        return;
    const FolderTreeProgress& p = *progress;
    styleStep(m_scanStep, Rules::stepState(Rules::Step::scan, p.phase), Symbols::name("doc.text.magnifyingglass"));
    styleStep(m_buildStep, Rules::stepState(Rules::Step::build, p.phase), Symbols::name("square.grid.2x2"));
    m_detailText->setText(p.detailText());
    reserveWidth(m_detailText, m_detailText->font(), Rules::widestDetailText(p));
    const bool building = p.phase == Phase::building;
    m_bar->setVisible(building);
    m_phaseSpinner->setVisible(!building);
    m_bar->setFraction(Rules::fraction(p));

    const std::optional<QString> percent = Rules::percentText(p);
    m_percent->setText(percent.value_or(QString()));
    reserveWidth(m_percent->textLabel(), m_percent->textLabel()->font(), QStringLiteral("100%"));
    m_percent->setVisible(percent.has_value());
    m_elapsed->setText(Rules::elapsedText(p, now));
    reserveWidth(m_elapsed->textLabel(), m_elapsed->textLabel()->font(), withOneMoreDigit(m_elapsed->text()));
    const std::optional<QString> remaining = Rules::remainingText(p, now);
    m_remaining->setText(remaining.value_or(QString()));
    reserveWidth(m_remaining->textLabel(), m_remaining->textLabel()->font(), withOneMoreDigit(m_remaining->text()));
    m_remaining->setVisible(remaining.has_value());
    m_currentSymbol->setSymbol(Rules::currentItemSymbol(p.phase));
    m_currentItem->setText(p.currentFolder);
}

QStringList FolderAnalysisSection::progressTexts() const
{
    // The order is fixed: detail, percent, elapsed, remaining, current item. A hidden figure gives
    // an empty string and not a shorter list, so the positions hold.
    return {m_detailText->text(), m_percent->isHidden() ? QString() : m_percent->text(), m_elapsed->text(),
            m_remaining->isHidden() ? QString() : m_remaining->text(), m_currentItem->text()};
}

// The bar's own flag isn't enough, since m_details can be hidden around it before the first
// progress.
bool FolderAnalysisSection::isProgressBarShown() const { return !m_bar->isHidden() && !m_details->isHidden(); }

QWidget* FolderAnalysisSection::waitingSpinner() const { return m_waitSpinner; }

double FolderAnalysisSection::progressBarFraction() const { return m_bar->fraction(); }

void FolderAnalysisSection::rebuildTreeContent()
{
    auto* layout = static_cast<QHBoxLayout*>(m_treePage->layout());
    // takeAt() only detaches an item, so the widget and the item are each deleted by hand. It
    // returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!m_tree)
        return;
    // Walks the entire tree, once per new tree. The chart gets separate entries without children,
    // while the treemap is given the shared tree itself.
    Rules::ChartFolders chartFolders = Rules::foldersForChart(*m_tree, Rules::kChartFolders);
    // Moving `first` leaves `count` intact, so the order in which the arguments are evaluated
    // doesn't matter.
    auto* chart = new FolderBarChartView(std::move(chartFolders.first), chartFolders.count, m_result.totalSize,
                                         Rules::kChartFolders, m_treePage);
    chart->setMinimumWidth(kCardMinWidth);
    auto* treemap = new FolderTreeMapView(m_tree, m_treePage);
    // Its height comes from its parts (400 at least): a fixed one would squeeze them.
    treemap->setMinimumWidth(kCardMinWidth);
    // Equal stretch factors share the width evenly between the two cards, and top alignment lets
    // each keep its own height.
    layout->addWidget(chart, 1, Qt::AlignTop);
    layout->addWidget(treemap, 1, Qt::AlignTop);
}
