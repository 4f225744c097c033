#pragma once

#include <QAbstractButton>
#include <QString>

// The history screen's buttons: a symbol before a text, drawn bordered (the
// material with an outline) or plain (no frame, the symbol alone). The
// prominent one is a ProminentButton. A destructive button writes its text
// and symbol in red. Colours are read when painting.
class HistoryActionButton : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Style { bordered, plain };

    HistoryActionButton(const QString& symbol, const QString& text, Style style, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    Style buttonStyle() const { return m_style; }
    void setDestructive(bool destructive);
    bool isDestructive() const { return m_destructive; }
    // The colour of a plain button's symbol; invalid means the secondary colour.
    void setSymbolColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_symbol;
    Style m_style;
    bool m_destructive = false;
    bool m_hovered = false;
    QColor m_symbolColor;
};
