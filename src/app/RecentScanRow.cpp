/*
 * Lays out two eliding labels, a name and a size, inside a button that paints only its hover and
 * pressed background. The labels let mouse events through, so the button beneath handles hovering
 * and clicking for the whole row. The texts are set once, from the result given to the
 * constructor.
 */
#include "app/RecentScanRow.h"

#include "model/Formatting.h"
#include "model/RootPath.h"
#include "ui/DisplaySafe.h"
#include "ui/ElidingLabel.h"
#include "ui/InnerPanel.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

RecentScanRow::RecentScanRow(const AnalysisResult& result, QWidget* parent)
    : QAbstractButton(parent),
      m_result(result),
      m_name(new ElidingLabel(nameForPath(result.rootPath), Qt::ElideRight, this)),
      m_size(new ElidingLabel(formatByteCount(result.totalSize), Qt::ElideRight, this))
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);  // repaint on entering and leaving
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The button has no text of its own, so assistive tools get the name from here, with special
    // characters made visible.
    setAccessibleName(displaySafe(m_name->text()));
    m_name->setObjectName(QStringLiteral("recentRowName"));
    m_size->setObjectName(QStringLiteral("recentRowSize"));
    Theme::style(m_name, Theme::TextStyle::subheadline);
    Theme::style(m_size, Theme::TextStyle::caption, Theme::Emphasis::secondary);
    // Without this the labels would be the mouse's target instead of the row.
    for (QWidget* w : std::initializer_list<QWidget*>{m_name, m_size})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 4, 16, 4);
    layout->setSpacing(2);
    layout->addWidget(m_name);
    layout->addWidget(m_size);
}

QString RecentScanRow::nameForPath(const QString& rootPath)
{
    // "/" has no last component: it is shown whole rather than as a blank line.
    return lastPathComponent(rootPath);
}

QString RecentScanRow::nameText() const { return m_name->text(); }
QString RecentScanRow::sizeText() const { return m_size->text(); }

// The height follows the labels' fonts through the layout; the width of 160 is only a preference,
// as the row expands sideways.
QSize RecentScanRow::sizeHint() const { return {160, layout()->sizeHint().height()}; }

void RecentScanRow::paintEvent(QPaintEvent*)
{
    // At rest nothing is painted, so the background behind the row shows through.
    if (!underMouse() && !isDown())
        return;
    QPainter p(this);
    InnerPanel::paint(p, QRectF(rect()).adjusted(8, 1, -8, -1), Theme::kSmallRadius,
                      Theme::withAlpha(Theme::secondary(), isDown() ? 0.18 : 0.1));
}
