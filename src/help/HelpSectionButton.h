#pragma once

#include <QAbstractButton>
#include <QString>

class HelpSymbol;
class HelpText;
class QVariantAnimation;

// A row of the help window's section list: the section's symbol in its colour
// (in a frame 20 wide) and its title, padded 16 left and right and 10 above
// and below, inset 8 from the list's edges; that inset takes no clicks. The
// selected row lies on the accent colour at 0.15, faded in and out in 0.2 s;
// otherwise a row looks the same selected or not and does not react to
// hovering. The title is drawn as it stands ("&" shows, no mnemonic).
class HelpSectionButton : public QAbstractButton
{
    Q_OBJECT
public:
    HelpSectionButton(const QString& icon, const QString& colorName, const QString& title,
                      QWidget* parent = nullptr);

    QString title() const { return m_titleText; }
    HelpSymbol* symbol() const { return m_symbol; }
    HelpText* titleLabel() const { return m_title; }

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // How much of the highlight shows, 0 to 1 (between while it fades).
    qreal highlight() const { return m_highlight; }
    // The clickable, highlighted rectangle.
    QRect highlightRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QString m_titleText;
    HelpSymbol* m_symbol;
    HelpText* m_title;
    QVariantAnimation* m_fade;
    bool m_selected = false;
    qreal m_highlight = 0;
};
