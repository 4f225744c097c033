/*
 * Builds a fixed-size dialog that sets two scans side by side with their differences between them.
 * ScanComparison decides which scan is the older and supplies the differences; this code turns
 * them into three columns of labels. The middle column measures labels of the first one, so it has
 * to be built after it. Widgets carry the names of their colours as dynamic properties, and
 * syncColors turns those into real colours, once after building and again on each palette change.
 */
#include "history/ComparisonSheet.h"

#include "history/ScanComparison.h"
#include "model/Formatting.h"
#include "ui/DateText.h"
#include "ui/ElidingLabel.h"
#include "ui/SymbolLabel.h"
#include "ui/TextLabel.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A label whose colour is a named theme colour, set again on a palette change.
QLabel* label(const QString& text, Theme::TextStyle style, const QString& colorName, QWidget* parent,
              int weight = Theme::kDefaultWeight, bool monospacedDigits = false)
{
    auto* l = new TextLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(Theme::font(style, weight, Theme::Design::standard, monospacedDigits));
    // Only the name is kept here; the label has no theme colour until syncColors resolves it.
    l->setProperty("themeColor", colorName);
    return l;
}

QWidget* divider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setProperty("themeFill", QStringLiteral("separator"));
    // A plain QWidget paints no background by itself; this makes it fill with the Window colour
    // that syncColors puts in its palette.
    line->setAutoFillBackground(true);
    return line;
}

}  // namespace

ComparisonSheet::ComparisonSheet(const AnalysisResult& scan1, const AnalysisResult& scan2, QWidget* parent)
    : QDialog(parent), m_scan1(scan1), m_scan2(scan2)
{
    setObjectName(QStringLiteral("comparisonSheet"));
    setWindowTitle(QStringLiteral("Comparison"));
    setFixedSize(700, 500);
    // The scans may arrive in either order, since the columns below ask the comparison for the
    // older and the newer one.
    const ScanComparison comparison(m_scan1, m_scan2);

    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(30, 30, 30, 30);
    body->setSpacing(24);

    auto* header = new QHBoxLayout;
    header->setSpacing(Theme::kSpacing);
    QLabel* title = label(QStringLiteral("Comparison"), Theme::TextStyle::title2, QStringLiteral("primary"), this,
                          QFont::Bold);
    title->setObjectName(QStringLiteral("comparisonTitle"));
    m_done = new QPushButton(QStringLiteral("Done"), this);
    m_done->setObjectName(QStringLiteral("comparisonDone"));
    m_done->setDefault(true);
    m_done->setAutoDefault(true);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(m_done);
    body->addLayout(header);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(32);
    QWidget* before = scanColumn(QStringLiteral("Before"), comparison.olderScan());
    before->setObjectName(QStringLiteral("comparisonBefore"));
    // Needs the finished Before column, because it takes its row heights from the labels in there.
    QWidget* change = changeColumn(before);
    change->setObjectName(QStringLiteral("comparisonChange"));
    change->setFixedWidth(120);
    QWidget* after = scanColumn(QStringLiteral("After"), comparison.newerScan());
    after->setObjectName(QStringLiteral("comparisonAfter"));
    // The two scan columns share what the change column leaves in equal
    // halves, whatever their texts would like.
    for (QWidget* column : {before, after})
        column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    columns->addWidget(before, 1, Qt::AlignTop);
    columns->addWidget(change, 0, Qt::AlignTop);
    columns->addWidget(after, 1, Qt::AlignTop);
    body->addLayout(columns);
    body->addStretch(1);
    // Last, because it colours just the children that exist when it runs.
    syncColors();
}

// The object names set here are part of the layout: changeColumn finds the name, date, caption and
// value labels by them and measures them. A change to the spacing, the fonts or the order of the
// rows has to be matched there.
QWidget* ComparisonSheet::scanColumn(const QString& title, const AnalysisResult& scan)
{
    auto* column = new QWidget(this);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    stack->addWidget(label(title, Theme::TextStyle::caption, QStringLiteral("secondary"), column));
    // One line, elided in the middle: a long name keeps its start and end and
    // never pushes the figures below out of line with their changes.
    auto* name = new ElidingLabel(scan.rootName, Qt::ElideMiddle, column);
    name->setObjectName(QStringLiteral("comparisonName"));
    name->setFont(Theme::font(Theme::TextStyle::headline));
    name->setProperty("themeColor", QStringLiteral("primary"));
    stack->addWidget(name);
    QLabel* date = label(mediumDateShortTimeText(scan.scanDate), Theme::TextStyle::caption,
                         QStringLiteral("secondary"), column);
    date->setObjectName(QStringLiteral("comparisonDate"));
    stack->addWidget(date);
    stack->addWidget(divider(column));
    const std::pair<QString, QString> stats[] = {
        {QStringLiteral("Total Size"), formatByteCount(scan.totalSize)},
        {QStringLiteral("Files"), formatNumber(scan.fileCount)},
        {QStringLiteral("Folders"), formatNumber(scan.folderCount)},
        {QStringLiteral("Max Depth"), QString::number(scan.maxDepth)},
    };
    for (const auto& [caption, value] : stats) {
        auto* row = new QVBoxLayout;
        row->setSpacing(2);
        QLabel* statLabel = label(caption, Theme::TextStyle::caption, QStringLiteral("secondary"), column);
        statLabel->setObjectName(QStringLiteral("comparisonStatLabel"));
        row->addWidget(statLabel);
        QLabel* figure =
            label(value, Theme::TextStyle::subheadline, QStringLiteral("primary"), column, Theme::kDefaultWeight, true);
        figure->setObjectName(QStringLiteral("comparisonValue"));
        row->addWidget(figure);
        stack->addLayout(row);
    }
    return column;
}

