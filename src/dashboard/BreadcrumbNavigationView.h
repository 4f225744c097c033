#pragma once

#include "model/FolderInfo.h"

#include <QScrollArea>

#include <memory>
#include <vector>

class BreadcrumbPathItem;
class QHBoxLayout;
class QToolButton;

// The folder treemap's breadcrumb: the root entry and one entry per folder
// drilled into, in a row that scrolls sideways without scroll bars. Entries
// are reused when the path changes, never rebuilt, so an entry may change the
// path from its own click.
class BreadcrumbNavigationView : public QScrollArea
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
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    QWidget* m_row;
    QHBoxLayout* m_layout;
    QToolButton* m_root;
    QString m_rootName;
    std::vector<BreadcrumbPathItem*> m_items;
    size_t m_shown = 0;
    // Entries [m_shown, m_lingering) are leaving.
    size_t m_lingering = 0;
};
