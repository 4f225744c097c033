/*
 * Shows one stored insight as a card with a tinted symbol tile beside its wrapped texts. The
 * static functions map the insight type to a symbol and a colour name, which the constructor uses
 * to build the tile and its symbol. Colours are set apart from the structure in syncColors, which
 * runs at the end of construction and again on a palette change. The line on affected bytes exists
 * only for a size of at least 1, so code that touches m_affected has to allow for null.
 */
#include "dashboard/InsightCard.h"

#include "model/Formatting.h"
#include "ui/DisplaySafe.h"
#include "ui/InnerPanel.h"
#include "ui/SymbolLabel.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kTileSize = 40;
constexpr qreal kRadius = 10;

// The tile behind the type's symbol: the type's colour at 10 %.
class InsightIconTile : public QWidget
{
public:
    // Keeps the colour's name, not a QColor, so paintEvent looks the colour up anew on each
    // repaint.
    InsightIconTile(QString colorName, QWidget* parent) : QWidget(parent), m_colorName(std::move(colorName))
    {
        setFixedSize(kTileSize, kTileSize);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        InnerPanel::paint(p, QRectF(rect()), Theme::kChartRadius, Theme::withAlpha(Theme::color(m_colorName), 0.1));
    }

private:
    QString m_colorName;
};

QLabel* wrappingLabel(const QString& text, QWidget* parent)
{
    // The text goes through displaySafe, and plain text format keeps Qt from reading markup in a
    // title or description.
    auto* label = new QLabel(displaySafe(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}
}  // namespace

QString InsightCard::symbolName(PatternInsight::InsightType type)
{
    // There is no default case, so a compiler that checks enum switches can report a type added
    // without a symbol. The return below covers values outside the enumerators.
    switch (type) {
    case PatternInsight::InsightType::nodeModules: return Symbols::name("shippingbox");
    case PatternInsight::InsightType::duplicateNames: return Symbols::name("doc.on.doc");
    case PatternInsight::InsightType::oldFiles: return Symbols::name("clock.arrow.circlepath");
    case PatternInsight::InsightType::largeCache: return Symbols::name("arrow.3.trianglepath");
    case PatternInsight::InsightType::emptyFolders: return Symbols::name("folder");
    case PatternInsight::InsightType::hiddenFiles: return Symbols::name("eye.slash");
    }
    return Symbols::name("folder");
}

QString InsightCard::colorName(PatternInsight::InsightType type)
{
    // The names are keys for Theme::color. A new type needs an entry here as well as in
    // symbolName.
    switch (type) {
    case PatternInsight::InsightType::nodeModules: return QStringLiteral("orange");
    case PatternInsight::InsightType::duplicateNames: return QStringLiteral("purple");
    case PatternInsight::InsightType::oldFiles: return QStringLiteral("yellow");
    case PatternInsight::InsightType::largeCache: return QStringLiteral("red");
    case PatternInsight::InsightType::emptyFolders: return QStringLiteral("gray");
    case PatternInsight::InsightType::hiddenFiles: return QStringLiteral("blue");
    }
    return QStringLiteral("gray");
}

// The symbol is a child of the tile, so m_tile has to stay declared before m_symbol: members are
// initialised in the order of declaration. The symbol's empty QColor lasts until syncColors.
InsightCard::InsightCard(const PatternInsight& insight, QWidget* parent)
    : QWidget(parent), m_insight(insight), m_tile(new InsightIconTile(colorName(insight.type), this)),
      m_symbol(new SymbolLabel(symbolName(insight.type), QColor(), m_tile)),
      m_title(wrappingLabel(insight.title, this)), m_description(wrappingLabel(insight.description, this))
{
    setObjectName(QStringLiteral("insightCard"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Theme::kPadding, Theme::kPadding, Theme::kPadding, Theme::kPadding);
    row->setSpacing(12);
    auto* tileLayout = new QHBoxLayout(m_tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    m_symbol->setFont(Theme::font(Theme::TextStyle::title2));
    tileLayout->addWidget(m_symbol, 0, Qt::AlignCenter);
    row->addWidget(m_tile, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    m_title->setFont(Theme::font(Theme::TextStyle::subheadline, QFont::Medium));
    m_description->setFont(Theme::font(Theme::TextStyle::caption));
    column->addWidget(m_title);
    column->addWidget(m_description);
    // With a size below 1 no label is made, and the column ends with the description.
    if (insight.affectedSize >= 1) {
        m_affected = wrappingLabel(formatByteCount(insight.affectedSize) + QStringLiteral(" affected"), this);
        m_affected->setFont(Theme::font(Theme::TextStyle::caption2));
        column->addWidget(m_affected);
    }
    // The text column takes the spare width, while the tile keeps its fixed size.
    row->addLayout(column, 1);
    // Has to come after the optional label is created, or that label would miss its colour.
    syncColors();
}

QStringList InsightCard::texts() const
{
    // The order matches the column's layout, and the affected line is left out when there is none.
    QStringList out{m_title->text(), m_description->text()};
    if (m_affected)
        out << m_affected->text();
    return out;
}

void InsightCard::syncColors()
{
    // The colours are copied into the labels here, unlike the tile and card backgrounds, which are
    // worked out while painting.
    m_symbol->setColor(Theme::color(colorName(m_insight.type)));
    Theme::setTextColor(m_title, Theme::primary());
    Theme::setTextColor(m_description, Theme::secondary());
    if (m_affected)
        Theme::setTextColor(m_affected, Theme::tertiary());
}

void InsightCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        syncColors();
}

void InsightCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    InnerPanel::paint(p, QRectF(rect()), kRadius, Theme::withAlpha(Theme::secondary(), 0.05));
}
