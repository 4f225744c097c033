#pragma once

#include "DarkAppearance.h"

#include "ui/Theme.h"

#include <QBoxLayout>
#include <QPalette>
#include <QWidget>

#include <optional>

// A backdrop in the window colour, padded 24, holding the cards of a picture
// in a column (or a row, 24 apart); in the dark appearance while it lives
// when asked. The cards go first, while the palette they were made for still
// stands.
class CardBackdrop : public QWidget
{
public:
    explicit CardBackdrop(bool dark, Qt::Orientation orientation = Qt::Vertical)
    {
        if (dark)
            m_dark.emplace();
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Theme::windowBackground());
        setPalette(pal);
        auto* layout = new QBoxLayout(orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight,
                                      this);
        layout->setContentsMargins(24, 24, 24, 24);
        if (orientation == Qt::Horizontal)
            layout->setSpacing(24);
    }
    ~CardBackdrop() override { dropCards(); }
    CardBackdrop(const CardBackdrop&) = delete;
    CardBackdrop& operator=(const CardBackdrop&) = delete;

    // Adds `w` to the column, with the rest of the height below it unless
    // `stretch` is false.
    template <typename W>
    W* hold(W* w, bool stretch = true)
    {
        auto* box = static_cast<QBoxLayout*>(layout());
        box->addWidget(w);
        if (stretch)
            box->addStretch(1);
        return w;
    }

    // Deletes the cards now: for a backdrop whose own members the cards use.
    void dropCards() { qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly)); }

private:
    std::optional<DarkAppearance> m_dark;
};
