/*
 * Runs directory handles and listings against real entries in a temporary folder. A test makes
 * files with plain system calls, opens the folder as a handle and passes its descriptor to a
 * listing, which reads names, kinds and, where it can, attributes. Results are then looked up by
 * index, so expectations depend on the sorted order unless they go through a map. Handles are also
 * opened child by child, which is how links, non-folders, very deep chains and missing permissions
 * are tried.
 */
#include "platform/DirectoryHandle.h"
#include "platform/DirectoryListing.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

using platform::DirectoryHandle;
using platform::DirectoryListing;
using platform::EntryKind;

namespace {

std::string bytes(const QString& s) { return QFile::encodeName(s).toStdString(); }

// A failed ASSERT leaves only this helper; the calling test goes on, with the failure recorded.
void touch(const std::string& path, const std::string& content = "")
{
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, content.data(), content.size()), ssize_t(content.size()));
    ::close(fd);
}

std::vector<std::string> names(const DirectoryListing& listing)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < listing.size(); ++i)
        out.emplace_back(listing.name(i));
    return out;
}

class DirectoryListingTest : public ::testing::Test
{
protected:
    // Raw names that are not UTF-8 are beyond QTemporaryDir's own removal.
    void TearDown() override { testsupport::removeTree(tmp.path()); }

    QTemporaryDir tmp;
    std::string root() const { return bytes(tmp.path()); }
};

}  // namespace

TEST_F(DirectoryListingTest, SortsRawNamesBytewiseAndSkipsHiddenOnRequest)
{
    // Names are raw bytes: a newline, a quote and a comma are legal in them, and "\xff\xfe" is not
    // valid UTF-8, so a detour through QString could lose it.
    const std::vector<std::string> made = {"b", "B", "a b", "a,\"q\"", "line\nfeed", "\xff\xfe raw", "\xc3\xa9t\xc3\xa9",
                                           ".hidden", "a", "ab", "a.PDF"};
    for (const std::string& n : made)
        touch(root() + "/" + n);
    DirectoryHandle dir = DirectoryHandle::openPath(root().c_str());
    ASSERT_TRUE(dir.isOpen());
    DirectoryListing listing;
    ASSERT_EQ(listing.read(dir.fd()), 0);
    // Bytes compare as unsigned: 'B' (0x42) comes before 'a' (0x61), and 0xc3 and 0xff come last.
    // With signed chars those two would lead. A prefix precedes its longer names, and ".hidden" is
    // absent because the default options skip it.
    const std::vector<std::string> expected = {"B", "a", "a b", "a,\"q\"", "a.PDF", "ab", "b", "line\nfeed",
                                               "\xc3\xa9t\xc3\xa9", "\xff\xfe raw"};
    EXPECT_EQ(names(listing), expected);

    // The same listing is read again and must start afresh: 11 names, not the 10 from before plus
    // 11.
    ASSERT_EQ(listing.read(dir.fd(), {.skipHidden = false, .readAttributes = false}), 0);
    EXPECT_EQ(listing.size(), made.size());
    EXPECT_EQ(names(listing).front(), ".hidden");
    for (size_t i = 0; i < listing.size(); ++i)
        EXPECT_EQ(std::string(listing.cName(i)), std::string(listing.name(i)));
}

TEST_F(DirectoryListingTest, ExaminesEveryKindWithoutOpeningOrFollowing)
{
    touch(root() + "/file", "12345");
    // The size needs more than 32 bits, so a narrowed field would show. The cast comes before the
    // shift because an int cannot hold the result.
    testsupport::writeFile(QString::fromStdString(root() + "/sparse"), (qint64(1) << 40), true);
    ASSERT_EQ(mkdir((root() + "/dir").c_str(), 0755), 0);
    ASSERT_EQ(symlink("dir", (root() + "/link").c_str()), 0);
    ASSERT_EQ(symlink("missing", (root() + "/broken").c_str()), 0);
    ASSERT_EQ(mkfifo((root() + "/fifo").c_str(), 0644), 0);  // opening it would block
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = root() + "/sock";
    // sun_path is a short fixed array, so a long temporary path goes without the socket, and the
    // check below asks whether it exists. The bound name stays in the folder after the descriptor
    // is closed.
    if (sockPath.size() < sizeof addr.sun_path) {
        std::strcpy(addr.sun_path, sockPath.c_str());
        ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    }
    ::close(sock);
    // The first element is the access time, the second the modification time; 500000 microseconds
    // must come back as 500000000 nanoseconds. Set after the content is written, since a write
    // would move the time again.
    const timeval times[2] = {{1000, 0}, {1234567890, 500000}};
    ASSERT_EQ(utimes((root() + "/file").c_str(), times), 0);

    DirectoryHandle dir = DirectoryHandle::openPath(root().c_str());
    DirectoryListing listing;
    ASSERT_EQ(listing.read(dir.fd()), 0);
    std::map<std::string, platform::ListedEntry> byName;
    for (size_t i = 0; i < listing.size(); ++i)
        byName[std::string(listing.name(i))] = listing[i];
    for (const auto& [name, entry] : byName)
        EXPECT_TRUE(entry.hasAttributes) << name;
    EXPECT_EQ(byName["file"].kind, EntryKind::file);
    EXPECT_EQ(byName["file"].size, 5);
    EXPECT_EQ(byName["file"].mtimeSeconds, 1234567890);
    EXPECT_EQ(byName["file"].mtimeNanoseconds, 500000000u);
    EXPECT_EQ(byName["sparse"].size, qint64(1) << 40);
    EXPECT_EQ(byName["dir"].kind, EntryKind::directory);
    EXPECT_EQ(byName["link"].kind, EntryKind::symlink);
    EXPECT_EQ(byName["broken"].kind, EntryKind::symlink);
    EXPECT_EQ(byName["fifo"].kind, EntryKind::other);
    // count() comes first because operator[] would insert a default entry for a missing name.
    if (byName.count("sock")) {
        EXPECT_EQ(byName["sock"].kind, EntryKind::other);
    }

    int error = 0;
    EXPECT_FALSE(DirectoryHandle::openChild(dir.fd(), "link", &error).isOpen());
    // Which of the two comes back for a link depends on whether the system objects to the link
    // itself or to its not being a folder.
    EXPECT_TRUE(error == ELOOP || error == ENOTDIR) << error;
    EXPECT_FALSE(DirectoryHandle::openChild(dir.fd(), "file", &error).isOpen());
    EXPECT_EQ(error, ENOTDIR);
    // This has to return at once: a plain blocking open of a FIFO for reading waits for a writer.
    EXPECT_FALSE(DirectoryHandle::openChild(dir.fd(), "fifo", &error).isOpen());
    EXPECT_TRUE(DirectoryHandle::openChild(dir.fd(), "dir", &error).isOpen());
    // Success resets the error, which still held a value from the failed opens.
    EXPECT_EQ(error, 0);
}

