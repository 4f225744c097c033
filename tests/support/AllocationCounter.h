#pragma once

#include <cstdint>

// Counts the bytes of every heap block of the program: AllocationCounter.cpp
// stands in for malloc, free and their kin (for C, C++ and Qt alike), so a
// test program that links it can read how much memory a piece of work held at
// its peak, exactly and whatever else runs on the machine. Link it only into a
// program of its own: it costs every allocation two atomic operations.
namespace testsupport {

class AllocationCounter
{
public:
    // Bytes in use now (usable sizes of the blocks, as the allocator reports them).
    static std::int64_t current();
    // The most in use at any moment since the last resetPeak().
    static std::int64_t peak();
    static void resetPeak();
    // The blocks the calling thread has taken from the heap since it began.
    static std::int64_t allocationsOnThisThread();
};

}  // namespace testsupport
