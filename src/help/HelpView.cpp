/*
 * Joins a fixed section list to a scrolling detail area and keeps the two in step. A static table
 * supplies the order, titles, icons and colours, and the sidebar's buttons are made from it. A
 * click reaches selectSection, which updates the buttons, takes a picture of the old content, has
 * showContent build the new section and lets crossFade dissolve the picture over it. Section
 * widgets are built afresh at each switch and not kept.
 */
#include "help/HelpView.h"

#include "help/HelpContent.h"
#include "help/HelpDivider.h"
#include "help/HelpSectionButton.h"
#include "help/HelpText.h"
#include "ui/AnimationSwitch.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kSidebarWidth = 220;
constexpr int kDetailPadding = 30;
constexpr int kItemSpacing = 20;
constexpr int kFadeMs = 200;
constexpr int kDetailMinimumWidth = 320;
constexpr int kMinimumHeight = 360;

// What the sidebar shows for a section; the title also serves as the key in sectionFromRawValue.
struct SectionRow {
    HelpView::HelpSection section;
    const char* title;
    QString icon;
    const char* color;
};

// The rows must stand in the order of the enum, because row() uses the enum value as an index. The
// table is built on first use, so Symbols::name is not called during static initialisation.
const std::array<SectionRow, 7>& sectionTable()
{
    using S = HelpView::HelpSection;
    static const std::array<SectionRow, 7> table{{
        {S::gettingStarted, "Getting Started", Symbols::name("play.circle.fill"), "blue"},
        {S::scanningFolders, "Scanning Folders", Symbols::name("folder.badge.gearshape"), "purple"},
        {S::understandingResults, "Understanding Results", Symbols::name("chart.pie.fill"), "green"},
        {S::folderTreemap, "Folder Treemap", Symbols::name("square.grid.2x2.fill"), "orange"},
        {S::historyExport, "History & Export", Symbols::name("clock.arrow.circlepath"), "cyan"},
        {S::shortcuts, "Keyboard Shortcuts", Symbols::name("keyboard.fill"), "pink"},
        {S::tips, "Tips & Best Practices", Symbols::name("lightbulb.fill"), "yellow"},
    }};
    return table;
}

// Unchecked indexing: the section must be one of the declared values, from gettingStarted at 0 to
// tips at 6.
const SectionRow& row(HelpView::HelpSection section) { return sectionTable()[size_t(section)]; }

QList<QWidget*> itemsOf(HelpView::HelpSection section)
{
    using S = HelpView::HelpSection;
    switch (section) {
    case S::gettingStarted: return HelpContent::gettingStartedContent();
    case S::scanningFolders: return HelpContent::scanningFoldersContent();
    case S::understandingResults: return HelpContent::understandingResultsContent();
    case S::folderTreemap: return HelpContent::folderTreemapContent();
    case S::historyExport: return HelpContent::historyExportContent();
    case S::shortcuts: return HelpContent::shortcutsContent();
    case S::tips: return HelpContent::tipsContent();
    }
    // Reached only by a value outside the enum, which gets an empty section.
    return {};
}

// A scroll area that draws nothing of its own, so what lies behind shows.
QScrollArea* plainScrollArea(QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so its texts wrap anew when the window is resized.
    area->setWidgetResizable(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->viewport()->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
    return area;
}

} // namespace

const std::array<HelpView::HelpSection, 7>& HelpView::allCases()
{
    // Derived from the table, so the order is written down there and in the enum only.
    static const std::array<HelpSection, 7> cases = [] {
        std::array<HelpSection, 7> out{};
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = sectionTable()[i].section;
        return out;
    }();
    return cases;
}

QString HelpView::rawValue(HelpSection section) { return QString::fromUtf8(row(section).title); }

QString HelpView::icon(HelpSection section) { return row(section).icon; }

QString HelpView::colorName(HelpSection section) { return QString::fromLatin1(row(section).color); }

