/*
 * Checks how a local path becomes a file URL, a folder URL, a desktop request or clipboard text.
 * Only paths that start with a slash give URLs; the others give an empty URL, and a request made
 * with one is refused through its callback. The clipboard gets the path itself, with no URL
 * encoding or quoting.
 */
#include "ui/DesktopFileActions.h"

#include "model/FileNameCodec.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DesktopFileActions, UrlsAreMadeFromAbsolutePathsOnly)
{
    const struct {
        QString path;
        QString file;
        QString folder;
    } cases[] = {
        {QStringLiteral("/home/a/b c.txt"), QStringLiteral("file:///home/a/b%20c.txt"), QStringLiteral("file:///home/a")},
        {QStringLiteral("/home/a/100%#?.txt"), QStringLiteral("file:///home/a/100%25%23%3F.txt"),
         QStringLiteral("file:///home/a")},
        {QStringLiteral("/top.txt"), QStringLiteral("file:///top.txt"), QStringLiteral("file:///")},
        // A name that is not text: its own bytes.
        {FileNameCodec::decode(std::string("/d\xe9/bad\xff\xfe" "bytes.dat")), QStringLiteral("file:///d%E9/bad%FF%FEbytes.dat"),
         QStringLiteral("file:///d%E9")},
        {QStringLiteral("/home/a/dir/"), QStringLiteral("file:///home/a/dir/"), QStringLiteral("file:///home/a")},
        {QStringLiteral("relative/file.txt"), QString(), QString()},
        {QStringLiteral("file:///etc/passwd"), QString(), QString()},
        {QString(), QString(), QString()},
    };
    for (const auto& c : cases) {
        // FullyEncoded keeps the percent escapes in the compared text, and an empty URL turns into
        // an empty string, which matches the empty expectations.
        EXPECT_EQ(DesktopFileActions::fileUrl(c.path).toString(QUrl::FullyEncoded), c.file) << c.path.toStdString();
        EXPECT_EQ(DesktopFileActions::folderUrl(c.path).toString(QUrl::FullyEncoded), c.folder) << c.path.toStdString();
    }
}

TEST(DesktopFileActions, APathThatIsNotAbsoluteFailsAtOnceAndIsAnsweredOnce)
{
    DesktopFileActions actions;
    std::vector<bool> answers;
    actions.reveal(QStringLiteral("relative/file.txt"), [&](bool carriedOut) { answers.push_back(carriedOut); });
    actions.open(QStringLiteral("relative/file.txt"), [&](bool carriedOut) { answers.push_back(carriedOut); });
    // No event loop runs before this check, so both callbacks must have been called before reveal
    // and open returned.
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
}

TEST(DesktopFileActions, CopyPathPutsExactlyThePathOnTheClipboard)
{
    DesktopFileActions actions;
    const QString path = QStringLiteral("/home/a/line\nbreak \"quoted\".txt");
    actions.copyPath(path);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), path);
}

}  // namespace
