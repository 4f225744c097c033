/*
 * Hands out memory by advancing an offset in the last slab, and maps a new slab when too little is
 * left there. Requests from 64 KiB up get their own mapping, placed before the last slab if there
 * is one. Pointers hold until the arena is destroyed or assigned to; a move passes them on to the
 * new owner.
 */
#include "platform/BlockArena.h"

#include <new>
#include <sys/mman.h>
#include <utility>

namespace platform {

namespace {

constexpr std::size_t kSlabSize = 256 * 1024;
constexpr std::size_t kOwnSlabFrom = kSlabSize / 4;  // larger requests get a mapping of their own
constexpr std::size_t kPage = 4096;

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

BlockArena::~BlockArena() { releaseAll(); }

// The source must end up empty, or both destructors would unmap the same slabs.
BlockArena::BlockArena(BlockArena&& other) noexcept : m_slabs(std::move(other.m_slabs)) { other.m_slabs.clear(); }

BlockArena& BlockArena::operator=(BlockArena&& other) noexcept
{
    if (this != &other) {
        releaseAll();
        m_slabs = std::move(other.m_slabs);
        other.m_slabs.clear();
    }
    return *this;
}

void BlockArena::releaseAll()
{
    for (const Slab& slab : m_slabs)
        ::munmap(slab.base, slab.size);
    m_slabs.clear();
}

void* BlockArena::allocate(std::size_t bytes)
{
    // Keeps every offset a multiple of 16, and so every block aligned; 0 bytes take 16.
    bytes = roundUp(bytes == 0 ? 1 : bytes, 16);
    const bool own = bytes >= kOwnSlabFrom;
    if (!own && !m_slabs.empty()) {
        Slab& last = m_slabs.back();
        if (last.size - last.used >= bytes) {
            void* out = last.base + last.used;
            last.used += bytes;
            return out;
        }
    }
    if (m_slabs.empty())
        m_slabs.reserve(kPage / sizeof(Slab));  // one page of slabs: grown seldom, as it is mapped
    // For example, 70000 bytes map 18 pages, 73728 bytes.
    const std::size_t size = own ? roundUp(bytes, kPage) : kSlabSize;
    void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    const Slab slab{static_cast<char*>(memory), size, bytes};
    if (own && !m_slabs.empty()) {
        // Keep the partly filled slab last, where the next small request goes.
        m_slabs.insert(m_slabs.end() - 1, slab);
    } else {
        m_slabs.push_back(slab);
    }
    return memory;
}

}  // namespace platform
