#pragma once

#include "platform/BlockArena.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The result of a TreeWalker walk: every visible entry below a root folder,
// stored compactly. Each folder that was entered became one WalkBlock (its
// entries sorted bytewise by name, names in the block's own arena); a folder
// entry points at its block. Walking the blocks depth first (`forEachEntry`)
// gives the order of a sequential recursive walk: a folder, then everything
// inside it, then its next sibling, whatever the number of threads that read
// the folders. Nothing holds a path: `path()` builds one when asked.
namespace platform {

struct WalkBlock;

// One entry: 24 bytes, no heap object of its own.
struct WalkEntry {
    enum Flag : std::uint8_t {
        kindMask = 0x07,       // EntryKind (DirectoryListing.h)
        hasAttributes = 0x08,  // statx succeeded; else only the kind is known (or unknown)
        package = 0x10,        // a folder of the package table: reported, not entered
        virtualMount = 0x20,   // a mount of a kernel virtual file system: reported, not entered
        mountPoint = 0x40,     // a folder on another device than its parent
        notEntered = 0x80,     // a folder that could not be opened or read
    };
    static constexpr std::int64_t kNoDate = std::numeric_limits<std::int64_t>::min();

    union {
        std::int64_t size;  // files and everything not a folder: st_size
        WalkBlock* child;   // folders: their block, or null when not entered
    };
    // Modification time in milliseconds since 1970 (UTC), or kNoDate when the
    // entry has none or it lies outside the years 0001 to 9999.
    std::int64_t mtimeMs;
    std::uint32_t nameOffset;
    // Bytes of the name: Linux folders hold up to 255, but a file system that
    // stores names as UTF-16 (NTFS, exFAT) hands out longer UTF-8 names.
    std::uint16_t nameLength;
    std::uint8_t flags;
    // While a walk runs: 0 for a folder whose own reading has not finished
    // yet (its flags, attributes and block may still change), else 1. Read
    // and written only through std::atomic_ref (see WalkStream).
    std::uint8_t resolved;

    std::uint8_t kind() const { return flags & kindMask; }  // compare with EntryKind values
    bool isDirectory() const;
    bool isSymlink() const;
    bool has(Flag f) const { return (flags & f) != 0; }
};

static_assert(sizeof(WalkEntry) == 24, "a walked entry stays small");

// The entries of one entered folder, allocated in one piece:
// header, then `count` WalkEntry, then the NUL-terminated names.
struct WalkBlock {
    WalkBlock* parent;           // null for the root's block
    std::uint32_t indexInParent;  // this folder's entry in `parent`
    std::uint32_t count;

    WalkEntry* entries() { return reinterpret_cast<WalkEntry*>(this + 1); }
    const WalkEntry* entries() const { return reinterpret_cast<const WalkEntry*>(this + 1); }
    const char* names() const { return reinterpret_cast<const char*>(entries() + count); }
    std::string_view name(std::uint32_t i) const
    {
        return std::string_view(names() + entries()[i].nameOffset, entries()[i].nameLength);
    }
    const char* cName(std::uint32_t i) const { return names() + entries()[i].nameOffset; }

    static WalkBlock* allocate(std::uint32_t count, std::size_t nameBytes);
    static void release(WalkBlock* block);
    // The same in a walk's arena, which frees all its blocks at once.
    static WalkBlock* allocate(BlockArena& arena, std::uint32_t count, std::size_t nameBytes);
};

class WalkedTree
{
public:
    WalkedTree() = default;
    // The tree owns the arenas that hold its blocks.
    WalkedTree(std::string rootPath, WalkBlock* root, std::vector<BlockArena> arenas, std::size_t blockCount,
               std::uint64_t entryCount, int error = 0);
    ~WalkedTree();
    WalkedTree(WalkedTree&& other) noexcept;
    WalkedTree& operator=(WalkedTree&& other) noexcept;
    WalkedTree(const WalkedTree&) = delete;
    WalkedTree& operator=(const WalkedTree&) = delete;

    // The root folder's path as given, without trailing "/" (except "/" itself).
    const std::string& rootPath() const { return m_rootPath; }
    // The root's block; null when the root could not be read.
    const WalkBlock* root() const { return m_root; }
    std::uint64_t entryCount() const { return m_entryCount; }
    std::size_t blockCount() const { return m_blockCount; }
    // 0, or the errno that stopped the walk before it had read every folder
    // it could reach: EAGAIN when not one reading thread could be started,
    // EMFILE or ENFILE when it ran out of file descriptors and none of its
    // own could come back, ENOMEM when memory ran out. Such a tree is
    // partial: it must not pass for the folder's contents.
    int error() const { return m_error; }

    // The full path (bytes) of entry `index` of `block`: the root path, then
    // the names down to it, joined by "/".
    std::string path(const WalkBlock* block, std::uint32_t index) const { return pathOf(m_rootPath, block, index); }
    static std::string pathOf(const std::string& rootPath, const WalkBlock* block, std::uint32_t index);

    // Calls `visit(const WalkBlock&, uint32_t index, uint32_t depth)` for
    // every entry, depth first in name order; depth 1 = directly in the root.
    // `visit` returns false to stop. No recursion: any depth works.
    template <typename Visit>
    void forEachEntry(Visit&& visit) const;

private:
    std::string m_rootPath;
    WalkBlock* m_root = nullptr;
    std::vector<BlockArena> m_arenas;
    std::size_t m_blockCount = 0;
    std::uint64_t m_entryCount = 0;
    int m_error = 0;
};

namespace detail {

// Depth first over the blocks from `root`, in name order; `ready(entry)` is
// called before each entry is visited (a streaming walk waits there).
template <typename Ready, typename Visit>
void visitDepthFirst(const WalkBlock* root, Ready&& ready, Visit&& visit)
{
    if (!root)
        return;
    std::vector<std::pair<const WalkBlock*, std::uint32_t>> stack;
    stack.emplace_back(root, 0);
    while (!stack.empty()) {
        auto& [block, next] = stack.back();
        if (next >= block->count) {
            stack.pop_back();
            continue;
        }
        const std::uint32_t index = next++;
        const WalkBlock* current = block;
        const WalkEntry& entry = current->entries()[index];
        ready(entry);
        if (!visit(*current, index, std::uint32_t(stack.size())))
            return;
        if (entry.isDirectory() && entry.child)
            stack.emplace_back(entry.child, 0);
    }
}

}  // namespace detail

template <typename Visit>
void WalkedTree::forEachEntry(Visit&& visit) const
{
    detail::visitDepthFirst(m_root, [](const WalkEntry&) {}, visit);
}

}  // namespace platform
