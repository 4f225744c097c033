// The shared look: every symbol of the table, and cards with the text styles.
#include "DarkAppearance.h"
#include "SnapshotRegistry.h"

#include "ui/CardFrame.h"
#include "ui/ElidingLabel.h"
#include "ui/Spinner.h"
#include "ui/SymbolLabel.h"
#include "ui/SymbolTextLabel.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Builds two sheets of the shared look: a grid of the named symbols, and three cards side by side
// with text styles, emphases and designs, and named colours. The helpers return widgets without a
// parent, and the layout that takes a widget in also passes on its ownership. fillCards puts the
// same cards into a light or a dark root, so those two pictures differ only by the palette in
// force while they are built. The registrars at the end store the build functions, which run when
// a picture is due. The tint names here serve both the grid and the colour card.
const char* const kTints[] = {"blue", "green", "teal", "orange", "pink", "purple", "red",
                              "yellow", "brown", "indigo", "mint", "cyan", "gray", "secondary"};

// The layout is installed on the cell, so glyph and label become the cell's children, and the cell
// itself belongs to nobody until the grid takes it.
QWidget* symbolCell(const QString& name, const QColor& color)
{
    auto* cell = new QWidget;
    auto* v = new QVBoxLayout(cell);
    v->setContentsMargins(4, 6, 4, 6);
    v->setSpacing(4);
    auto* glyph = new SymbolLabel(name, color);
    glyph->setSymbolSize(28);
    v->addWidget(glyph, 0, Qt::AlignHCenter);
    auto* label = new ElidingLabel(name, Qt::ElideMiddle);
    label->setFont(Theme::font(Theme::TextStyle::caption2));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Sets the width of the sheet: with margins of 4 at both sides and gaps of 2, nine columns
    // need 9 * 158 + 8 * 2 = 1,438 pixels, which leaves 62 of the 1,500 rendered for the outer
    // padding.
    label->setMinimumWidth(150);
    v->addWidget(label);
    return cell;
}

std::unique_ptr<QWidget> buildSymbols()
{
    auto root = std::make_unique<QWidget>();
    root->setAutoFillBackground(true);
    auto* grid = new QGridLayout(root.get());
    grid->setContentsMargins(Theme::kPadding, Theme::kPadding, Theme::kPadding, Theme::kPadding);
    grid->setSpacing(2);
    const QStringList names = Symbols::names();
    constexpr int kColumns = 9;
    // Runs through the cells row by row. After the loop it equals the number of names, so the
    // placeholder takes the next free cell: with 20 names that is row 2, column 2.
    int i = 0;
    for (const QString& name : names) {
        // The 14 tints repeat independently of the nine columns, so a column does not keep one
        // colour: symbol 14 is blue again, in row 1, column 5.
        const QColor tint = Theme::color(QString::fromLatin1(kTints[i % std::size(kTints)]));
        grid->addWidget(symbolCell(name, tint), i / kColumns, i % kColumns);
        ++i;
    }
    // The placeholder an unknown name draws.
    grid->addWidget(symbolCell(QStringLiteral("unknown.name"), Theme::color(QStringLiteral("red"))), i / kColumns,
                    i % kColumns);
    return root;
}

// Makes a label without a parent; the caller must put it into a layout, which then owns it through
// its widget.
QLabel* styled(const QString& text, Theme::TextStyle style, Theme::Emphasis emphasis = Theme::Emphasis::primary,
               int weight = Theme::kDefaultWeight, Theme::Design design = Theme::Design::standard)
{
    auto* l = new QLabel(text);
    // A QLabel guesses the format by default and would render text that looks like markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(Theme::font(style, weight, design));
    // Primary text keeps the colour it inherits from the palette; only the other emphases get one
    // of their own.
    if (emphasis != Theme::Emphasis::primary)
        Theme::setTextColor(l, Theme::text(emphasis));
    return l;
}

