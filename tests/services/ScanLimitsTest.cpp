// The scan and the folder-tree build under the limits of a shared machine:
// refused threads, a small address space, few descriptors, a process-count
// limit. Each gives the result of an unlimited machine or fails in the
// system's words ("Resource temporarily unavailable", "Too many open
// files"); never an abort, a hang, or a result short of folders. Limits are
// set in forked children, killed after a generous bound.
#include "model/Error.h"
#include "model/ResultJson.h"
#include "platform/WorkerThread.h"
#include "services/FileSystemScanner.h"
#include "services/FolderTreeBuilder.h"
#include "support/ResultComparison.h"
#include "support/TestSupport.h"
#include "FolderTreeFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kBoundMs = 60000;

const QByteArray kNoThread = "error " + QByteArray(std::strerror(EAGAIN));
const QByteArray kNoDescriptor = "error " + QByteArray(std::strerror(EMFILE));

// "ok" and the result, or "error" and its words: what a child hands back.
QByteArray scanned(const std::string& root, int threads)
{
    FileSystemScanner::Options options;
    options.threads = threads;
    FileSystemScanner scanner(options);
    try {
        return "ok\n" + ResultJson::encode(scanner.scan(QFile::decodeName(root.c_str())));
    } catch (const Error& e) {
        return "error " + e.description().toUtf8();
    }
}

QByteArray built(const std::string& root, int threads)
{
    FolderTreeBuilder builder(QFile::decodeName(root.c_str()), QDateTime::currentDateTimeUtc(),
                              std::make_shared<std::atomic<bool>>(false), {}, threads);
    try {
        return "ok\n" + foldertree::render(builder.build(), true).toUtf8();
    } catch (const Error& e) {
        return "error " + e.description().toUtf8();
    }
}

// Both outputs of one child, the scan's and the build's, apart again.
struct Outputs {
    QByteArray scan;
    QByteArray tree;
};
QByteArray joined(const QByteArray& scan, const QByteArray& tree) { return scan + '\0' + tree; }
Outputs split(const QByteArray& both)
{
    const qsizetype at = both.indexOf('\0');
    return at < 0 ? Outputs{both, {}} : Outputs{both.left(at), both.mid(at + 1)};
}

// A tree six levels deep with a package folder, and the scan and the build
// of it without limits.
class ScanLimits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        root = m_dir.bytes().toStdString();
        ASSERT_EQ(::chmod(root.c_str(), 0755), 0);  // for the user of a process-count limit
        grow(root, 0);
        foldertree::makeTree(m_dir.bytes(), {"Tool.app/Contents/bin=40", "Tool.app/Info.plist=12"});
        unlimitedScan = scanned(root, 8);
        unlimitedTree = built(root, 8);
        ASSERT_TRUE(unlimitedScan.startsWith("ok\n")) << unlimitedScan.toStdString();
        ASSERT_TRUE(unlimitedTree.startsWith("ok\n")) << unlimitedTree.toStdString();
    }

    void grow(const std::string& folder, int level)
    {
        const std::string file = folder + "/notes" + std::to_string(level) + (level % 2 ? ".txt" : ".jpg");
        const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 1000 + level), 0);
        ::close(fd);
        if (level == 6)
            return;
        for (int d = 0; d < (level < 3 ? 3 : 1); ++d) {
            const std::string sub = folder + "/level" + std::to_string(level) + "-" + std::to_string(d);
            ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
            grow(sub, level + 1);
        }
    }

    // The scan's output is the unlimited scan's result (identifiers, dates
    // and durations aside), or the error `failure`.
    void expectScan(const QByteArray& out, const QByteArray& failure = {})
    {
        if (!failure.isEmpty()) {
            EXPECT_EQ(out.toStdString(), failure.toStdString());
            return;
        }
        ASSERT_TRUE(out.startsWith("ok\n")) << out.left(200).toStdString();
        testsupport::expectSameResult(ResultJson::decodeResult(out.mid(3)),
                                      ResultJson::decodeResult(unlimitedScan.mid(3)), testsupport::Identity::ignored);
    }
    void expectTree(const QByteArray& out, const QByteArray& failure = {})
    {
        if (!failure.isEmpty())
            EXPECT_EQ(out.toStdString(), failure.toStdString());
        else
            EXPECT_EQ(out.toStdString(), unlimitedTree.toStdString());
    }

    testsupport::ScratchDir m_dir;
    std::string root;
    QByteArray unlimitedScan;
    QByteArray unlimitedTree;
};

}  // namespace

