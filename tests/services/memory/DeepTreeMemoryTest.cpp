// The memory of a scan and of a folder-tree build grows with the number of
// entries, not with their depth: a chain of nested folders costs about what a
// flat folder of as many entries costs. Peak heap bytes are counted exactly
// (AllocationCounter), so the comparison holds on a busy machine.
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
void makeTree(const std::string& root, bool chain)
{
    ASSERT_EQ(::mkdir(root.c_str(), 0755), 0);
    int current = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(current, 0);
    // Long names, so that a cost of depth times path length stands out.
    char name[128];
    for (int i = 0; i < kLevels; ++i) {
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
        makeTree(flat(), false);
    }
    std::string chain() const { return m_dir.bytes().toStdString() + "/chain"; }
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

TEST_F(DeepTreeMemory, AChainScansInTheMemoryOfAFlatFolder)
{
    const auto scan = [](const std::string& root) {
        return peakOf([&] {
            FileSystemScanner::Options options;
            options.threads = 4;
            FileSystemScanner scanner(options);
            const AnalysisResult result = scanner.scan(QFile::decodeName(root.c_str()));
            EXPECT_EQ(result.fileCount, kLevels);
        });
    };
    const std::int64_t flatPeak = scan(flat());
    const std::int64_t chainPeak = scan(chain());
    EXPECT_GT(flatPeak, 0);
    EXPECT_LT(chainPeak, 2 * flatPeak) << "chain " << chainPeak << " bytes, flat " << flatPeak << " bytes";
}
