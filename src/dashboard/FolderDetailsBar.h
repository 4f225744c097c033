#pragma once

#include "model/FolderInfo.h"

#include <QWidget>

class ElidingLabel;
class QHBoxLayout;
class LabelRow;
class QFrame;
class QLabel;
class SymbolLabel;

// The information bar under the folder treemap: a folder's symbol in its own
// colour, its name, size, file count and, for a folder with child folders,
// their number and the drill-down hint.
class FolderDetailsBar : public QWidget
{
    Q_OBJECT
public:
    explicit FolderDetailsBar(QWidget* parent = nullptr);

    void setFolder(const FolderInfo& folder);

    QString nameText() const;
    QString sizeText() const;
    QString filesText() const;
    // Empty while hidden.
    QString subfoldersText() const;
    // The drill-down hint for a folder with child folders; empty otherwise.
    QString hintText() const;
    bool isHintShown() const;
    // Whether the hint sits on a line of its own, the bar being too narrow for one line.
    bool isHintOnSecondLine() const;
    // Whether the name is cut short to leave room for the rest.
    bool isNameElided() const;
    QColor symbolColor() const;

    // As narrow as the bar gets, with the hint on the second line.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColors();
    void placeHint();

    bool m_hasChildren = false;
    FolderInfo::FolderColor m_color = FolderInfo::FolderColor::blue;
    SymbolLabel* m_symbol;
    ElidingLabel* m_name;
    QFrame* m_divider;
    LabelRow* m_size;
    LabelRow* m_files;
    LabelRow* m_subfolders;
    QLabel* m_hint;
    QHBoxLayout* m_row;
    QHBoxLayout* m_second;
};
