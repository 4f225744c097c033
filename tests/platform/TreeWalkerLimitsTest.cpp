// The walk under the limits of a shared machine: threads the system refuses,
// a small address space, few file descriptors, a process-count limit. Each
// gives the walk of an unlimited machine, entry for entry, or an error that
// says why; never an abort, a hang or a tree that silently lacks folders.
// The limits are set in forked children (setrlimit), which are killed after a
// generous bound: a hang fails like an abort.
#include "platform/TreeWalker.h"
#include "platform/WorkerThread.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using platform::TreeWalker;
using platform::WalkBlock;
using platform::WalkedTree;
using platform::WalkEntry;
using platform::WorkerThread;

namespace {

constexpr int kBoundMs = 60000;

// Every entry of a walk, one line each (path, depth, flags, size), or the
// walk's error: what a child hands back for comparison.
QByteArray describe(const WalkedTree& tree)
{
    if (tree.error() != 0)
        return "error " + QByteArray::number(tree.error());
    QByteArray out = "entries " + QByteArray::number(qulonglong(tree.entryCount())) + "\n";
    tree.forEachEntry([&](const WalkBlock& block, std::uint32_t index, std::uint32_t depth) {
        const WalkEntry& e = block.entries()[index];
        out += QByteArray::fromStdString(tree.path(&block, index)) + ' ' + QByteArray::number(depth) + ' ' +
               QByteArray::number(e.flags) + ' ' + QByteArray::number(e.isDirectory() ? 0 : qlonglong(e.size)) + '\n';
        return true;
    });
    return out;
}

// The first line of a described walk, for a failure message.
std::string headline(const QByteArray& described)
{
    const qsizetype end = described.indexOf('\n');
    return (end < 0 ? described : described.left(end)).toStdString();
}

// A tree five levels deep, four folders wide at each of the first levels, a
// few files in every folder: deep enough that a reader needs a folder
// reopened from the root, wide enough to keep many readers busy.
class TreeWalkerLimits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        root = m_dir.bytes().toStdString();
        make(root, 0);
        TreeWalker::Options options;
        options.threads = 8;
        unlimited = describe(TreeWalker::walk(root, options));
        ASSERT_TRUE(unlimited.startsWith("entries ")) << unlimited.toStdString();
    }

    void make(const std::string& folder, int level)
    {
        for (int f = 0; f < 3; ++f) {
            const std::string file = folder + "/file" + std::to_string(f) + ".txt";
            const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, "abcdefgh", size_t(f + level + 1)), ssize_t(f + level + 1));
            ::close(fd);
        }
        if (level == 5)
            return;
        for (int d = 0; d < (level < 3 ? 4 : 1); ++d) {
            const std::string sub = folder + "/d" + std::to_string(level) + std::to_string(d);
            ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
            make(sub, level + 1);
        }
    }

    testsupport::ScratchDir m_dir;
    std::string root;
    QByteArray unlimited;
};

}  // namespace

TEST_F(TreeWalkerLimits, GoesOnWithTheThreadsTheSystemGives)
{
    // Starts allowed before the system refuses: none, one reader (the
    // follower then runs after the walk, on the caller's thread), a few, all
    // eight readers and the follower.
    for (int starts : {0, 1, 2, 3, 7, 9}) {
        SCOPED_TRACE(starts);
        std::vector<std::string> followed;
        TreeWalker::Options options;
        options.threads = 8;
        options.follow = [&](const platform::WalkStream& stream) {
            stream.forEachEntry([&](const WalkBlock& block, std::uint32_t index, std::uint32_t) {
                followed.push_back(WalkedTree::pathOf(stream.rootPath(), &block, index));
                return true;
            });
        };
        WalkedTree tree;
        {
            const testsupport::ThreadStartLimit limit(starts);
            tree = TreeWalker::walk(root, options);
        }
        if (starts == 0) {
            EXPECT_EQ(tree.error(), EAGAIN);
            EXPECT_EQ(tree.root(), nullptr);
            EXPECT_TRUE(followed.empty());
            continue;
        }
        EXPECT_TRUE(describe(tree) == unlimited) << headline(describe(tree));
        std::vector<std::string> walked;
        tree.forEachEntry([&](const WalkBlock& block, std::uint32_t index, std::uint32_t) {
            walked.push_back(tree.path(&block, index));
            return true;
        });
        EXPECT_EQ(followed, walked);
    }
}

TEST_F(TreeWalkerLimits, AnAddressSpaceLimitLeavesTheWalkWhole)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer maps far more than an address-space limit lets through";
#endif
    // Room for the walk's own needs, but not for 64 threads of the default
    // stack (8 MB each) with a heap arena apiece (64 MB each).
    const testsupport::ChildRun run = testsupport::runWithin(kBoundMs, [&] {
        const QByteArray refused = testsupport::setSoftLimit(RLIMIT_AS, rlim_t(testsupport::addressSpace() + (256 << 20)));
        if (!refused.isEmpty())
            return refused;
        TreeWalker::Options options;
        options.threads = 64;
        return describe(TreeWalker::walk(root, options));
    });
    ASSERT_TRUE(run.returned()) << run.describe();
    EXPECT_TRUE(run.output == unlimited) << headline(run.output);
}

