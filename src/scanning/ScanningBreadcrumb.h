#pragma once

#include <QFont>
#include <QStringList>
#include <QWidget>

// The path's last components in a row, chevrons between them, on a small
// rounded box as wide as its content. Lives in a horizontal scroll area that
// gives it the area's width: where the whole row is wider than that, the
// leading components give way to one "…" item, as many as need to, and a
// last component too wide on its own is shortened in the middle, so that
// no name is cut at the area's edge.
class ScanningBreadcrumb : public QWidget
{
    Q_OBJECT
public:
    explicit ScanningBreadcrumb(QWidget* parent = nullptr);

    QStringList components() const { return m_components; }
    void setComponents(const QStringList& components);
    // The items drawn at the present width, in order.
    QStringList shownItems() const { return fitted(width()); }
    // The width of the drawn row with its box.
    int rowWidth() const { return rowWidth(shownItems()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int rowWidth(const QStringList& items) const;
    QStringList fitted(int width) const;

    QStringList m_components;
    QStringList m_shown;
    QFont m_font;
    QFont m_chevronFont;
    int m_chevronSize;
};
