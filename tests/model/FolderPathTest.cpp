/*
 * Checks a folder path that is either one whole string or a root extended name by name with
 * child(). However it was put together, text, size, equality and hash must match, because
 * FolderInfo uses the path as its identity in sets. Very deep chains must also be readable and
 * destructible without exhausting the stack.
 */
#include "model/FolderInfo.h"
#include "model/FolderPath.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(FolderPath, ReadsAsTheTextItStandsFor)
{
    struct Case {
        const char* root;
        std::vector<const char*> names;
        const char* text;
    };
    // A separator is added before a name unless the path already ends in one: "/" and "etc" give
    // "/etc", not "//etc". An empty root still gets the slash, so "" and "x" give "/x".
    const Case cases[] = {
        {"/srv/data", {}, "/srv/data"},
        {"/srv/data", {"a"}, "/srv/data/a"},
        {"/srv/data", {"a", "b c", "d,e"}, "/srv/data/a/b c/d,e"},
        {"/", {"etc"}, "/etc"},
        {"/", {"etc", "ssl"}, "/etc/ssl"},
        {"", {"x"}, "/x"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        FolderPath path(QString::fromUtf8(c.root));
        // child() returns a new path, so the result has to be assigned back for the chain to grow.
        for (const char* name : c.names)
            path = path.child(QString::fromUtf8(name));
        const QString expected = QString::fromUtf8(c.text);
        EXPECT_EQ(path.toString(), expected) << c.text;
        EXPECT_EQ(QString(path), expected) << c.text;
        EXPECT_EQ(path.size(), expected.size()) << c.text;
        EXPECT_EQ(path.isEmpty(), expected.isEmpty()) << c.text;
        EXPECT_TRUE(path == expected) << c.text;
        EXPECT_TRUE(path == FolderPath(expected)) << c.text;  // built or whole, one path
        // Equal paths must hash alike, or a set would keep the built and the whole form as two
        // entries.
        EXPECT_EQ(qHash(path), qHash(FolderPath(expected))) << c.text;
    }
    EXPECT_FALSE(FolderPath(QStringLiteral("/a")).child(QStringLiteral("b")) == QStringLiteral("/a/c"));
    // The separator counts in the comparison: "/a/b" must not match "/ab", although the names
    // joined together are the same.
    EXPECT_FALSE(FolderPath(QStringLiteral("/a")).child(QStringLiteral("b")) == FolderPath(QStringLiteral("/ab")));
}

TEST(FolderPath, NodesOfOnePathAreEqualAndHashAlike)
{
    FolderInfo built;
    built.path = FolderPath(QStringLiteral("/r")).child(QStringLiteral("a"));
    FolderInfo read;
    read.path = QStringLiteral("/r/a");
    EXPECT_EQ(built, read);
    const QSet<FolderInfo> set{built, read};
    EXPECT_EQ(set.size(), 1);
}

TEST(FolderPath, AChainOfAnyDepthIsMadeCopiedAndLetGo)
{
    // A million levels: neither reading nor dropping the path recurses.
    FolderPath path(QStringLiteral("/r"));
    const QString name = QStringLiteral("d");
    for (int i = 0; i < 1000000; ++i)
        path = path.child(name);
    // "/r" has 2 characters and each level adds "/d", so the text is 2000002 characters long.
    EXPECT_EQ(path.size(), 2 + 2 * 1000000);
    const FolderPath copy = path;
    // The copy must keep the whole chain alive after the original lets go. The levels are then
    // released when copy goes out of scope, which would overflow the stack if each level destroyed
    // the next by recursion.
    path = FolderPath();
    EXPECT_TRUE(copy.toString().endsWith(QStringLiteral("/d/d")));
}
