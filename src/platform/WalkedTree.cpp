/*
 * Allocates the blocks that hold a walk's entries, manages the lifetime of the tree that owns
 * them, and rebuilds paths from them. A block is one run of raw memory, taken from the heap or
 * from an arena. The tree keeps the arenas, so moving a tree moves the blocks' memory with it, and
 * destroying or overwriting a tree ends all pointers into its arenas. Paths are not stored:
 * pathOf() climbs the parent links to the root and then writes the names in reverse.
 */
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
    // Just the header gets values here; entries and names stay uninitialised. `nameBytes` has to
    // include the NUL after each name. With a 16-byte header, 2 entries and 6 name bytes this asks
    // for 16 + 48 + 6 = 70 bytes.
    void* memory = ::operator new(sizeof(WalkBlock) + count * sizeof(WalkEntry) + nameBytes);
    auto* block = static_cast<WalkBlock*>(memory);
    block->parent = nullptr;
    block->indexInParent = 0;
    block->count = count;
    return block;
}

// Meant for blocks from the heap version of allocate(); a block from an arena is freed with its
// arena and must not come here.
void WalkBlock::release(WalkBlock* block) { ::operator delete(static_cast<void*>(block)); }

WalkBlock* WalkBlock::allocate(BlockArena& arena, std::uint32_t count, std::size_t nameBytes)
{
    void* memory = arena.allocate(sizeof(WalkBlock) + count * sizeof(WalkEntry) + nameBytes);
    auto* block = static_cast<WalkBlock*>(memory);
    block->parent = nullptr;
    block->indexInParent = 0;
    block->count = count;
    return block;
}

WalkedTree::WalkedTree(std::string rootPath, WalkBlock* root, std::vector<BlockArena> arenas, std::size_t blockCount,
                       std::uint64_t entryCount, int error)
    : m_rootPath(std::move(rootPath)),
      m_root(root),
      m_arenas(std::move(arenas)),
      m_blockCount(blockCount),
      m_entryCount(entryCount),
      m_error(error)
{
}

namespace {

// The arenas give their slabs back to the system; a trim then returns what
// the rest of the walk freed in the allocator's main heap. Small trees skip
// the trim, which costs more than they hold.
void releaseAll(std::vector<BlockArena>& arenas, std::uint64_t entryCount)
{
    // A default-constructed or moved-from tree ends here.
    if (arenas.empty())
        return;
    arenas.clear();
    arenas.shrink_to_fit();
    if (entryCount >= 4096)
        malloc_trim(0);
}

}  // namespace

WalkedTree::~WalkedTree() { releaseAll(m_arenas, m_entryCount); }

WalkedTree::WalkedTree(WalkedTree&& other) noexcept
    : m_rootPath(std::move(other.m_rootPath)),
      m_root(std::exchange(other.m_root, nullptr)),
      m_arenas(std::move(other.m_arenas)),
      m_blockCount(std::exchange(other.m_blockCount, 0)),
      m_entryCount(std::exchange(other.m_entryCount, 0)),
      m_error(std::exchange(other.m_error, 0))
{
    // Makes certain that the source keeps no arenas, so its destructor finds nothing to release.
    other.m_arenas.clear();
}

WalkedTree& WalkedTree::operator=(WalkedTree&& other) noexcept
{
    if (this != &other) {
        // Must run before the members are replaced: it frees the old arenas and judges the trim by
        // the old entry count.
        releaseAll(m_arenas, m_entryCount);
        m_rootPath = std::move(other.m_rootPath);
        m_root = std::exchange(other.m_root, nullptr);
        m_arenas = std::move(other.m_arenas);
        other.m_arenas.clear();
        m_blockCount = std::exchange(other.m_blockCount, 0);
        m_entryCount = std::exchange(other.m_entryCount, 0);
        m_error = std::exchange(other.m_error, 0);
    }
    return *this;
}

std::string WalkedTree::pathOf(const std::string& rootPath, const WalkBlock* block, std::uint32_t index)
{
    std::vector<std::string_view> parts;
    std::size_t length = rootPath.size();
    // The comma order matters: the index for the next round is read from `b` before `b` moves up
    // to its parent. For entry "b" in folder "a" under "/data", `parts` becomes "b", "a" and
    // `length` 5 + 2 + 2 = 9, the size of "/data/a/b".
    for (const WalkBlock* b = block; b; index = b->indexInParent, b = b->parent) {
        parts.push_back(b->name(index));
        length += 1 + parts.back().size();
    }
    std::string out;
    out.reserve(length);
    out = rootPath;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        // A root of "/" already ends in a slash, so its entry "a" becomes "/a" and not "//a".
        if (out.empty() || out.back() != '/')
            out += '/';
        out.append(it->data(), it->size());
    }
    return out;
}

}  // namespace platform
