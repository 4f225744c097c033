#pragma once

#include <QFont>
#include <QStringList>
#include <QWidget>

// The path's last components in a row, chevrons between them, on a small
// rounded box as wide as its content. Lives in a horizontal scroll area.
class ScanningBreadcrumb : public QWidget
{
    Q_OBJECT
public:
    explicit ScanningBreadcrumb(QWidget* parent = nullptr);

    QStringList components() const { return m_components; }
    void setComponents(const QStringList& components);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_components;
    QStringList m_shown;
    QFont m_font;
    QFont m_chevronFont;
    int m_chevronSize;
};
