/*
 * Replaces the C allocation functions with wrappers over glibc's __libc_ entry points, keeping a
 * live byte total, its peak and a per-thread count. A new block passes through added() and a freed
 * one through removed(). Both measure it with malloc_usable_size, so the amounts cancel out.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <malloc.h>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<std::int64_t> g_current{0};
std::atomic<std::int64_t> g_peak{0};
// Initialised to zero without a constructor: safe to touch from malloc itself.
thread_local std::int64_t t_allocations = 0;

void* added(void* block)
{
    if (block) {
        ++t_allocations;
        const auto size = std::int64_t(malloc_usable_size(block));
        const std::int64_t now = g_current.fetch_add(size, std::memory_order_relaxed) + size;
        std::int64_t peak = g_peak.load(std::memory_order_relaxed);
        // A failed exchange reloads peak, so the loop ends once this value is stored or another
        // thread has recorded one at least as high.
        while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
        }
    }
    return block;
}

void removed(void* block)
{
    if (block)
        g_current.fetch_sub(std::int64_t(malloc_usable_size(block)), std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void* malloc(size_t size) { return added(__libc_malloc(size)); }
void* calloc(size_t count, size_t size) { return added(__libc_calloc(count, size)); }
void free(void* block)
{
    // Must come first: the size cannot be read once the block is freed.
    removed(block);
    __libc_free(block);
}
void* realloc(void* block, size_t size)
{
    if (!block)
        return malloc(size);
    const auto before = std::int64_t(malloc_usable_size(block));
    void* moved = __libc_realloc(block, size);
    // Null for a nonzero size means failure: the old block lives on and stays counted. For size 0
    // glibc has freed it, so its bytes go.
    if (moved || size == 0) {
        g_current.fetch_sub(before, std::memory_order_relaxed);
        added(moved);
    }
    return moved;
}
void* memalign(size_t alignment, size_t size) { return added(__libc_memalign(alignment, size)); }
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, size_t alignment, size_t size)
{
    // A power of two shares no bit with its predecessor: 24 & 23 is 16, so 24 is refused.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* block = memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *out = block;
    return 0;
}
void* valloc(size_t size) { return memalign(4096, size); }
// Rounds up to whole pages of 4096: 5000 becomes 8192.
void* pvalloc(size_t size) { return memalign(4096, (size + 4095) & ~size_t(4095)); }

}  // extern "C"

namespace testsupport {

std::int64_t AllocationCounter::current() { return g_current.load(std::memory_order_relaxed); }
std::int64_t AllocationCounter::peak() { return g_peak.load(std::memory_order_relaxed); }
std::int64_t AllocationCounter::allocationsOnThisThread() { return t_allocations; }
void AllocationCounter::resetPeak() { g_peak.store(g_current.load(std::memory_order_relaxed), std::memory_order_relaxed); }

}  // namespace testsupport
