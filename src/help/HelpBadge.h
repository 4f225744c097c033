#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

// A short text on a tinted rounded rectangle (radius 4), padded 8 left and
// right and 4 above and below: the key badges of the shortcut rows and the
// format labels of the export card. An empty text still draws its padding and
// background. The text is drawn as it stands ("&" shows); the tint is a named
// colour at an opacity, read when it paints.
class HelpBadge : public QWidget
{
    Q_OBJECT
public:
    HelpBadge(const QString& text, const QFont& font, const QString& colorName, qreal opacity,
              QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QString colorName() const { return m_colorName; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_text;
    QString m_colorName;
    qreal m_opacity;
};
