/*
 * Shows one stored scan as a fixed-width clickable card that draws its own background. The
 * constructor copies the result, builds three eliding labels from it and lays them out beside
 * their symbols. Name and size are set once there, while the date text is derived again from the
 * copied scan date at each paint. A left press and a release inside the card make a click, with
 * m_pressed carrying the state between the two handlers and into the painting.
 */
#include "landing/RecentScanCard.h"

#include "ui/RelativeDate.h"
#include "model/Formatting.h"
#include "ui/DisplaySafe.h"
#include "ui/ElidingLabel.h"
#include "ui/SymbolLabel.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The row is returned without a parent; the addLayout call it is passed to takes ownership.
QHBoxLayout* labelRow(SymbolLabel* symbol, QWidget* text)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(symbol);
    row->addWidget(text, 1);
    return row;
}

}  // namespace

RecentScanCard::RecentScanCard(const AnalysisResult& result, QWidget* parent)
    : QWidget(parent),
      m_result(result),
      m_name(new ElidingLabel(result.rootName, Qt::ElideRight, this)),
      m_size(new ElidingLabel(formatByteCount(result.totalSize), Qt::ElideRight, this)),
      m_date(new ElidingLabel(relativeDateText(result.scanDate, QDateTime::currentDateTimeUtc()), Qt::ElideRight, this))
{
    setFixedWidth(kWidth);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(displaySafe(result.rootName));
    m_name->setObjectName(QStringLiteral("recentCardName"));
    m_size->setObjectName(QStringLiteral("recentCardSize"));
    m_date->setObjectName(QStringLiteral("recentCardDate"));
    Theme::style(m_name, Theme::TextStyle::headline);
    Theme::style(m_size, Theme::TextStyle::subheadline, Theme::Emphasis::secondary);
    Theme::style(m_date, Theme::TextStyle::caption, Theme::Emphasis::tertiary);

    auto* folder = new SymbolLabel(QStringLiteral("folder.fill"), Theme::color(QStringLiteral("blue")), this);
    // The symbols copy the fonts of their labels, so this has to follow the Theme::style calls
    // above.
    folder->setFont(m_name->font());
    auto* drive = new SymbolLabel(QStringLiteral("internaldrive"), Theme::secondary(), this);
    drive->setFont(m_size->font());
    auto* time = new SymbolLabel(QStringLiteral("clock"), Theme::tertiary(), this);
    time->setFont(m_date->font());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Theme::kPadding, Theme::kPadding, Theme::kPadding, Theme::kPadding);
    column->setSpacing(8);
    column->addLayout(labelRow(folder, m_name));
    auto* details = new QVBoxLayout;
    details->setSpacing(4);
    details->addLayout(labelRow(drive, m_size));
    details->addLayout(labelRow(time, m_date));
    column->addLayout(details);
}

QString RecentScanCard::nameText() const { return m_name->text(); }
QString RecentScanCard::sizeText() const { return m_size->text(); }
QString RecentScanCard::dateText() const { return m_date->text(); }

void RecentScanCard::paintEvent(QPaintEvent*)
{
    // The relative date is taken afresh whenever the card is drawn.
    const QString date = relativeDateText(m_result.scanDate, QDateTime::currentDateTimeUtc());
    if (date != m_date->text())
        m_date->setText(date);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The 1-wide outline is centred on the path, hence the half pixel off each side: on a card 180
    // wide the path runs from 0.5 to 179.5 and the stroke covers 0 to 180.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    path.addRoundedRect(frame, Theme::kCardRadius, Theme::kCardRadius);
    p.fillPath(path, Theme::regularMaterial());
    if (m_pressed)
        p.fillPath(path, Theme::withAlpha(Theme::secondary(), 0.08));
    p.setPen(QPen(Theme::withAlpha(Theme::secondary(), 0.1), 1));
    p.drawPath(path);
}

void RecentScanCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    update();
}

void RecentScanCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    update();
    // Qt sends the release to the widget that took the press, even from outside it, so dragging
    // off the card before letting go cancels the click.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}
