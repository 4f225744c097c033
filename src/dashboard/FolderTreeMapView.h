#pragma once

#include "model/FolderInfo.h"
#include "ui/CardFrame.h"

#include <memory>
#include <vector>

class BreadcrumbNavigationView;
class FolderDetailsBar;
class NestedTreemapView;
class QToolButton;
class QVariantAnimation;

// The card of the folder treemap: a header with Back and Root, the breadcrumb
// of the folders drilled into, the nested treemap of the folder on show and a
// details bar for the folder under the pointer (after a navigation, for the
// folder shown until the pointer moves on).
//
// The navigation path holds shared pointers into the tree it was given, which
// never changes; nothing of the tree is copied.
class FolderTreeMapView : public CardFrame
{
    Q_OBJECT
public:
    using FolderPtr = std::shared_ptr<const FolderInfo>;

    explicit FolderTreeMapView(std::shared_ptr<const FolderInfo> rootFolder, QWidget* parent = nullptr);

    const FolderInfo& rootFolder() const { return *m_root; }
    const std::vector<FolderPtr>& navigationPath() const { return m_path; }
    // The last folder of the path, or the root on an empty path.
    const FolderPtr& currentFolder() const;
    const FolderPtr& hoveredFolder() const;

    // Appends `folder` to the path; `from` is its tile, which the treemap grows out of.
    void navigateInto(FolderPtr folder, const QRectF& from = QRectF());
    void navigateBack();
    void navigateToRoot();
    // Keeps the first index + 1 folders of the path.
    void navigateToPathIndex(qint64 index);

    QToolButton* backButton() const { return m_back; }
    QToolButton* rootButton() const { return m_rootButton; }
    BreadcrumbNavigationView* breadcrumb() const { return m_breadcrumb; }
    NestedTreemapView* treemap() const { return m_treemap; }
    FolderDetailsBar* detailsBar() const { return m_details; }
    // Whether Back, Root and the breadcrumb are still changing after a navigation.
    bool isNavigationAnimating() const;
    // The opacity `w` (Back, Root, the breadcrumb or one of its entries) is drawn at.
    static double opacityOf(const QWidget* w);

    // What the four parts need one above the other, and 400 by 400 at least.
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Direction { into, out };
    void pathChanged(Direction direction, const QRectF& from);
    void refreshDetails();
    void applyColors();
    // Fades `w` in (or out, hiding it at the end) within the navigation's animation.
    void fade(QWidget* w, bool in);
    void animationStep(double t);
    void animationEnded();

    struct Fade {
        QWidget* widget;
        bool in;
    };

    FolderPtr m_root;
    std::vector<FolderPtr> m_path;
    QToolButton* m_back;
    QToolButton* m_rootButton;
    BreadcrumbNavigationView* m_breadcrumb;
    NestedTreemapView* m_treemap;
    FolderDetailsBar* m_details;
    QVariantAnimation* m_navigation;
    std::vector<Fade> m_fades;
    // The breadcrumb grows from or shrinks to nothing when it comes or goes.
    int m_breadcrumbGrowth = 0;
    // False from a navigation until the pointer moves over the treemap or the hovered folder changes.
    bool m_detailsFollowHover = true;
};