TEST_F(ScanLimits, RefusedThreadsLeaveTheResultAsItIsOrFailInTheSystemsWords)
{
    // Starts the system allows: none; one reader (the scan's follower then
    // runs after the walk); a few.
    for (int starts : {0, 1, 4}) {
        SCOPED_TRACE(starts);
        const testsupport::ThreadStartLimit limit(starts);
        expectScan(scanned(root, 8), starts == 0 ? kNoThread : QByteArray());
        platform::WorkerThread::failStartsAfter(starts);
        expectTree(built(root, 8), starts == 0 ? kNoThread : QByteArray());
    }
}

TEST_F(ScanLimits, FewDescriptorsGiveTheWholeResultOrTooManyOpenFiles)
{
    // One spare descriptor holds the root only; two reach the root's own
    // folders but none below them; three are enough for one reader.
    for (int spare : {1, 2, 3, 5, 12}) {
        SCOPED_TRACE(spare);
        const testsupport::ChildRun run = testsupport::runWithin(kBoundMs, [&] {
            QByteArray refused = testsupport::setSoftLimit(RLIMIT_NOFILE, testsupport::descriptorLimitLeaving(spare));
            if (!refused.isEmpty())
                return refused;
            const QByteArray scan = scanned(root, 16);
            refused = testsupport::setSoftLimit(RLIMIT_NOFILE, testsupport::descriptorLimitLeaving(spare));
            return joined(scan, built(root, 16));
        });
        ASSERT_TRUE(run.returned()) << run.describe();
        const Outputs out = split(run.output);
        expectScan(out.scan, spare <= 2 ? kNoDescriptor : QByteArray());
        expectTree(out.tree, spare <= 2 ? kNoDescriptor : QByteArray());
    }
}

TEST_F(ScanLimits, AnAddressSpaceLimitLeavesTheResultWhole)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer maps far more than an address-space limit lets through";
#endif
    // Room for the work, not for 64 threads of the default stack, 8 MB
    // each, with a heap arena apiece.
    const testsupport::ChildRun run = testsupport::runWithin(kBoundMs, [&] {
        const QByteArray refused = testsupport::setSoftLimit(RLIMIT_AS, rlim_t(testsupport::addressSpace() + (384 << 20)));
        if (!refused.isEmpty())
            return refused;
        return joined(scanned(root, 64), built(root, 64));
    });
    ASSERT_TRUE(run.returned()) << run.describe();
    const Outputs out = split(run.output);
    expectScan(out.scan);
    expectTree(out.tree);
}

TEST_F(ScanLimits, AProcessCountLimitLeavesTheResultWholeOrFailsInTheSystemsWords)
{
    // Root is exempt from RLIMIT_NPROC, which counts all threads of a user:
    // the work runs as a user of its own, with room for `extra` threads.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run the scan as a user of its own";
    for (int extra : {0, 1, 3}) {
        SCOPED_TRACE(extra);
        const testsupport::ChildRun run = testsupport::runWithin(
            kBoundMs,
            [&] {
                const QByteArray refused =
                    testsupport::setSoftLimit(RLIMIT_NPROC, rlim_t(testsupport::tasksOfUser(testsupport::soleUid()) + extra));
                if (!refused.isEmpty())
                    return refused;
                return joined(scanned(root, 16), built(root, 16));
            },
            testsupport::ChildUser::sole);
        ASSERT_TRUE(run.returned()) << run.describe();
        const Outputs out = split(run.output);
        expectScan(out.scan, extra == 0 ? kNoThread : QByteArray());
        expectTree(out.tree, extra == 0 ? kNoThread : QByteArray());
    }
}
