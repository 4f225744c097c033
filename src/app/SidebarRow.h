#pragma once

#include "state/AppView.h"

#include <QAbstractButton>

// One selectable row of the sidebar: a symbol and a text, highlighted while
// its screen is the one shown.
class SidebarRow : public QAbstractButton
{
    Q_OBJECT

public:
    SidebarRow(const QString& symbol, const QString& text, AppView value, QWidget* parent = nullptr);

    AppView value() const { return m_value; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    AppView m_value;
    bool m_selected = false;
};
