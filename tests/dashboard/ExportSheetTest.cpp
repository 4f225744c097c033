#include "dashboard/ExportSheet.h"

#include "support/BindMount.h"
#include "support/FakeSaveLocationPicker.h"
#include "support/FakeScanner.h"
#include "support/PaletteSwitch.h"
#include "support/TestSupport.h"

#include "app/ContentView.h"
#include "app/CorvellianspurApp.h"
#include "app/ErrorAlert.h"
#include "app/FolderPicker.h"
#include "app/MainWindow.h"
#include "dashboard/DashboardView.h"
#include "model/FileNameCodec.h"
#include "services/ExportTask.h"
#include "services/Job.h"
#include "services/PersistenceService.h"
#include "state/AppState.h"
#include "ui/AccentColor.h"
#include "ui/Spinner.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using testsupport::fileContents;

namespace {

using namespace std::chrono_literals;
using Format = ExportSheet::ExportFormat;

// A write that waits until the test lets it go on, as on a slow disk, then
// fails with `failure` when one is given or writes the file whole. Its gate
// opens at the latest when the test's HeldWrite goes.
class HeldWrite
{
public:
    ~HeldWrite() { release(); }

    ExportTask::Write writer(std::optional<QString> failure = std::nullopt) const
    {
        return [gate = m_gate, failure](const QString& path, const QByteArray& data) {
            {
                std::unique_lock lock(gate->mutex);
                gate->started = true;
                gate->changed.notify_all();
                gate->changed.wait(lock, [&] { return gate->open; });
            }
            if (failure)
                throw FileSystemError(path, *failure);
            ExportTask::writeWhole(path, data);
        };
    }
    bool waitUntilStarted()
    {
        std::unique_lock lock(m_gate->mutex);
        return m_gate->changed.wait_for(lock, 10s, [&] { return m_gate->started; });
    }
    void release()
    {
        std::lock_guard lock(m_gate->mutex);
        m_gate->open = true;
        m_gate->changed.notify_all();
    }

private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        bool started = false;
        bool open = false;
    };
    std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
};

// What the sheet shows of a write: "writing" (Export and the format disabled,
// the spinner shown, "Close") or "idle" (all enabled, no spinner, "Cancel"),
// or what is mixed.
std::string writingLook(ExportSheet& sheet)
{
    const bool writing = !sheet.exportButton()->isEnabled() && !sheet.segment(Format::json)->isEnabled() &&
                         !sheet.segment(Format::csv)->isEnabled() && sheet.spinner()->isVisible() &&
                         sheet.cancelButton()->text() == QStringLiteral("Close") && sheet.isWriting();
    const bool idle = sheet.exportButton()->isEnabled() && sheet.segment(Format::json)->isEnabled() &&
                      sheet.segment(Format::csv)->isEnabled() && !sheet.spinner()->isVisible() &&
                      sheet.cancelButton()->text() == QStringLiteral("Cancel") && !sheet.isWriting();
    return writing ? "writing" : idle ? "idle" : "mixed";
}

AnalysisResult sample()
{
    AnalysisResult r;
    r.rootPath = QStringLiteral("/nonexistent/Projects");
    r.rootName = QStringLiteral("Projects");
    r.totalSize = 1234;
    r.fileCount = 2;
    r.scanDate = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    FileInfo f;
    f.path = QStringLiteral("/nonexistent/Projects/a.txt");
    f.name = QStringLiteral("a.txt");
    f.size = 1234;
    f.fileExtension = QStringLiteral("txt");
    f.modificationDate = r.scanDate;
    r.largestFiles = {f};
    return r;
}

