/*
 * Table-driven checks of two string functions on root paths: one strips trailing slashes, the
 * other picks the name to show. No file system is touched.
 */
#include "model/RootPath.h"

#include <gtest/gtest.h>

TEST(RootPath, TrailingSlashesGoButTheRootStays)
{
    struct Case {
        const char* path;
        const char* normalized;
    };
    const Case cases[] = {
        {"", ""},
        {"/", "/"},
        {"//", "/"},
        {"///", "/"},
        {"/data", "/data"},
        {"/data/", "/data"},
        {"/data/photos//", "/data/photos"},
        {"/a//b/", "/a//b"},  // only the end is touched
        {"relative/", "relative"},
        {"/Bilder/Ferien ä/", "/Bilder/Ferien ä"},
    };
    // Rows share one assertion, so the path goes into the failure message.
    for (const Case& c : cases)
        EXPECT_EQ(normalizedRootPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.normalized)) << c.path;
}

TEST(RootPath, TheNameIsTheLastComponentOrThePathWhereThereIsNone)
{
    struct Case {
        const char* path;
        const char* name;
    };
    // Only the root ends in a slash here: the name of an unstripped path such as "/data/" is not
    // pinned.
    const Case cases[] = {
        {"/", "/"},
        {"/data", "data"},
        {"/data/photos", "photos"},
        {"relative", "relative"},
        {"", ""},
        {"/Bilder/Ferien ä", "Ferien ä"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lastPathComponent(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
}
