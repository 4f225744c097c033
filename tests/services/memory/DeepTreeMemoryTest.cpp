// The memory of a scan and of a folder-tree build grows with the number of
// entries, not with their depth: a chain of nested folders costs about what a
// flat folder of as many entries costs. Peak heap bytes are counted exactly
// (AllocationCounter), so the comparison holds on a busy machine. The walk's
// blocks live in slabs mapped apart from the heap (BlockArena) and are not in
// the count, alike for every tree.
#include "services/FileSystemScanner.h"
#include "services/FolderTreeBuilder.h"

#include "support/AllocationCounter.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::AllocationCounter;

constexpr int kLevels = 2000;

// `levels` folders with one file each: nested one in the other (a chain) or
// side by side in `root` (flat). Made through descriptors, as the chain's
// paths outgrow PATH_MAX.
void makeTree(const std::string& root, bool chain, int levels = kLevels)
{
    ASSERT_EQ(::mkdir(root.c_str(), 0755), 0);
    int current = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(current, 0);
    // Long names, so that a cost of depth times path length stands out.
    char name[128];
    for (int i = 0; i < levels; ++i) {
        std::snprintf(name, sizeof name, "folder%05d-%s", i, std::string(88, 'x').c_str());
        ASSERT_EQ(::mkdirat(current, name, 0755), 0);
        const int next = ::openat(current, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(next, 0);
        const int file = ::openat(next, "file.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(file, 0);
        ASSERT_EQ(::write(file, "0123456789", 10), 10);
        ::close(file);
        ::close(chain ? current : next);
        if (chain)
            current = next;
    }
    ::close(current);
}

class DeepTreeMemory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        makeTree(chain(), true);
        makeTree(halfChain(), true, kLevels / 2);
        makeTree(flat(), false);
    }
    std::string chain() const { return m_dir.bytes().toStdString() + "/chain"; }
    std::string halfChain() const { return m_dir.bytes().toStdString() + "/half-chain"; }
    std::string flat() const { return m_dir.bytes().toStdString() + "/flat"; }

    // The most heap `work` held beyond what was in use when it began.
    template <typename Work>
    static std::int64_t peakOf(Work work)
    {
        const std::int64_t before = AllocationCounter::current();
        AllocationCounter::resetPeak();
        work();
        return AllocationCounter::peak() - before;
    }

private:
    testsupport::ScratchDir m_dir;
};

}  // namespace

TEST_F(DeepTreeMemory, AChainBuildsItsTreeInTheMemoryOfAFlatFolder)
{
    const auto build = [](const std::string& root) {
        return peakOf([&] {
            FolderTreeBuilder builder(QFile::decodeName(root.c_str()), QDateTime::currentDateTimeUtc(),
                                      std::make_shared<std::atomic<bool>>(false), {}, 4);
            const FolderInfo tree = builder.build();  // held until measured: the tree is part of the peak
            EXPECT_EQ(tree.fileCount, kLevels);
        });
    };
    const std::int64_t flatPeak = build(flat());
    const std::int64_t chainPeak = build(chain());
    EXPECT_GT(flatPeak, 0);
    EXPECT_LT(chainPeak, 2 * flatPeak) << "chain " << chainPeak << " bytes, flat " << flatPeak << " bytes";
}

// A scan result holds the paths of its largest files and its progress the
// path of an entry, which are longer in a chain than in a flat folder of as
// many entries; so the scan is held to growing with the depth, not against
// the flat folder: twice the levels, less than twice the memory (a cost of
// depth times path length would take about three times).
TEST_F(DeepTreeMemory, AChainTwiceAsDeepScansInAboutTwiceTheMemory)
{
    const auto scan = [](const std::string& root, int files) {
        return peakOf([&] {
            FileSystemScanner::Options options;
            options.threads = 4;
            FileSystemScanner scanner(options);
            const AnalysisResult result = scanner.scan(QFile::decodeName(root.c_str()));
            EXPECT_EQ(result.fileCount, files);
        });
    };
    const std::int64_t halfPeak = scan(halfChain(), kLevels / 2);
    const std::int64_t fullPeak = scan(chain(), kLevels);
    EXPECT_GT(halfPeak, 0);
    EXPECT_LT(fullPeak, 2 * halfPeak) << "2000 levels " << fullPeak << " bytes, 1000 levels " << halfPeak << " bytes";
}
