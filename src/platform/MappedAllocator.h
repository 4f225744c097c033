#pragma once

#include <cstddef>
#include <new>
#include <sys/mman.h>

// A standard allocator that takes every allocation from the system as pages
// of its own (mmap) and gives it back at once (munmap). For the few large,
// long-lived buffers of a walk's threads: memory from the general allocator
// would stay behind in the heaps of threads that are gone.
namespace platform {

template <typename T>
class MappedAllocator
{
public:
    using value_type = T;

    MappedAllocator() = default;
    template <typename U>
    MappedAllocator(const MappedAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        void* memory = ::mmap(nullptr, n * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }

    void deallocate(T* p, std::size_t n) noexcept { ::munmap(p, n * sizeof(T)); }

    template <typename U>
    bool operator==(const MappedAllocator<U>&) const noexcept
    {
        return true;
    }
};

}  // namespace platform