// The stretch between title and hint takes the spare width, so the hint stands at the right edge
// of the card.
QWidget* header(const QString& symbol, const QString& tint, const QString& title, const QString& hint)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(Theme::kSpacing);
    auto* glyph = new SymbolLabel(symbol, Theme::color(tint));
    // Given the same font as the title beside it, where symbolCell sets a symbol size instead.
    glyph->setFont(Theme::font(Theme::TextStyle::headline));
    h->addWidget(glyph);
    h->addWidget(styled(title, Theme::TextStyle::headline));
    h->addStretch(1);
    h->addWidget(styled(hint, Theme::TextStyle::caption, Theme::Emphasis::tertiary));
    return row;
}

// Shows each style's name in that style. The table is written by hand, so a style added to the
// theme appears here only once it has a row.
CardFrame* stylesCard()
{
    using S = Theme::TextStyle;
    auto* card = new CardFrame;
    card->contentLayout()->addWidget(header(Symbols::name("textformat"), QStringLiteral("indigo"),
                                            QStringLiteral("Text Styles"), QStringLiteral("relative to the body")));
    const std::pair<S, const char*> styles[] = {
        {S::largeTitle, "Large Title"}, {S::title, "Title"},       {S::title2, "Title 2"},
        {S::title3, "Title 3"},         {S::headline, "Headline"}, {S::subheadline, "Subheadline"},
        {S::body, "Body"},              {S::callout, "Callout"},   {S::footnote, "Footnote"},
        {S::caption, "Caption"},        {S::caption2, "Caption 2"},
    };
    // This layout has no widget yet, so the labels stay without a parent until addLayout hangs it
    // into the card.
    auto* list = new QVBoxLayout;
    list->setSpacing(2);
    for (const auto& [style, name] : styles)
        list->addWidget(styled(QString::fromLatin1(name), style));
    card->contentLayout()->addLayout(list);
    return card;
}

CardFrame* emphasisCard()
{
    using S = Theme::TextStyle;
    auto* card = new CardFrame;
    card->contentLayout()->addWidget(header(Symbols::name("chart.bar.fill"), QStringLiteral("blue"),
                                            QStringLiteral("Emphasis and Designs"), QStringLiteral("12 items")));
    card->contentLayout()->addWidget(styled(QStringLiteral("Primary text"), S::body));
    card->contentLayout()->addWidget(styled(QStringLiteral("Secondary text"), S::body, Theme::Emphasis::secondary));
    card->contentLayout()->addWidget(styled(QStringLiteral("Tertiary text"), S::body, Theme::Emphasis::tertiary));
    card->contentLayout()->addWidget(
        styled(QStringLiteral("1,234,567 files  0123456789"), S::title2, Theme::Emphasis::primary, QFont::Bold,
               Theme::Design::rounded));
    card->contentLayout()->addWidget(styled(QStringLiteral("00:12.5  ~3s left"), S::caption,
                                            Theme::Emphasis::secondary, Theme::kDefaultWeight,
                                            Theme::Design::monospaced));
    // Cut in the middle, a path keeps both its start and its file name when the card is too
    // narrow.
    auto* middle = new ElidingLabel(
        QStringLiteral("/home/someone/Projects/an-unusually-long-folder-name/and/deeper/still/final-report.pdf"),
        Qt::ElideMiddle);
    middle->setFont(Theme::font(S::subheadline));
    Theme::setTextColor(middle, Theme::secondary());
    card->contentLayout()->addWidget(middle);
    // A file name may hold markup, a line break and a tab, so this sample puts all three through
    // the eliding label. It is cut at its start and keeps its end.
    auto* head = new ElidingLabel(QStringLiteral("<b>not bold</b>\nline\tfeed and tab in a name, shown from its end"),
                                  Qt::ElideLeft);
    card->contentLayout()->addWidget(head);
    auto* facts = new QHBoxLayout;
    facts->setSpacing(Theme::kPadding);
    // Each element is spelled out as a std::pair of the same type, because the type of the braced
    // list is deduced from them.
    for (const auto& [symbol, text] : {std::pair{Symbols::name("internaldrive"), QStringLiteral("1.2 GB")},
                                       std::pair{Symbols::name("doc"), QStringLiteral("12,345 files")},
                                       std::pair{Symbols::name("folder"), QStringLiteral("7 subfolders")}}) {
        auto* fact = new SymbolTextLabel(symbol, text);
        fact->setFont(Theme::font(S::caption));
        fact->setTextColor(Theme::secondary());
        facts->addWidget(fact);
    }
    // Here the symbol alone gets a colour, while the facts before it set the text's.
    auto* tinted = new SymbolTextLabel(QStringLiteral("folder.fill"), QStringLiteral("node_modules"));
    tinted->setSymbolColor(Theme::color(QStringLiteral("teal")));
    tinted->setFont(Theme::font(S::caption, QFont::Medium));
    facts->addWidget(tinted);
    facts->addStretch(1);
    card->contentLayout()->addLayout(facts);
    auto* spinRow = new QHBoxLayout;
    spinRow->setSpacing(Theme::kSpacing);
    spinRow->addWidget(new Spinner(16));
    spinRow->addWidget(styled(QStringLiteral("Preparing to scan..."), S::subheadline, Theme::Emphasis::secondary));
    spinRow->addStretch(1);
    card->contentLayout()->addLayout(spinRow);
    // This card is stretched to the full height of the row, unlike its neighbours, and the stretch
    // takes the surplus so that the rows above stay together.
    card->contentLayout()->addStretch(1);
    return card;
}

