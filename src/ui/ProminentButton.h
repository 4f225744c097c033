#pragma once

#include <QPushButton>
#include <QString>

// A push button drawn bordered and prominent: a rounded fill of the accent
// colour (or another named colour) with its text in white, darker while
// pressed. It may carry a symbol before its text, drawn white too. It stays a
// push button, so a dialog's default button and the Return key keep working.
// The fill is read when painting, so it follows a switch between light and dark.
class ProminentButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ProminentButton(const QString& text, QWidget* parent = nullptr);

    // The fill's named colour ("orange"); empty gives the accent colour.
    void setTintName(const QString& name);
    QColor fillColor() const;

    // A symbol before the text, `size` square (0: as tall as the text) and
    // `gap` before the text.
    void setSymbol(const QString& name, int size = 0, int gap = 6);
    QString symbol() const { return m_symbol; }
    // Room around the content, in place of the push button's own; with it the
    // button asks for its content and this room only.
    void setPadding(int horizontal, int vertical);
    void setCornerRadius(qreal radius);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    qreal symbolSize() const;
    qreal symbolRoom() const;

    QString m_tintName;
    QString m_symbol;
    int m_symbolSize = 0;
    int m_symbolGap = 6;
    int m_padX = -1;
    int m_padY = -1;
    qreal m_radius;
};
