#pragma once

#include "platform/MappedAllocator.h"

#include <cstddef>
#include <vector>

// Memory for the blocks of one walk, taken from the system in slabs of its
// own (mmap) and given back whole (munmap) when the arena goes: what a
// walk's threads read never stays behind in the allocator's per-thread
// heaps, which would keep it for threads that are gone. One arena serves one
// thread at a time; allocations are never freed one by one.
namespace platform {

class BlockArena
{
public:
    BlockArena() = default;
    ~BlockArena();
    BlockArena(BlockArena&& other) noexcept;
    BlockArena& operator=(BlockArena&& other) noexcept;
    BlockArena(const BlockArena&) = delete;
    BlockArena& operator=(const BlockArena&) = delete;

    // `bytes` of memory aligned to 16; throws std::bad_alloc when the system has none.
    void* allocate(std::size_t bytes);

private:
    struct Slab {
        char* base;
        std::size_t size;
        std::size_t used;
    };
    void releaseAll();

    // The last one is filled next. On pages of its own, as the slabs are:
    // a walk's threads never take from the general allocator.
    std::vector<Slab, MappedAllocator<Slab>> m_slabs;
};

}  // namespace platform
