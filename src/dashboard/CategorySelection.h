#pragma once

#include "model/FileCategory.h"

#include <QObject>

#include <optional>

// The dashboard's selected category, shared by the cards that show and change
// it (the category bar chart and the category treemap). Signals only when the
// selection actually changes.
class CategorySelection : public QObject
{
    Q_OBJECT

public:
    explicit CategorySelection(QObject* parent = nullptr);

    const std::optional<FileCategory>& selected() const { return m_selected; }
    void setSelected(std::optional<FileCategory> category);
    void clear() { setSelected(std::nullopt); }
    // Selects `category`, or clears the selection when it is the selected one.
    void toggle(FileCategory category);

signals:
    void changed();

private:
    std::optional<FileCategory> m_selected;
};
