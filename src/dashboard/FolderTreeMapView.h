#pragma once

#include "model/FolderInfo.h"
#include "ui/CardFrame.h"

#include <memory>

class QLabel;

// The card of the folder treemap. For now it names the tree's root and its size.
class FolderTreeMapView : public CardFrame
{
    Q_OBJECT
public:
    explicit FolderTreeMapView(std::shared_ptr<const FolderInfo> rootFolder, QWidget* parent = nullptr);

    const FolderInfo& rootFolder() const { return *m_root; }
    QString rootText() const;

private:
    std::shared_ptr<const FolderInfo> m_root;
    QLabel* m_rootLabel;
};