// The column passed in must come from the method scanColumn, with its labels in place: they are
// found by object name and their size hints are read at once. Both scan columns use the same
// fonts, so measuring one serves for both.
QWidget* ComparisonSheet::changeColumn(const QWidget* scanColumn)
{
    const ScanComparison comparison(m_scan1, m_scan2);
    auto* column = new QWidget(this);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    stack->addWidget(label(QStringLiteral("Change"), Theme::TextStyle::caption, QStringLiteral("secondary"), column),
                     0, Qt::AlignHCenter);
    // Room for the name and the date of the scan columns (each one line), so
    // that the dividers and the rows of all three columns stand level.
    auto* gap = new QWidget(column);
    // The 16 is the stack spacing that lies between name and date. With heights of 18 and 14 the
    // gap is 18 + 16 + 14 = 48, and the spacings before and after it match those around the two
    // labels.
    gap->setFixedHeight(scanColumn->findChild<QWidget*>(QStringLiteral("comparisonName"))->sizeHint().height() + 16 +
                        scanColumn->findChild<QWidget*>(QStringLiteral("comparisonDate"))->sizeHint().height());
    stack->addWidget(gap);
    stack->addWidget(divider(column));
    using F = ScanComparison::Format;
    // Same order as the stats in scanColumn, since the rows correspond by position alone.
    const std::pair<qint64, F> rows[] = {
        {comparison.sizeDifference(), F::bytes},
        {comparison.fileCountDifference(), F::count},
        {comparison.folderCountDifference(), F::count},
        {comparison.maxDepthDifference(), F::plain},
    };
    // Each change row stands level with its stat row in the scan columns (a
    // caption line and a subheadline line, 2 apart), beside the value.
    const int labelLine =
        scanColumn->findChild<QWidget*>(QStringLiteral("comparisonStatLabel"))->sizeHint().height() + 2;
    // The stat rows share these fonts, so the first match found stands for them all. With a
    // caption of 14 and a value of 17, labelLine is 16 and the row is 33 high.
    const int rowHeight =
        labelLine + scanColumn->findChild<QWidget*>(QStringLiteral("comparisonValue"))->sizeHint().height();
    for (const auto& [difference, format] : rows) {
        const ScanComparison::Change c = ScanComparison::change(difference, format);
        auto* row = new QWidget(column);
        row->setObjectName(QStringLiteral("comparisonChangeRow"));
        row->setFixedHeight(rowHeight);
        auto* line = new QHBoxLayout(row);
        // Skips the caption line, so in a row of 33 with a labelLine of 16 the change has the
        // lower 17 to itself.
        line->setContentsMargins(0, labelLine, 0, 0);
        line->setSpacing(Theme::kSpacing / 2);
        line->addStretch(1);
        const QFont caption = Theme::font(Theme::TextStyle::caption);
        // Without a symbol the row has no arrow, and the stretches on both sides centre the text
        // alone.
        if (!c.symbol.isEmpty()) {
            auto* arrow = new SymbolLabel(c.symbol, QColor(), row);
            arrow->setObjectName(QStringLiteral("comparisonArrow"));
            arrow->setFont(caption);
            arrow->setProperty("themeColor", c.colorName);
            line->addWidget(arrow);
        }
        QLabel* text = label(c.text, Theme::TextStyle::caption, c.colorName, row);
        text->setObjectName(QStringLiteral("comparisonChangeText"));
        line->addWidget(text);
        line->addStretch(1);
        stack->addWidget(row);
    }
    return column;
}

void ComparisonSheet::syncColors()
{
    // Visits nested children too, since findChildren searches recursively by default; a widget
    // with neither property is left untouched.
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString colorName = w->property("themeColor").toString();
        if (!colorName.isEmpty()) {
            const QColor color = Theme::color(colorName);
            if (auto* symbol = qobject_cast<SymbolLabel*>(w))
                symbol->setColor(color);
            else
                Theme::setTextColor(w, color);
        }
        const QString fill = w->property("themeFill").toString();
        if (!fill.isEmpty()) {
            QPalette p = w->palette();
            p.setColor(QPalette::Window, Theme::separator());
            w->setPalette(p);
        }
    }
}

void ComparisonSheet::paintEvent(QPaintEvent*)
{
    // The colour is read at each paint, so the background needs no entry in syncColors.
    QPainter p(this);
    p.fillRect(rect(), Theme::windowBackground());
}

void ComparisonSheet::changeEvent(QEvent* event)
{
    // The base class goes first. Recolouring the children changes their palettes, not the sheet's,
    // so it does not lead back here.
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        syncColors();
}
