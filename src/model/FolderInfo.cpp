// The special members of FolderInfo, without recursion over the tree's depth.
#include "model/FolderInfo.h"

#include <utility>

FolderInfo::FolderInfo(const FolderInfo& other, FieldsOnly)
    : id(other.id),
      path(other.path),
      name(other.name),
      totalSize(other.totalSize),
      fileCount(other.fileCount),
      depth(other.depth),
      color(other.color)
{
}

FolderInfo::FolderInfo(const FolderInfo& other) : FolderInfo(other, FieldsOnly{})
{
    // Each pair: a copied node whose children are still to be copied, and its original.
    std::vector<std::pair<FolderInfo*, const FolderInfo*>> pending;
    if (!other.childFolders.empty())
        pending.emplace_back(this, &other);
    while (!pending.empty()) {
        const auto [copy, original] = pending.back();
        pending.pop_back();
        copy->childFolders.reserve(original->childFolders.size());
        for (const FolderInfo& child : original->childFolders)
            copy->childFolders.push_back(FolderInfo(child, FieldsOnly{}));
        // The children are all in place, so the addresses taken here stay valid.
        for (size_t i = 0; i < original->childFolders.size(); ++i) {
            if (!original->childFolders[i].childFolders.empty())
                pending.emplace_back(&copy->childFolders[i], &original->childFolders[i]);
        }
    }
}

FolderInfo& FolderInfo::operator=(const FolderInfo& other)
{
    if (this != &other)
        *this = FolderInfo(other);
    return *this;
}

FolderInfo::~FolderInfo()
{
    // Children are taken out level by level, so that each node destroyed has
    // no children left and nothing recurses.
    if (childFolders.empty())
        return;
    std::vector<std::vector<FolderInfo>> pending;
    pending.push_back(std::move(childFolders));
    while (!pending.empty()) {
        std::vector<FolderInfo> level = std::move(pending.back());
        pending.pop_back();
        for (FolderInfo& child : level) {
            if (!child.childFolders.empty())
                pending.push_back(std::move(child.childFolders));
        }
    }
}
