/*
 * Checks that both text lines of a table row are drawn at full height, by comparing the pixel rows
 * inked in a shown section with those textink::freeRows gives for the same font and probe text.
 */
#include "support/FakeFileActions.h"
#include "support/TextInk.h"

#include "dashboard/LargestFilesSection.h"
#include "ui/Theme.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

FileInfo file(const QString& path)
{
    FileInfo f;
    f.path = path;
    // The last path section: "/data/x/a.txt" gives "a.txt".
    f.name = path.section(QLatin1Char('/'), -1);
    f.size = 1000;
    f.fileExtension = QStringLiteral("txt");
    f.modificationDate = QDateTime::currentDateTimeUtc().addDays(-3);
    return f;
}

// A row's name line and its folder line under it keep the whole line of
// "Ég_y": the folder line's underscores ("LC_MESSAGES") stay drawn.
TEST(LargestFilesDelegate, TheNameAndFolderLinesKeepTheirUnderscores)
{
    FakeFileActions actions;
    LargestFilesSection section{actions};
    section.resize(900, 600);
    section.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&section));
    QWidget* rows = section.table()->viewport();
    QTest::mouseMove(&section, QPoint(2, 2));  // no hover on the row

    // The probe text goes into the file's name in the first case and into its folder's name in the
    // second. An empty probe becomes a space, so the path keeps its shape and the row still
    // exists.
    const struct {
        const char* line;
        QFont font;
        QString (*path)(const QString& probe);
    } cases[] = {
        {"name", Theme::font(Theme::TextStyle::body),
         [](const QString& p) { return QStringLiteral("/data/") + (p.isEmpty() ? QStringLiteral(" ") : p); }},
        {"folder", Theme::font(Theme::TextStyle::caption2),
         [](const QString& p) {
             return QStringLiteral("/data/") + (p.isEmpty() ? QStringLiteral(" ") : p) + QStringLiteral("/a.txt");
         }},
    };
    for (const auto& c : cases) {
        // Each call replaces the whole list with one file, so the probe is drawn in the same first
        // row.
        const auto show = [&](const QString& probe) { section.setFiles({file(c.path(probe))}); };
        EXPECT_EQ(textink::rowsInked(*rows, show), textink::freeRows(c.font, textink::probe(), 255)) << c.line;
    }
}

}  // namespace