std::optional<HelpView::HelpSection> HelpView::sectionFromRawValue(QStringView text)
{
    for (const SectionRow& r : sectionTable()) {
        if (text == QString::fromUtf8(r.title))
            return r.section;
    }
    return std::nullopt;
}

// The result has no parent and belongs to the caller. Adding the items to the layout makes them
// children of the content widget, so they are deleted with it.
QWidget* HelpView::sectionContent(HelpSection section)
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kItemSpacing);
    for (QWidget* item : itemsOf(section))
        layout->addWidget(item);
    return content;
}

// Each part falls back by itself: "2.1" with an empty build gives "2.1 (1)", and two empty strings
// give "1.0 (1)".
QString HelpView::versionText(const QString& version, const QString& build)
{
    return (version.isEmpty() ? QStringLiteral("1.0") : version) + QStringLiteral(" (") +
           (build.isEmpty() ? QStringLiteral("1") : build) + QLatin1Char(')');
}

QString HelpView::appVersion()
{
#ifdef CORVELLIAN_BUILD
    const QString build = QStringLiteral(CORVELLIAN_BUILD);
#else
    // Left empty so that versionText puts in its own default.
    const QString build;
#endif
    return versionText(QCoreApplication::applicationVersion(), build);
}

HelpView::HelpView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_sidebar = buildSidebar();
    layout->addWidget(m_sidebar);
    layout->addWidget(new HelpDivider(Qt::Vertical, 0, this));

    m_detail = plainScrollArea(this);
    m_detail->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_detail->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Narrower than this, the cards would leave a word to a line.
    m_detail->setMinimumWidth(kDetailMinimumWidth);
    setMinimumHeight(kMinimumHeight);
    layout->addWidget(m_detail, 1);

    // The first section is shown by hand, since selectSection returns early for the section
    // already in m_selected. The buttons exist by now because buildSidebar has run.
    m_buttons.at(int(m_selected))->setSelected(true);
    showContent(m_selected);
}

// Besides returning the sidebar it fills m_list, m_buttons and m_version, so it must run before
// anything uses them.
QWidget* HelpView::buildSidebar()
{
    auto* sidebar = new QWidget(this);
    sidebar->setFixedWidth(kSidebarWidth);
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* heading = new HelpText(QStringLiteral("Corvellian Spur Help"), Theme::TextStyle::title2, QFont::Bold);
    auto* headingBox = new QVBoxLayout;
    headingBox->setContentsMargins(Theme::kPadding, Theme::kPadding, Theme::kPadding, Theme::kPadding);
    headingBox->addWidget(heading);
    column->addLayout(headingBox);
    column->addWidget(new HelpDivider(Qt::Horizontal, 0, sidebar));

    m_list = plainScrollArea(sidebar);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget;
    auto* rowLayout = new QVBoxLayout(rows);
    rowLayout->setContentsMargins(0, 8, 0, 8);
    rowLayout->setSpacing(4);
    for (HelpSection section : allCases()) {
        auto* button = new HelpSectionButton(icon(section), colorName(section), rawValue(section), rows);
        connect(button, &QAbstractButton::clicked, this, [this, section] { selectSection(section); });
        rowLayout->addWidget(button);
        // Appended in enum order, which sectionButton relies on when it looks a button up by the
        // section's number.
        m_buttons << button;
    }
    // Takes up the spare height, so the rows stay together at the top.
    rowLayout->addStretch(1);
    m_list->setWidget(rows);
    // Must follow setWidget, which switches the background filling on; otherwise the rows would
    // hide the sidebar's colour.
    rows->setAutoFillBackground(false);
    column->addWidget(m_list, 1);
    column->addWidget(new HelpDivider(Qt::Horizontal, 0, sidebar));

    auto* footer = new QVBoxLayout;
    footer->setContentsMargins(Theme::kPadding, Theme::kPadding, Theme::kPadding, Theme::kPadding);
    footer->setSpacing(4);
    auto* product = new HelpText(QStringLiteral("Corvellian Spur"), Theme::TextStyle::caption, QFont::Medium);
    product->setAlignment(Qt::AlignHCenter);
    m_version = new HelpText(QStringLiteral("Version ") + appVersion(), Theme::TextStyle::caption2);
    m_version->setEmphasis(Theme::Emphasis::secondary);
    m_version->setAlignment(Qt::AlignHCenter);
    footer->addWidget(product);
    footer->addWidget(m_version);
    column->addLayout(footer);
    return sidebar;
}

