/*
 * Replaces QLabel's sizing and painting for a single line of plain text and leaves other content
 * to QLabel. Both size hints and paintEvent ask isSingleLine, so the height reserved and the way
 * of drawing change together.
 */
#include "ui/TextLabel.h"

#include "ui/TextLine.h"

#include <QPainter>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>

TextLabel::TextLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

TextLabel::TextLabel(QWidget* parent) : QLabel(parent) {}

bool TextLabel::isSingleLine() const
{
    if (wordWrap() || text().contains(QLatin1Char('\n')) || !pixmap().isNull())
        return false;
    switch (textFormat()) {
    case Qt::PlainText:
        return true;
    // AutoText is judged by its content: "<b>Hi</b>" counts as rich text and goes to QLabel.
    case Qt::AutoText:
        return !Qt::mightBeRichText(text());
    default:
        return false;
    }
}

TextLabel* TextLabel::styled(const QString& text, Theme::TextStyle style, Theme::Emphasis emphasis, QWidget* parent)
{
    auto* label = new TextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    Theme::style(label, style, emphasis);
    return label;
}

int TextLabel::lineBoxHeight() const
{
    const QMargins m = contentsMargins();
    // The label's margin applies on each side, hence twice: a line of 17 with contents margins of
    // 2 and a margin of 1 needs 17 + 2 + 2 + 2 = 23.
    return TextLine::height(font()) + m.top() + m.bottom() + 2 * margin();
}

QSize TextLabel::sizeHint() const
{
    QSize s = QLabel::sizeHint();
    // The line box only ever raises QLabel's height, and the width stays as QLabel gives it.
    if (isSingleLine())
        s.setHeight(std::max(s.height(), lineBoxHeight()));
    return s;
}

QSize TextLabel::minimumSizeHint() const
{
    QSize s = QLabel::minimumSizeHint();
    if (isSingleLine())
        s.setHeight(std::max(s.height(), lineBoxHeight()));
    return s;
}

void TextLabel::paintEvent(QPaintEvent* event)
{
    if (!isSingleLine()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    // QLabel::paintEvent is not called on this path, so the frame has to be drawn here.
    drawFrame(&p);
    // Takes off the same margins that lineBoxHeight adds, which leaves the text its full line
    // height.
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    p.setFont(font());
    // One line as it stands: no markup, no mnemonic.
    TextLine::draw(p, QRectF(box), QStyle::visualAlignment(layoutDirection(), alignment()), text());
}
