#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

// The title row of a section of the scanning screen: a blue symbol, then the
// title in the subheadline style, semibold, 6 apart.
class ScanSectionHeader : public QWidget
{
    Q_OBJECT
public:
    ScanSectionHeader(const QString& title, const QString& icon, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QString icon() const { return m_icon; }

    QSize sizeHint() const override;

    // Drawing shared with the components that place a header inside their own painting.
    static QFont titleFont();
    static QSize sizeFor(const QString& title, const QFont& font);
    static void paint(QPainter& painter, const QPoint& topLeft, const QString& title, const QString& icon,
                      const QFont& font);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_icon;
    QFont m_font;
};
