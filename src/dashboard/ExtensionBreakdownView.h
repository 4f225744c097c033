#pragma once

#include "model/ExtensionStats.h"
#include "ui/CardFrame.h"

#include <vector>

class ExtensionRow;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The dashboard card listing the extensions that take the most space: ten
// rows, or all of them after "Show All", and while collapsed a line that
// counts the hidden extensions and adds up their bytes.
class ExtensionBreakdownView : public CardFrame
{
    Q_OBJECT
public:
    explicit ExtensionBreakdownView(QWidget* parent = nullptr);

    // The extensions largest first (the dashboard passes at most fifteen) and
    // the result's total, the denominator of every bar.
    void setExtensions(std::vector<ExtensionStats> extensions, qint64 totalSize);

    bool showAll() const { return m_showAll; }
    void toggleShowAll();

    QPushButton* toggleButton() const { return m_toggle; }
    const std::vector<ExtensionRow*>& rows() const { return m_rows; }
    // The hidden-extension line; hidden while there is none.
    QWidget* hiddenLine() const { return m_hiddenLine; }
    QString hiddenCountText() const;
    QString hiddenBytesText() const;

private:
    void rebuild();

    std::vector<ExtensionStats> m_extensions;
    qint64 m_totalSize = 0;
    bool m_showAll = false;
    QPushButton* m_toggle;
    QWidget* m_rowArea;
    QVBoxLayout* m_rowLayout;
    std::vector<ExtensionRow*> m_rows;
    QWidget* m_hiddenLine;
    QLabel* m_hiddenCount;
    QLabel* m_hiddenBytes;
};
