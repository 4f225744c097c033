// A walk's reading threads take nothing from the heap. A thread that calls
// malloc gets a heap arena of its own, 64 MB of address space apiece: with a
// hundred readers that is more than an address-space limit of a shared
// machine allows, and the walk would fail where its own needs fit easily.
// AllocationCounter stands in for malloc and counts each thread's blocks.
#include "platform/TreeWalker.h"

#include "support/AllocationCounter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

TEST(WalkerHeap, ReadingThreadsTakeNothingFromTheHeap)
{
    testsupport::ScratchDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = dir.bytes().toStdString();
    // Folders of several sizes, so that every buffer of a reader grows.
    for (int i = 0; i < 40; ++i) {
        const std::string folder = root + "/folder" + std::to_string(i);
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        for (int j = 0; j < i * 60; ++j) {
            const std::string name = folder + "/a-rather-long-file-name-" + std::to_string(j) + ".txt";
            const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY, 0644);
            ASSERT_GE(fd, 0);
            ::close(fd);
        }
        ASSERT_EQ(::mkdir((folder + "/inner").c_str(), 0755), 0);
    }
    std::atomic<std::int64_t> most{0};
    std::atomic<int> folders{0};
    platform::TreeWalker::Options options;
    options.threads = 16;
    options.afterFolder = [&] {
        folders.fetch_add(1);
        const std::int64_t taken = testsupport::AllocationCounter::allocationsOnThisThread();
        std::int64_t seen = most.load();
        while (taken > seen && !most.compare_exchange_weak(seen, taken)) {
        }
    };
    const platform::WalkedTree tree = platform::TreeWalker::walk(root, options);
    EXPECT_EQ(tree.error(), 0);
    EXPECT_EQ(folders.load(), 1 + 40 * 2);
    EXPECT_EQ(most.load(), 0) << "blocks a reading thread took from the heap";
}