CardFrame* coloursCard()
{
    auto* card = new CardFrame;
    card->contentLayout()->addWidget(header(Symbols::name("paintpalette.fill"), QStringLiteral("pink"),
                                            QStringLiteral("Named Colours"), QStringLiteral("and at 0.3")));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(Theme::kSpacing);
    grid->setVerticalSpacing(4);
    int row = 0;
    for (const char* name : kTints) {
        const QColor c = Theme::color(QString::fromLatin1(name));
        auto* solid = new QLabel;
        solid->setFixedSize(40, 14);
        // The HexArgb form carries the alpha into the style sheet. The default form of name()
        // leaves it out, and the faded swatch below would come out solid.
        solid->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(c.name(QColor::HexArgb)));
        auto* faded = new QLabel;
        faded->setFixedSize(40, 14);
        faded->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;")
                                 .arg(Theme::withAlpha(c, 0.3).name(QColor::HexArgb)));
        grid->addWidget(solid, row, 0);
        grid->addWidget(faded, row, 1);
        grid->addWidget(styled(QString::fromLatin1(name), Theme::TextStyle::caption), row, 2);
        ++row;
    }
    // Column 3 holds nothing and takes the spare width, so swatches and names stay together at the
    // left.
    grid->setColumnStretch(3, 1);
    card->contentLayout()->addLayout(grid);
    return card;
}

// A dark desktop palette for as long as the widget lives; the snapshot is
// taken before it is destroyed.
class DarkScope : public QWidget
{
public:
    // The member is constructed before this body runs, so the palette read here is already the
    // dark one.
    DarkScope() { setPalette(QApplication::palette()); }

private:
    DarkAppearance m_dark;
};

void fillCards(QWidget* root)
{
    root->setAutoFillBackground(true);
    auto* h = new QHBoxLayout(root);
    h->setContentsMargins(Theme::kPadding, Theme::kPadding, Theme::kPadding, Theme::kPadding);
    h->setSpacing(Theme::kPadding);
    // Aligned to the top, this card and the last keep their own height, while the middle one fills
    // the row.
    h->addWidget(stylesCard(), 1, Qt::AlignTop);
    h->addWidget(emphasisCard(), 1);
    h->addWidget(coloursCard(), 1, Qt::AlignTop);
}

std::unique_ptr<QWidget> buildCards()
{
    auto root = std::make_unique<QWidget>();
    fillCards(root.get());
    return root;
}

std::unique_ptr<QWidget> buildDarkCards()
{
    // The root must exist before the cards are made: the swatches write colour values into style
    // sheets while they are built, and those would not follow a later change of palette.
    auto root = std::make_unique<DarkScope>();
    fillCards(root.get());
    return root;
}

SnapshotRegistrar symbols({QStringLiteral("ui-symbols.png"), {1500, 1000}, buildSymbols, {}});
SnapshotRegistrar cards({QStringLiteral("ui-cards.png"), {1100, 560}, buildCards, {}});
SnapshotRegistrar darkCards({QStringLiteral("ui-cards-dark.png"), {1100, 560}, buildDarkCards, {}});

} // namespace
