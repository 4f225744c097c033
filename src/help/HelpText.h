#pragma once

#include "ui/Theme.h"

#include <QString>
#include <QWidget>

class QTextLayout;

// A plain text of the help window that wraps onto as many lines as its width
// needs and is never cut: at word boundaries where it can, inside a word that
// is wider than the whole line. It asks for its one-line width and gives up
// width down to its widest word. The text is drawn as it stands, never as
// rich text and without mnemonics, so "&" shows. Its colour is read when it
// paints, so a change of appearance shows at once.
class HelpText : public QWidget
{
    Q_OBJECT
public:
    HelpText(const QString& text, Theme::TextStyle style, int weight = Theme::kDefaultWeight,
             QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    Theme::Emphasis emphasis() const { return m_emphasis; }
    void setEmphasis(Theme::Emphasis emphasis);
    // Qt::AlignLeft (the default) or Qt::AlignHCenter.
    void setAlignment(Qt::Alignment alignment);

    // The number of lines the text takes at `width`.
    int lineCount(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Lays the text out at `width` into `layout`; returns its height.
    qreal layOut(QTextLayout& layout, qreal width) const;
    int oneLineWidth() const;
    int widestWordWidth() const;

    QString m_text;
    Theme::Emphasis m_emphasis = Theme::Emphasis::primary;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    mutable int m_cachedWidth = -1;
    mutable int m_cachedHeight = 0;
    mutable int m_oneLineWidth = -1;
    mutable int m_widestWord = -1;
};