TEST_F(TreeWalkerLimits, FewDescriptorsGiveTheWholeWalkOrTooManyOpenFiles)
{
    // Descriptors free beyond those open: none (not even the root opens),
    // one (the root only), two (a folder below the root, not one reopened
    // below it), then enough for one reader and more.
    for (int spare : {0, 1, 2, 3, 4, 6, 9, 16, 40}) {
        SCOPED_TRACE(spare);
        const testsupport::ChildRun run = testsupport::runWithin(kBoundMs, [&] {
            const QByteArray refused = testsupport::setSoftLimit(RLIMIT_NOFILE, testsupport::descriptorLimitLeaving(spare));
            if (!refused.isEmpty())
                return refused;
            TreeWalker::Options options;
            options.threads = 16;
            return describe(TreeWalker::walk(root, options));
        });
        ASSERT_TRUE(run.returned()) << run.describe();
        if (spare <= 2)
            EXPECT_EQ(headline(run.output), "error " + std::to_string(EMFILE));
        else
            EXPECT_TRUE(run.output == unlimited) << headline(run.output);
    }
}

TEST_F(TreeWalkerLimits, WaitsForItsOwnDescriptorsWhenOthersTakeTheRest)
{
    // Once the walk has begun, the rest of the program takes every free
    // descriptor but `left`: the readers share what the walk still holds and
    // what comes back as folders are finished. With some left the walk is
    // whole; with none left and nothing of its own to come back, it fails.
    for (int left : {0, 2, 3}) {
        SCOPED_TRACE(left);
        const testsupport::ChildRun run = testsupport::runWithin(kBoundMs, [&] {
            const QByteArray refused = testsupport::setSoftLimit(RLIMIT_NOFILE, testsupport::descriptorLimitLeaving(48));
            if (!refused.isEmpty())
                return refused;
            std::once_flag taken;
            TreeWalker::Options options;
            options.threads = 4;
            options.afterFolder = [&] {
                std::call_once(taken, [&] {
                    std::vector<int> held;
                    for (int fd; (fd = ::open("/", O_RDONLY | O_CLOEXEC)) >= 0;)
                        held.push_back(fd);
                    for (int i = 0; i < left && !held.empty(); ++i) {
                        ::close(held.back());
                        held.pop_back();
                    }
                });
            };
            return describe(TreeWalker::walk(root, options));
        });
        ASSERT_TRUE(run.returned()) << run.describe();
        if (left == 0)
            EXPECT_TRUE(run.output == unlimited || run.output == "error " + QByteArray::number(EMFILE))
                << headline(run.output);
        else
            EXPECT_TRUE(run.output == unlimited) << headline(run.output);
    }
}

TEST_F(TreeWalkerLimits, AProcessCountLimitLeavesTheWalkWholeOrRefusesIt)
{
    // RLIMIT_NPROC counts every thread of the user, and root is exempt from
    // it: the walk runs as a user of its own, with room for `extra` threads
    // beyond the ones that user has.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run the walk as a user of its own";
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    for (int extra : {0, 1, 3}) {
        SCOPED_TRACE(extra);
        const testsupport::ChildRun run = testsupport::runWithin(
            kBoundMs,
            [&] {
                const QByteArray refused =
                    testsupport::setSoftLimit(RLIMIT_NPROC, rlim_t(testsupport::tasksOfUser(testsupport::soleUid()) + extra));
                if (!refused.isEmpty())
                    return refused;
                TreeWalker::Options options;
                options.threads = 16;
                return describe(TreeWalker::walk(root, options));
            },
            testsupport::ChildUser::sole);
        ASSERT_TRUE(run.returned()) << run.describe();
        if (extra == 0)
            EXPECT_EQ(headline(run.output), "error " + std::to_string(EAGAIN));
        else
            EXPECT_TRUE(run.output == unlimited) << headline(run.output);
    }
}

TEST_F(TreeWalkerLimits, LeavesThreadsForTheRestOfTheProgramUnderAProcessCountLimit)
{
    // With room for a few threads more than a spare of one per core, the
    // walk takes what is beyond the spare: while it runs, the rest of the
    // program can still start threads of its own.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run the walk as a user of its own";
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    const testsupport::ChildRun run = testsupport::runWithin(
        kBoundMs,
        [&] {
            const int room = int(std::thread::hardware_concurrency()) + 8;
            const QByteArray refused =
                testsupport::setSoftLimit(RLIMIT_NPROC, rlim_t(testsupport::tasksOfUser(testsupport::soleUid()) + room));
            if (!refused.isEmpty())
                return refused;
            std::atomic<int> othersRefused{0};
            std::once_flag once;
            TreeWalker::Options options;
            options.threads = 64;
            options.afterFolder = [&] {
                std::call_once(once, [&] {
                    // What the rest of the program starts meanwhile: a pool of one per core.
                    std::vector<WorkerThread> others(std::thread::hardware_concurrency());
                    for (WorkerThread& other : others)
                        othersRefused += other.start([] {}) != 0 ? 1 : 0;
                });
            };
            const QByteArray walked = describe(TreeWalker::walk(root, options));
            return "refused " + QByteArray::number(othersRefused.load()) + "\n" + walked;
        },
        testsupport::ChildUser::sole);
    ASSERT_TRUE(run.returned()) << run.describe();
    EXPECT_EQ(headline(run.output), "refused 0");
    EXPECT_TRUE(run.output.mid(run.output.indexOf('\n') + 1) == unlimited) << run.output.left(80).toStdString();
}