TEST_F(DirectoryListingTest, WalksChainsLongerThanPathMax)
{
    // Each component stays below the usual 255-byte name limit, while 30 of them with their
    // slashes add 30 * 201 = 6030 bytes, more than Linux's PATH_MAX of 4096.
    const std::string component(200, 'd');
    const std::string base = root() + "/chain";
    ASSERT_EQ(mkdir(base.c_str(), 0755), 0);
    DirectoryHandle dir = DirectoryHandle::openPath(base.c_str());
    std::string path = base;
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(mkdirat(dir.fd(), component.c_str(), 0755), 0);
        dir = DirectoryHandle::openChild(dir.fd(), component.c_str());
        ASSERT_TRUE(dir.isOpen()) << i;
        path += "/" + component;
    }
    // Created relative to the open folder, as the full path is too long for one system call.
    ASSERT_EQ(mknodat(dir.fd(), "leaf", S_IFREG | 0644, 0), 0);
    ASSERT_GT(path.size(), size_t(PATH_MAX));

    int error = 0;
    // A single open() of this path would fail with ENAMETOOLONG, so success means the handle got
    // there in shorter steps.
    DirectoryHandle deep = DirectoryHandle::openPath(path.c_str(), &error);
    ASSERT_TRUE(deep.isOpen()) << error;
    DirectoryListing listing;
    ASSERT_EQ(listing.read(deep.fd()), 0);
    ASSERT_EQ(listing.size(), 1u);
    EXPECT_EQ(listing.name(0), "leaf");
    EXPECT_TRUE(listing[0].hasAttributes);
    testsupport::removeTree(QString::fromStdString(base));
    EXPECT_NE(access(base.c_str(), F_OK), 0);
}

TEST_F(DirectoryListingTest, ReadsNamesOfAFolderWithoutSearchPermission)
{
    const std::string locked = root() + "/locked";
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    touch(locked + "/inside");
    ASSERT_EQ(mkdir((locked + "/sub").c_str(), 0755), 0);
    // Root passes permission checks regardless of the mode bits, so the body runs as another user,
    // who must own the folder to chmod it.
    testsupport::handToUnprivileged(tmp.path());
    const QByteArray out = testsupport::runUnprivileged([&]() -> QByteArray {
        if (chmod(locked.c_str(), 0444) != 0)  // read, no search
            return "chmod failed";
        DirectoryHandle dir = DirectoryHandle::openPath(locked.c_str());
        if (!dir.isOpen())
            return "open failed";
        DirectoryListing listing;
        if (listing.read(dir.fd()) != 0)
            return "read failed";
        QByteArray text;
        for (size_t i = 0; i < listing.size(); ++i) {
            text += QByteArray(listing.name(i).data(), qsizetype(listing.name(i).size()));
            text += listing[i].hasAttributes ? "+" : "-";
            text += listing[i].kind == EntryKind::directory ? "d" : (listing[i].kind == EntryKind::file ? "f" : "?");
            text += ' ';
        }
        int error = 0;
        if (!DirectoryHandle::openChild(dir.fd(), "sub", &error).isOpen() && error == EACCES)
            text += "denied";
        // Gives search permission back, without which the entries inside could not be removed.
        chmod(locked.c_str(), 0755);
        return text;
    });
    // Reading a folder yields names and entry types, but examining an entry needs search
    // permission: hence "-" for no attributes beside a known "f" or "d".
    EXPECT_EQ(out, "inside-f sub-d denied");
}

TEST_F(DirectoryListingTest, ACancelledReadStopsWithWhatItHas)
{
    for (int i = 0; i < 100; ++i)
        touch(root() + "/f" + std::to_string(i));
    DirectoryHandle dir = DirectoryHandle::openPath(root().c_str());
    ASSERT_TRUE(dir.isOpen());
    DirectoryListing listing;
    std::atomic<bool> cancel{false};
    EXPECT_EQ(listing.read(dir.fd(), {.cancel = &cancel}), 0);
    EXPECT_EQ(listing.size(), 100u);
    cancel = true;
    // The flag is set before the read starts, so the outcome does not hang on timing. The listing
    // then holds fewer than the 100 names of the earlier read, and only the return value tells
    // that it is incomplete.
    EXPECT_EQ(listing.read(dir.fd(), {.cancel = &cancel}), ECANCELED);
    EXPECT_LT(listing.size(), 100u);
}
