#pragma once

#include "model/FolderInfo.h"
#include "ui/SidewaysScrollArea.h"

#include <memory>
#include <vector>

class BreadcrumbPathItem;
class QHBoxLayout;
class QToolButton;

// The folder treemap's breadcrumb: the root entry and one entry per folder
// drilled into, in a row that scrolls sideways without scroll bars (a wheel
// or a swipe over it scrolls it, see SidewaysScrollArea). Entries are reused
// when the path changes, never rebuilt, so an entry may change the path from
// its own click.
//
// The last entry, the folder on show, stays whole in view: after every change
// of the path, of the breadcrumb's width or its entries' widths (a font), and
// of the appearance, the row scrolls to its end. Entries that are still
// fading out after a step back lie past that end, out of view.
class BreadcrumbNavigationView : public SidewaysScrollArea
{
    Q_OBJECT
public:
    explicit BreadcrumbNavigationView(QWidget* parent = nullptr);

    // With `keepLeaving`, the entries past the new path stay on show, disabled,
    // until dropLeaving(): a transition fades them out.
    void setPath(const QString& rootName, const std::vector<std::shared_ptr<const FolderInfo>>& path,
                 bool keepLeaving = false);
    // The entries past the path still on show.
    std::vector<BreadcrumbPathItem*> leavingItems() const;
    void dropLeaving();

    QToolButton* rootButton() const { return m_root; }
    // The entries shown, one per folder of the path.
    std::vector<BreadcrumbPathItem*> items() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void rootSelected();
    void indexSelected(qint64 index);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColors();
    void applyFonts();
    // Scrolls the row so that its last entry shows whole.
    void showLastEntry();

    QWidget* m_row;
    QHBoxLayout* m_layout;
    QToolButton* m_root;
    QString m_rootName;
    std::vector<BreadcrumbPathItem*> m_items;
    size_t m_shown = 0;
    // Entries [m_shown, m_lingering) are leaving.
    size_t m_lingering = 0;
};
