/*
 * Compares two results or folder trees through GoogleTest checks, with Identity deciding whether
 * identifiers, date and duration count. expectSameResult() walks the whole result and hands the
 * folder tree to expectSameFolder(), which recurses with the same Identity. Plain fields use
 * EXPECT, so one run reports several differences, while container sizes use ASSERT because the
 * loops after them index both sides.
 */
#pragma once

// Field-by-field comparison of results, so that a failure names the field
// that differs.

#include "model/AnalysisResult.h"

#include <gtest/gtest.h>

namespace testsupport {

enum class Identity {
    compared,  // the same result: identifiers, date and duration included
    ignored,   // two scans of one tree: random identifiers, date and duration left out
};

inline void expectSameFolder(const FolderInfo& a, const FolderInfo& b, Identity identity = Identity::compared)
{
    if (identity == Identity::compared) {
        EXPECT_EQ(a.id, b.id);
    }
    EXPECT_EQ(a.path, b.path);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.totalSize, b.totalSize);
    EXPECT_EQ(a.fileCount, b.fileCount);
    EXPECT_EQ(a.depth, b.depth);
    EXPECT_EQ(a.color, b.color);
    // A mismatch returns from this call only; the callers further up the tree go on with the
    // remaining siblings.
    ASSERT_EQ(a.childFolders.size(), b.childFolders.size());
    for (size_t i = 0; i < a.childFolders.size(); ++i)
        expectSameFolder(a.childFolders[i], b.childFolders[i], identity);
}

inline void expectSameResult(const AnalysisResult& a, const AnalysisResult& b, Identity identity = Identity::compared)
{
    const bool exact = identity == Identity::compared;
    if (exact) {
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.scanDate, b.scanDate);
        EXPECT_EQ(a.scanDuration, b.scanDuration);
    }
    EXPECT_EQ(a.rootPath, b.rootPath);
    EXPECT_EQ(a.rootName, b.rootName);
    EXPECT_EQ(a.totalSize, b.totalSize);
    EXPECT_EQ(a.fileCount, b.fileCount);
    EXPECT_EQ(a.folderCount, b.folderCount);
    EXPECT_EQ(a.maxDepth, b.maxDepth);
    // Each entry with `b`'s identifier when identity is ignored.
    auto same = [exact](auto x, const auto& y) {
        // x is a by-value copy, so overwriting its identifier leaves the compared result untouched
        // and lets == cover the other fields.
        if (!exact)
            x.id = y.id;
        return x == y;
    };
    // Unequal sizes end the whole comparison here, so the later fields go unreported.
    ASSERT_EQ(a.categoryBreakdown.size(), b.categoryBreakdown.size());
    for (size_t i = 0; i < a.categoryBreakdown.size(); ++i)
        EXPECT_TRUE(same(a.categoryBreakdown[i], b.categoryBreakdown[i])) << "category " << i;
    ASSERT_EQ(a.largestFiles.size(), b.largestFiles.size());
    for (size_t i = 0; i < a.largestFiles.size(); ++i)
        EXPECT_TRUE(same(a.largestFiles[i], b.largestFiles[i])) << i << " " << a.largestFiles[i].path.toStdString();
    EXPECT_EQ(a.depthDistribution, b.depthDistribution);
    ASSERT_EQ(a.extensionStats.size(), b.extensionStats.size());
    // Both iterators advance in step and only i is tested against its end; the size check above
    // keeps j in range.
    for (auto i = a.extensionStats.begin(), j = b.extensionStats.begin(); i != a.extensionStats.end(); ++i, ++j) {
        EXPECT_EQ(i->first, j->first);
        EXPECT_TRUE(same(i->second, j->second)) << "extension " << i->first.toStdString();
    }
    ASSERT_EQ(a.insights.size(), b.insights.size());
    for (size_t i = 0; i < a.insights.size(); ++i) {
        if (exact) {
            EXPECT_EQ(a.insights[i].id, b.insights[i].id);
        }
        // Checked one by one rather than through same(), so a failure names the field of the
        // insight.
        EXPECT_EQ(a.insights[i].type, b.insights[i].type);
        EXPECT_EQ(a.insights[i].title, b.insights[i].title);
        EXPECT_EQ(a.insights[i].description, b.insights[i].description);
        EXPECT_EQ(a.insights[i].affectedSize, b.insights[i].affectedSize);
        EXPECT_EQ(a.insights[i].affectedCount, b.insights[i].affectedCount);
        EXPECT_EQ(a.insights[i].paths, b.insights[i].paths);
    }
    // Both must have a tree or both lack one, so testing a alone is enough before dereferencing
    // the two.
    ASSERT_EQ(a.folderTree.has_value(), b.folderTree.has_value());
    if (a.folderTree)
        expectSameFolder(*a.folderTree, *b.folderTree, identity);
}

}  // namespace testsupport