HelpSectionButton* HelpView::sectionButton(HelpSection section) const { return m_buttons.value(int(section)); }

QString HelpView::versionLine() const { return m_version->text(); }

void HelpView::selectSection(HelpSection section)
{
    // A click on the current row leaves the content and its scroll position alone.
    if (section == m_selected)
        return;
    m_selected = section;
    // Telling all the buttons is cheap: setSelected ignores those whose state stays the same, so
    // just the old and the new row fade.
    for (HelpSection s : allCases())
        sectionButton(s)->setSelected(s == section);

    const int ms = AnimationSwitch::duration(kFadeMs);
    QPixmap before;
    // The picture has to be taken before showContent removes the old widget. The viewport's
    // rectangle leaves out the scroll bars. If a fade is still running, its overlay is in the
    // picture too, so the next fade starts from what is on screen.
    if (ms > 0 && m_detail->isVisible())
        before = m_detail->grab(m_detail->viewport()->geometry());
    showContent(section);
    // The picture is null when animation is off or the area is hidden; the switch is then
    // immediate.
    if (!before.isNull())
        crossFade(before, ms);
}

// Wraps the section in a padded widget for the scroll area, while m_content points to the section
// inside it. The stretch keeps a short section at the top.
void HelpView::showContent(HelpSection section)
{
    auto* padded = new QWidget;
    auto* layout = new QVBoxLayout(padded);
    layout->setContentsMargins(kDetailPadding, kDetailPadding, kDetailPadding, kDetailPadding);
    layout->setSpacing(0);
    m_content = sectionContent(section);
    layout->addWidget(m_content);
    layout->addStretch(1);
    // The old content goes later: a click on a row may still be on its way.
    if (QWidget* old = m_detail->takeWidget())
        old->deleteLater();
    // setWidget would delete a widget still in place at once, hence the takeWidget before it. It
    // also scrolls back to the top, so each section opens at its beginning.
    m_detail->setWidget(padded);
}

// The old section, as it was drawn, laid over the new one and faded out.
void HelpView::crossFade(const QPixmap& before, int ms)
{
    // The new picture already includes the earlier overlay, which can therefore go. Once a fade
    // has ended and its label is deleted, the QPointer is null and nothing is done.
    if (m_fade)
        m_fade->deleteLater();
    auto* picture = new QLabel(m_detail);
    picture->setPixmap(before);
    picture->setGeometry(m_detail->viewport()->geometry());
    // The new section can be clicked and scrolled while the picture is still fading above it.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* effect = new QGraphicsOpacityEffect(picture);
    effect->setOpacity(1.0);
    picture->setGraphicsEffect(effect);
    picture->show();
    picture->raise();
    m_fade = picture;

    // The picture owns both the effect and the animation, so deleting it, at the end or when
    // another fade replaces it, cleans up all three.
    auto* fade = new QPropertyAnimation(effect, "opacity", picture);
    fade->setDuration(ms);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    connect(fade, &QPropertyAnimation::finished, picture, &QObject::deleteLater);
    fade->start();
}

// The sidebar's strip goes over the window colour. Both are painted here, behind the children, and
// show through the section list because its scroll area fills no background.
void HelpView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Theme::windowBackground());
    p.fillRect(m_sidebar->geometry(), Theme::controlBackground());
}