// Waits for the sheet's write to end, handing over nothing but the write's
// own outcome: fit for a forked child, where nothing may paint (the raster
// engine's helper threads stayed behind in the parent).
bool waitForTheWrite(ExportSheet& sheet)
{
    QDeadlineTimer deadline(10'000);
    while (sheet.isWriting()) {
        if (deadline.hasExpired())
            return false;
        for (ExportTask* task : sheet.findChildren<ExportTask*>())
            QCoreApplication::sendPostedEvents(task, QEvent::MetaCall);
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

struct Fixture {
    QTemporaryDir dir;
    PersistenceService store{dir.path() + QStringLiteral("/history")};
    AppState state{AppState::Dependencies{{}, &store}};
    FakeSaveLocationPicker picker;
    AnalysisResult result = sample();
    ExportSheet sheet{state, result, picker};
    Fixture() { sheet.show(); }
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
};

TEST(ExportSheet, FormatsAndTheirStoredTexts)
{
    EXPECT_EQ(ExportSheet::rawValue(Format::json), QStringLiteral("JSON"));
    EXPECT_EQ(ExportSheet::rawValue(Format::csv), QStringLiteral("CSV"));
    EXPECT_EQ(ExportSheet::formatFromRawValue(QStringLiteral("CSV")), Format::csv);
    EXPECT_FALSE(ExportSheet::formatFromRawValue(QStringLiteral("csv")));
    EXPECT_FALSE(ExportSheet::formatFromRawValue(QString()));
}

TEST(ExportSheet, ProposedNamesAreSafe)
{
    const struct {
        QString root;
        Format format;
        QString name;
    } cases[] = {
        {QStringLiteral("Projects"), Format::json, QStringLiteral("analysis_Projects.json")},
        {QStringLiteral("Projects"), Format::csv, QStringLiteral("analysis_Projects.csv")},
        {QStringLiteral("/"), Format::json, QStringLiteral("analysis_root.json")},
        {QString(), Format::csv, QStringLiteral("analysis_root.csv")},
        {QStringLiteral("a/b\nc"), Format::json, QStringLiteral("analysis_a_b_c.json")},
        {QStringLiteral("\t\x1b"), Format::json, QStringLiteral("analysis_root.json")},
        {QStringLiteral("Caf\u00e9 & Co"), Format::csv, QStringLiteral("analysis_Caf\u00e9 & Co.csv")},
        {FileNameCodec::decode(std::string("bad\xff\xfe \xf0\x9f\x93\x81")), Format::csv,
         QStringLiteral("analysis_bad__ \U0001F4C1.csv")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportSheet::proposedFileName(c.root, c.format), c.name) << c.root.toStdString();
}

TEST(ExportSheet, ThePickerShowsItsTitleAndExportIsFilledWithTheAccent)
{
    PaletteSwitch appearance;
    Fixture f;
    QLabel* title = f.sheet.formatTitle();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("Format"));
    EXPECT_TRUE(title->isVisible());
    QWidget* picker = title->parentWidget();
    EXPECT_EQ(picker->width(), 200);
    // The title stands before the segments, all within the picker's width.
    const QRect json = f.sheet.segment(Format::json)->geometry(), csv = f.sheet.segment(Format::csv)->geometry();
    EXPECT_LT(title->geometry().right(), json.left());
    EXPECT_LE(csv.right(), picker->width());
    EXPECT_GE(title->width(), title->sizeHint().width());
    EXPECT_EQ(f.sheet.segment(Format::json)->text(), QStringLiteral("JSON"));
    EXPECT_EQ(f.sheet.exportButton()->text(), QStringLiteral("Export"));
    EXPECT_TRUE(f.sheet.exportButton()->isDefault());

    // "Export" is filled with the accent colour of the appearance in force; "Cancel" is not.
    const auto fillOf = [](QPushButton* b) { return b->grab().toImage().pixelColor(4, b->height() / 2); };
    QTest::mouseMove(&f.sheet, QPoint(2, 2));  // no hover shade on either button
    for (bool dark : {false, true}) {
        if (dark)
            appearance.toDark();
        EXPECT_EQ(fillOf(f.sheet.exportButton()).rgb(), accentColor().rgb()) << dark;
        EXPECT_NE(fillOf(f.sheet.cancelButton()).rgb(), accentColor().rgb()) << dark;
    }
}

TEST(ExportSheet, WritesEachFormatAndCloses)
{
    for (Format format : {Format::json, Format::csv}) {
        Fixture f;
        EXPECT_EQ(f.sheet.exportFormat(), Format::json);
        QTest::mouseClick(f.sheet.segment(format), Qt::LeftButton);
        QTest::mouseClick(f.sheet.exportButton(), Qt::LeftButton);
        ASSERT_EQ(f.picker.requests.size(), 1u);
        const auto& request = f.picker.requests.front();
        EXPECT_EQ(request.proposedName, ExportSheet::proposedFileName(QStringLiteral("Projects"), format));
        EXPECT_EQ(request.defaultSuffix, ExportSheet::fileExtension(format));
        const QString out = f.path(request.proposedName);
        f.picker.answer(out);
        // The write runs on a worker: its end comes back through the event loop.
        EXPECT_EQ(writingLook(f.sheet), "writing");
        ASSERT_TRUE(processEventsUntil([&] { return !f.sheet.isWriting(); }));
        EXPECT_EQ(fileContents(out), ExportSheet::exportData(f.result, format));
        EXPECT_FALSE(f.sheet.isVisible());
        EXPECT_EQ(f.sheet.result(), QDialog::Accepted);
        EXPECT_FALSE(f.state.error());
    }
    const AnalysisResult r = sample();
    EXPECT_EQ(ExportSheet::exportData(r, Format::json), PersistenceService::makeEncoder().encode(r));
    EXPECT_TRUE(ExportSheet::exportData(sample(), Format::csv).startsWith("Path,Name,Size (bytes),Extension"));
}

TEST(ExportSheet, TheDataFollowsTheFormatOfThePress)
{
    Fixture f;
    QTest::mouseClick(f.sheet.exportButton(), Qt::LeftButton);  // JSON
    QTest::mouseClick(f.sheet.segment(Format::csv), Qt::LeftButton);  // changed while the dialog is open
    const QString out = f.path(QStringLiteral("out.json"));
    f.picker.answer(out);
    ASSERT_TRUE(processEventsUntil([&] { return !f.sheet.isWriting(); }));
    EXPECT_EQ(fileContents(out), ExportSheet::exportData(f.result, Format::json));
}

TEST(ExportSheet, CancelledDialogLeavesTheSheetOpen)
{
    Fixture f;
    QTest::keyClick(&f.sheet, Qt::Key_Return);  // Return presses "Export"
    ASSERT_EQ(f.picker.requests.size(), 1u);
    f.picker.answer(std::nullopt);
    EXPECT_TRUE(f.sheet.isVisible());
    EXPECT_FALSE(f.state.error());
    QTest::keyClick(&f.sheet, Qt::Key_Escape);
    EXPECT_FALSE(f.sheet.isVisible());
    EXPECT_EQ(f.picker.requests.size(), 1u);
}

TEST(ExportSheet, AFailedWriteKeepsTheOldFileAndReportsTheError)
{
    Fixture f;
    const QString folder = f.path(QStringLiteral("locked"));
    QDir().mkpath(folder);
    const QString target = folder + QStringLiteral("/analysis_Projects.json");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    testsupport::handToUnprivileged(folder);
    ::chmod(QFile::encodeName(target).constData(), 0666);
    ::chmod(QFile::encodeName(folder).constData(), 0555);  // the file may be written, the folder not

    const QByteArray outcome = testsupport::runUnprivileged([&] {
        f.sheet.startExport(Format::json, target);
        if (!waitForTheWrite(f.sheet))
            return QByteArray("still writing");
        const bool written = !f.sheet.isVisible();
        const bool reported = f.state.error() && f.state.error()->kind() == AppError::Kind::exportFailed;
        return QByteArray(written ? "written" : "failed") + (reported ? " reported" : "");
    });
    EXPECT_EQ(outcome, QByteArray("failed reported"));
    EXPECT_EQ(fileContents(target), QByteArray("old contents"));
    ::chmod(QFile::encodeName(folder).constData(), 0755);

    // A folder that is not there fails the same way, with the sheet staying open.
    QTest::mouseClick(f.sheet.exportButton(), Qt::LeftButton);
    f.picker.answer(f.path(QStringLiteral("gone/out.json")));
    ASSERT_TRUE(processEventsUntil([&] { return !f.sheet.isWriting(); }));
    ASSERT_TRUE(f.state.error());
    EXPECT_EQ(f.state.error()->kind(), AppError::Kind::exportFailed);
    EXPECT_TRUE(f.sheet.isVisible());
}

// A result whose JSON export takes at least `bytes` bytes.
AnalysisResult resultOfSize(qint64 bytes)
{
    AnalysisResult r = sample();
    while (ExportSheet::exportData(r, Format::json).size() < bytes) {
        FileInfo f = r.largestFiles.front();
        f.id = QUuid::createUuid();
        f.path = QStringLiteral("/nonexistent/Projects/%1/%2.txt").arg(QString(60, QLatin1Char('p'))).arg(r.largestFiles.size());
        r.largestFiles.push_back(f);
    }
    return r;
}

// Exports `result` through the sheet of a window with its error alert, as
// the user does (Export, then a location), to `target`; says what the user
// then sees and what the file holds.
QByteArray exportThroughTheSheet(AppState& state, const AnalysisResult& result, const QString& target,
                                 const QByteArray& old)
{
    QWidget window;
    window.resize(800, 560);
    ErrorAlert alert(state, &window);
    FakeSaveLocationPicker picker;
    auto* sheet = new ExportSheet(state, result, picker, &window);
    window.show();
    sheet->show();
    QTest::mouseClick(sheet->exportButton(), Qt::LeftButton);
    picker.answer(target);
    if (!waitForTheWrite(*sheet))
        return "still writing";
    QByteArray seen = sheet->isVisible() ? "sheet open" : "sheet closed";
    if (QMessageBox* box = alert.box())
        seen += "|" + box->windowTitle().toUtf8() + "|" + box->text().toUtf8() + "|" + box->informativeText().toUtf8();
    else
        seen += "|no alert";
    const QByteArray now = fileContents(target);
    seen += now == old ? "|old file whole" : "|file of " + QByteArray::number(now.size()) + " bytes";
    seen += "|" + QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::NoDotAndDotDot).join(QLatin1Char(',')).toUtf8();
    return seen;
}

TEST(ExportSheet, AFullDiskKeepsTheOldFileAndTheAlertSaysWhy)
{
    Fixture f;
    const QString disk = f.path(QStringLiteral("disk"));
    QDir().mkdir(disk);
    const QString target = disk + QStringLiteral("/report.json");
    const QByteArray old(4096, 'o');
    const AnalysisResult big = resultOfSize(13000);
    QString skipped;
    const QByteArray seen = testsupport::runOnSmallDisk(disk, 64 * 1024, [&] {
        QFile file(target);
        file.open(QIODevice::WriteOnly);
        file.write(old);
        file.close();
        testsupport::fillDisk(disk, 8192);
        return exportThroughTheSheet(f.state, big, target, old);
    }, &skipped);
    if (!skipped.isEmpty())
        GTEST_SKIP() << "no small disk to fill: " << skipped.toStdString();
    EXPECT_EQ(seen.toStdString(),
              "sheet open|Error|Export failed: Cannot write " + target.toStdString() +
                  ": No space left on device|Check if you have write permission to the selected location."
                  "|old file whole|filler,report.json");
}

// The same without a mount namespace: a file-size limit on the process makes
// the write fail where the disk would.
TEST(ExportSheet, AWriteTheSystemRefusesKeepsTheOldFileAndTheAlertSaysWhy)
{
    Fixture f;
    const QString target = f.path(QStringLiteral("report.json"));
    const QByteArray old(4096, 'o');
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const AnalysisResult big = resultOfSize(13000);
    const QByteArray seen =
        testsupport::runWithFileSizeLimit(8192, [&] { return exportThroughTheSheet(f.state, big, target, old); });
    EXPECT_EQ(seen.toStdString(), "sheet open|Error|Export failed: Cannot write " + target.toStdString() +
                                      ": File too large|Check if you have write permission to the selected location."
                                      "|old file whole|report.json");
    // With the limit gone the same export goes through and closes the sheet.
    EXPECT_EQ(exportThroughTheSheet(f.state, big, target, old).toStdString(),
              "sheet closed|no alert|file of " + std::to_string(ExportSheet::exportData(big, Format::json).size()) +
                  " bytes|report.json");
}

TEST(ExportSheet, TheDashboardOpensAFreshSheetWithJsonEachTime)
{
    QTemporaryDir dir;
    PersistenceService store{dir.path()};
    AppState state{AppState::Dependencies{{}, &store}};
    FakeSaveLocationPicker picker;
    DashboardView view(state, sample());
    view.setSaveLocationPicker(&picker);
    view.show();
    view.exportAction()->trigger();
    ExportSheet* sheet = view.exportSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    QTest::mouseClick(sheet->segment(Format::csv), Qt::LeftButton);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(view.exportSheet());
    view.exportAction()->trigger();
    ASSERT_TRUE(view.exportSheet());
    EXPECT_EQ(view.exportSheet()->exportFormat(), Format::json);
}

// A window with its error alert and an export sheet over it.
struct SheetWindow {
    SheetWindow(AppState& state, const AnalysisResult& result)
        : alert(state, &window), sheet(new ExportSheet(state, result, picker, &window))
    {
        window.resize(800, 560);
        window.show();
        sheet->show();
    }
    FakeSaveLocationPicker picker;
    QWidget window;
    ErrorAlert alert;
    ExportSheet* sheet;
};

TEST(ExportSheet, WhileTheWriteRunsTheSheetSaysSoAndTheWindowAnswers)
{
    const struct {
        const char* name;
        std::optional<QString> failure;
    } cases[] = {
        {"written", std::nullopt},
        {"failed", QStringLiteral("Cannot write the file: Input/output error")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        SheetWindow w(f.state, f.result);
        HeldWrite held;
        w.sheet->setFileWriter(held.writer(c.failure));
        QTest::mouseClick(w.sheet->exportButton(), Qt::LeftButton);
        const QString out = f.path(QStringLiteral("out.json"));
        w.picker.answer(out);
        ASSERT_TRUE(held.waitUntilStarted());

        // The write waits; the event loop turns on and the sheet paints.
        bool fired = false;
        QTimer::singleShot(20, [&] { fired = true; });
        ASSERT_TRUE(processEventsUntil([&] { return fired; }));
        EXPECT_FALSE(w.sheet->grab().isNull());
        EXPECT_TRUE(w.sheet->isVisible());
        EXPECT_EQ(writingLook(*w.sheet), "writing");
        // Return presses no disabled Export: no second save dialog.
        QTest::keyClick(w.sheet, Qt::Key_Return);
        EXPECT_EQ(w.picker.requests.size(), 1u);
        EXPECT_FALSE(w.alert.box());

        held.release();
        ASSERT_TRUE(processEventsUntil([&] { return !w.sheet->isWriting(); }));
        if (!c.failure) {
            EXPECT_FALSE(w.sheet->isVisible());
            EXPECT_EQ(w.sheet->result(), QDialog::Accepted);
            EXPECT_FALSE(w.alert.box());
            EXPECT_EQ(fileContents(out), ExportSheet::exportData(f.result, Format::json));
        } else {
            EXPECT_TRUE(w.sheet->isVisible());
            EXPECT_EQ(writingLook(*w.sheet), "idle");
            ASSERT_TRUE(w.alert.box());
            EXPECT_EQ(w.alert.box()->text(), QStringLiteral("Export failed: ") + *c.failure);
            EXPECT_FALSE(QFile::exists(out));
        }
    }
}

// A write that has begun cannot be taken back: closing the sheet, by its
// button, by Escape or with its screen, only stops showing it. The write
// ends behind it, and a failure still reaches the window's alert.
TEST(ExportSheet, ClosingTheSheetWhileItWritesLeavesTheWriteToFinish)
{
    enum class Close { escape, button, screenGoes };
    const struct {
        const char* name;
        Close close;
        std::optional<QString> failure;
    } cases[] = {
        {"Escape, then written", Close::escape, std::nullopt},
        {"Close, then failed", Close::button, QStringLiteral("Cannot write the file: No space left on device")},
        {"the dashboard goes, then failed", Close::screenGoes, QStringLiteral("Cannot write the file: Stale file handle")},
        {"the dashboard goes, then written", Close::screenGoes, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int abandonedBefore = Job::abandonedRunning();
        QTemporaryDir dir;
        PersistenceService store{dir.path() + QStringLiteral("/history")};
        AppState state{AppState::Dependencies{{}, &store}};
        FakeSaveLocationPicker picker;
        QWidget window;
        window.resize(1000, 700);
        ErrorAlert alert(state, &window);
        const AnalysisResult result = sample();
        auto* view = new DashboardView(state, result, &window);
        view->setSaveLocationPicker(&picker);
        window.show();
        view->exportAction()->trigger();
        QPointer<ExportSheet> sheet = view->exportSheet();
        ASSERT_TRUE(sheet);
        HeldWrite held;
        sheet->setFileWriter(held.writer(c.failure));
        QTest::mouseClick(sheet->exportButton(), Qt::LeftButton);
        const QString out = dir.path() + QStringLiteral("/analysis_Projects.json");
        picker.answer(out);
        ASSERT_TRUE(held.waitUntilStarted());

        // The close returns while the write is still held.
        switch (c.close) {
        case Close::escape: QTest::keyClick(sheet, Qt::Key_Escape); break;
        case Close::button:
            EXPECT_EQ(sheet->cancelButton()->text(), QStringLiteral("Close"));
            QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
            break;
        case Close::screenGoes: delete view; view = nullptr; break;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(sheet);
        if (view) {
            EXPECT_FALSE(view->exportSheet());
        }
        EXPECT_FALSE(state.error());

        held.release();
        ASSERT_TRUE(processEventsUntil([&] { return state.findChildren<ExportTask*>().isEmpty() || state.error(); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(state.findChildren<ExportTask*>().isEmpty());
        if (c.failure) {
            ASSERT_TRUE(alert.box());
            EXPECT_EQ(alert.box()->text(), QStringLiteral("Export failed: ") + *c.failure);
            EXPECT_FALSE(QFile::exists(out));
        } else {
            EXPECT_FALSE(state.error());
            EXPECT_EQ(fileContents(out), ExportSheet::exportData(result, Format::json));
        }
        // Nothing was left to the process's exit.
        EXPECT_EQ(Job::abandonedRunning(), abandonedBefore);
    }
}

// Where the system gives the process no further thread, the export fails
// with the system's words and the sheet stays, as for a failed write.
TEST(ExportSheet, AWorkerThatCannotStartIsAFailureLikeAnyOther)
{
    Fixture f;
    const QString out = f.path(QStringLiteral("out.json"));
    const QByteArray seen = testsupport::runUnprivileged([&] {
        const rlimit none{0, 0};
        if (::setrlimit(RLIMIT_NPROC, &none) != 0)
            return QByteArray("no process limit");
        f.sheet.startExport(Format::json, out);
        if (!waitForTheWrite(f.sheet))
            return QByteArray("still writing");
        return QByteArray(f.sheet.isVisible() ? "sheet open|" : "sheet closed|") +
               (f.state.error() ? f.state.error()->errorDescription().toUtf8() : QByteArray("no error"));
    });
    EXPECT_EQ(seen.toStdString(), "sheet open|Export failed: Resource temporarily unavailable");
    EXPECT_FALSE(QFile::exists(out));
}

// The longest time between two turns of the event loop while it runs for
// `span`, with `repainted` (when given) asked to repaint on every turn.
std::chrono::milliseconds longestTurn(std::chrono::milliseconds span, QWidget* repainted = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (repainted)
            repainted->update();
    });
    tick.start();
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
    return std::chrono::milliseconds(std::max(longest, clock.elapsed() - last));
}

// An export into a FUSE mount whose server stopped, through the whole
// application: the window keeps answering while the write is stuck, with the
// sheet open or closed, and quitting ends within the shutdown's bound. The
// stuck write is abandoned; once the mount answers it ends on what it owns.
TEST(ExportSheet, AnExportIntoAStoppedMountLeavesTheWindowAnsweringAndQuitsInTime)
{
    testsupport::ScratchDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.path() + QStringLiteral("/source");
    const QString mountPoint = dir.path() + QStringLiteral("/mount");
    ASSERT_TRUE(QDir().mkpath(source));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    PersistenceService store{dir.path() + QStringLiteral("/history")};
    const AnalysisResult result = sample();

    for (const bool closeTheSheet : {false, true}) {
        SCOPED_TRACE(closeTheSheet ? "sheet closed before the quit" : "sheet open at the quit");
        const int abandonedBefore = Job::abandonedRunning();
        BindMount mount(source, mountPoint);
        if (!mount.isMounted())
            GTEST_SKIP() << mount.problem().toStdString();

        CorvellianspurApp::Options options;
        options.state = std::make_unique<AppState>(AppState::Dependencies{{}, &store});
        auto app = std::make_unique<CorvellianspurApp>(std::move(options));
        auto picker = std::make_unique<FakeSaveLocationPicker>();
        FakeSaveLocationPicker* answers = picker.get();
        app->mainWindow().contentView()->setSaveLocationPicker(std::move(picker));
        app->show();
        app->appState().setCurrentResult(result);
        app->appState().setCurrentView(AppView::dashboard);
        auto* dashboard = qobject_cast<DashboardView*>(app->mainWindow().contentView()->detailView());
        ASSERT_TRUE(dashboard);
        dashboard->exportAction()->trigger();
        ExportSheet* sheet = dashboard->exportSheet();
        ASSERT_TRUE(sheet);
        QTest::mouseClick(sheet->exportButton(), Qt::LeftButton);
        mount.stop();
        answers->answer(mountPoint + QStringLiteral("/analysis_Projects.json"));
        ASSERT_TRUE(processEventsUntil([] { return BindMount::threadsWaiting() >= 1; }));

        // A check that the window answers, not a timing: a write waited for
        // on the GUI thread would hold it for as long as the mount is stopped.
        EXPECT_LT(longestTurn(300ms, sheet), 100ms);
        EXPECT_EQ(writingLook(*sheet), "writing");
        EXPECT_FALSE(app->mainWindow().grab().isNull());
        if (closeTheSheet) {
            QTest::keyClick(sheet, Qt::Key_Escape);
            EXPECT_FALSE(dashboard->exportSheet());
            EXPECT_LT(longestTurn(100ms), 100ms);
        }

        const auto started = std::chrono::steady_clock::now();
        app.reset();
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_LT(took, Job::kStopWait + 1500ms);  // the bound is Job::kStopWait
        EXPECT_EQ(Job::abandonedRunning() - abandonedBefore, 1);

        mount.resume();
        ASSERT_TRUE(processEventsUntil([&] { return Job::abandonedRunning() == abandonedBefore; }));
        // It ended as every export does: the file whole, or none.
        const QString written = source + QStringLiteral("/analysis_Projects.json");
        if (QFile::exists(written)) {
            EXPECT_EQ(fileContents(written), ExportSheet::exportData(result, Format::json));
        }
        QFile::remove(written);
    }
    QCoreApplication::processEvents();
}

}  // namespace
