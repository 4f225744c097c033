#pragma once

#include "ui/Theme.h"

#include <QLabel>

// A label whose single line of plain text stands in the whole line box of its
// font (see TextLine), so that the accent of a capital and an underscore are
// never cut, whatever the font size. Wrapped text, text of several lines and
// rich text are drawn as QLabel draws them.
class TextLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TextLabel(const QString& text = QString(), QWidget* parent = nullptr);
    explicit TextLabel(QWidget* parent);
    // A label of fixed plain text in a text style and an emphasis of the
    // shared look, following the appearance.
    static TextLabel* styled(const QString& text, Theme::TextStyle style, Theme::Emphasis emphasis, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isSingleLine() const;
    int lineBoxHeight() const;
};
