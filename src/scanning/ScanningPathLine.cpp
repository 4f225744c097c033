/*
 * Holds the path in two forms: the raw one goes to the clipboard, the display-safe one to the
 * tooltip and the painted line. Eliding happens at paint time from the current width, so a resize
 * needs no stored text to be refreshed. Selection is a single flag for the whole line, set by a
 * click or Select All and dropped when focus leaves.
 */
#include "scanning/ScanningPathLine.h"

#include "ui/DisplaySafe.h"
#include "ui/StandardKeys.h"
#include "ui/TextLine.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

ScanningPathLine::ScanningPathLine(QWidget* parent)
    : QWidget(parent), m_font(Theme::font(Theme::TextStyle::caption2, Theme::kDefaultWeight, Theme::Design::monospaced))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::IBeamCursor);
}

void ScanningPathLine::setPath(const QString& path)
{
    if (path == m_path)
        return;
    m_path = path;
    m_safe = displaySafe(path);
    setToolTip(m_safe);
    update();
}

QString ScanningPathLine::displayedText() const
{
    return QFontMetrics(m_font).elidedText(m_safe, Qt::ElideMiddle, width());
}

// Copies the raw path even when the line is shortened, and leaves the clipboard untouched when
// there is none.
void ScanningPathLine::copy() const
{
    if (!m_path.isEmpty())
        QApplication::clipboard()->setText(m_path);
}

QSize ScanningPathLine::sizeHint() const { return {200, TextLine::height(m_font)}; }

// A zero minimum width lets a layout squeeze the line below its text, which is then elided instead
// of widening the window.
QSize ScanningPathLine::minimumSizeHint() const { return {0, sizeHint().height()}; }

void ScanningPathLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics fm(m_font);
    const QString shown = displayedText();
    if (m_selected) {
        // The highlight covers just the drawn text, and stops at the widget's edge.
        p.fillRect(QRect(0, 0, std::min(width(), fm.horizontalAdvance(shown) + 1), height()),
                   palette().color(QPalette::Highlight));
        p.setPen(palette().color(QPalette::HighlightedText));
    } else {
        p.setPen(Theme::tertiary());
    }
    p.setFont(m_font);
    TextLine::draw(p, QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void ScanningPathLine::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // An empty line cannot be selected. The click also brings keyboard focus through the focus
    // policy, which is what lets keyPressEvent receive the copy shortcut.
    m_selected = !m_path.isEmpty();
    update();
}

void ScanningPathLine::keyPressEvent(QKeyEvent* event)
{
    if (StandardKeys::matches(event, QKeySequence::Copy)) {
        copy();
        return;
    }
    if (StandardKeys::matches(event, QKeySequence::SelectAll)) {
        m_selected = !m_path.isEmpty();
        update();
        return;
    }
    // Other keys go to the base class, which leaves them for the parent widget.
    QWidget::keyPressEvent(event);
}

void ScanningPathLine::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_selected = false;
    update();
}

void ScanningPathLine::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copyAction = menu.addAction(QStringLiteral("Copy"));
    copyAction->setEnabled(!m_path.isEmpty());
    // exec blocks until the menu closes and returns null when it is dismissed, which never equals
    // copyAction. Copying does not depend on the selection flag.
    if (menu.exec(event->globalPos()) == copyAction)
        copy();
}
