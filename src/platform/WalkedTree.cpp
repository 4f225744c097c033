#include "platform/WalkedTree.h"

#include "platform/DirectoryListing.h"

#include <algorithm>
#include <malloc.h>
#include <new>

namespace platform {

bool WalkEntry::isDirectory() const { return kind() == std::uint8_t(EntryKind::directory); }
bool WalkEntry::isSymlink() const { return kind() == std::uint8_t(EntryKind::symlink); }

WalkBlock* WalkBlock::allocate(std::uint32_t count, std::size_t nameBytes)
{
    void* memory = ::operator new(sizeof(WalkBlock) + count * sizeof(WalkEntry) + nameBytes);
    auto* block = static_cast<WalkBlock*>(memory);
    block->parent = nullptr;
    block->indexInParent = 0;
    block->count = count;
    return block;
}

void WalkBlock::release(WalkBlock* block) { ::operator delete(static_cast<void*>(block)); }

WalkedTree::WalkedTree(std::string rootPath, WalkBlock* root, std::vector<WalkBlock*> blocks,
                       std::uint64_t entryCount)
    : m_rootPath(std::move(rootPath)), m_root(root), m_blocks(std::move(blocks)), m_entryCount(entryCount)
{
}

namespace {

// Frees the blocks and hands the memory back to the system: the walk's
// threads allocated them in arenas of their own, which the allocator would
// otherwise keep for threads that are gone.
// Small trees skip the trim, which costs more than they hold.
void releaseAll(std::vector<WalkBlock*>& blocks, std::uint64_t entryCount)
{
    if (blocks.empty())
        return;
    for (WalkBlock* block : blocks)
        WalkBlock::release(block);
    const bool large = entryCount >= 4096 || blocks.size() >= 1024;
    blocks.clear();
    blocks.shrink_to_fit();
    if (large)
        malloc_trim(0);
}

}  // namespace

WalkedTree::~WalkedTree() { releaseAll(m_blocks, m_entryCount); }

WalkedTree::WalkedTree(WalkedTree&& other) noexcept
    : m_rootPath(std::move(other.m_rootPath)),
      m_root(std::exchange(other.m_root, nullptr)),
      m_blocks(std::move(other.m_blocks)),
      m_entryCount(std::exchange(other.m_entryCount, 0))
{
    other.m_blocks.clear();
}

WalkedTree& WalkedTree::operator=(WalkedTree&& other) noexcept
{
    if (this != &other) {
        releaseAll(m_blocks, m_entryCount);
        m_rootPath = std::move(other.m_rootPath);
        m_root = std::exchange(other.m_root, nullptr);
        m_blocks = std::move(other.m_blocks);
        other.m_blocks.clear();
        m_entryCount = std::exchange(other.m_entryCount, 0);
    }
    return *this;
}

std::string WalkedTree::pathOf(const std::string& rootPath, const WalkBlock* block, std::uint32_t index)
{
    std::vector<std::string_view> parts;
    std::size_t length = rootPath.size();
    for (const WalkBlock* b = block; b; index = b->indexInParent, b = b->parent) {
        parts.push_back(b->name(index));
        length += 1 + parts.back().size();
    }
    std::string out;
    out.reserve(length);
    out = rootPath;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (out.empty() || out.back() != '/')
            out += '/';
        out.append(it->data(), it->size());
    }
    return out;
}

}  // namespace platform
