// A history large enough to be read by several threads still loads as one
// read after the other would: the same results in the same order, one console
// line per unreadable file, in the files' order.
#include "services/PersistenceService.h"

#include "platform/WorkerThread.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <unistd.h>

using testsupport::captureStderr;

namespace {


}  // namespace

TEST(PersistenceParallelLoadTest, ManyFilesKeepTheirOrderAndTheirConsoleLines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QStringLiteral("/history");
    PersistenceService store(folder);
    const QDateTime base(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    std::vector<AnalysisResult> saved;
    for (int i = 0; i < 300; ++i) {
        AnalysisResult r;
        // Forty results share each date, so the order among equals shows too.
        r.scanDate = base.addDays(i % 7);
        r.rootPath = QStringLiteral("/data/%1").arg(i);
        r.rootName = QString::number(i);
        store.save(r);
        saved.push_back(r);
    }
    QStringList expectedLines;
    for (int i = 0; i < 30; ++i) {
        const QString name = QStringLiteral("bad-%1.json").arg(i, 2, 10, QLatin1Char('0'));
        QFile bad(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write(i % 2 ? "{" : "[1, 2");
        expectedLines << QStringLiteral("Failed to load ") + name;
    }

    std::vector<AnalysisResult> loaded;
    const QByteArray console = captureStderr([&] { loaded = store.loadHistory(); });

    // The sequential order: files by name, then newest first with a stable sort.
    std::vector<AnalysisResult> expected = saved;
    std::sort(expected.begin(), expected.end(), [](const AnalysisResult& a, const AnalysisResult& b) {
        return PersistenceService::fileName(a.id) < PersistenceService::fileName(b.id);
    });
    std::stable_sort(expected.begin(), expected.end(),
                     [](const AnalysisResult& a, const AnalysisResult& b) { return a.scanDate > b.scanDate; });
    ASSERT_EQ(loaded.size(), expected.size());
    for (size_t i = 0; i < loaded.size(); ++i)
        EXPECT_EQ(loaded[i].id, expected[i].id) << i;

    const QList<QByteArray> lines = console.trimmed().split('\n');
    ASSERT_EQ(lines.size(), expectedLines.size()) << console.constData();
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(QString::fromUtf8(lines[i]).startsWith(expectedLines[i] + QStringLiteral(": "))) << lines[i].constData();

    // Loading twice gives the same, also with fewer threads than asked for
    // or none at all to be had (the loading thread then reads every file).
    for (int starts : {-1, 0, 1}) {
        SCOPED_TRACE(starts);
        std::vector<AnalysisResult> again;
        platform::WorkerThread::failStartsAfter(starts);
        const QByteArray lines = captureStderr([&] { again = store.loadHistory(); });
        platform::WorkerThread::failStartsAfter(-1);
        EXPECT_EQ(lines, console);
        ASSERT_EQ(again.size(), loaded.size());
        for (size_t i = 0; i < again.size(); ++i)
            EXPECT_EQ(again[i].id, loaded[i].id);
    }
}
