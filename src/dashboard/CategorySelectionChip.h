#pragma once

#include "model/FileCategory.h"

#include <QAbstractButton>

// The chip in the category chart's header while a category is selected: its
// name and a clear symbol on the category's colour; pressing it clears.
class CategorySelectionChip : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CategorySelectionChip(QWidget* parent = nullptr);

    void setCategory(FileCategory category);
    FileCategory category() const { return m_category; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FileCategory m_category = FileCategory::other;
};
