#pragma once

#include "model/FileCategory.h"

#include <QAbstractButton>

// One legend item of the category chart: a colour dot, the category's name and
// its share of the total, highlighted while the category is the selected one.
class CategoryLegendItem : public QAbstractButton
{
    Q_OBJECT
public:
    CategoryLegendItem(FileCategory category, const QString& shareText, QWidget* parent = nullptr);

    FileCategory category() const { return m_category; }
    QString name() const;
    QString shareText() const { return m_share; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    FileCategory m_category;
    QString m_share;
    bool m_highlighted = false;
    bool m_keyboardFocus = false;
};
