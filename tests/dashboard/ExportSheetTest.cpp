#include "dashboard/ExportSheet.h"

#include "support/FakeSaveLocationPicker.h"
#include "support/PaletteSwitch.h"
#include "support/TestSupport.h"

#include "app/ErrorAlert.h"
#include "dashboard/DashboardView.h"
#include "model/FileNameCodec.h"
#include "services/PersistenceService.h"
#include "state/AppState.h"
#include "ui/AccentColor.h"

#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <gtest/gtest.h>

using testsupport::fileContents;

namespace {

using Format = ExportSheet::ExportFormat;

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
        const bool written = f.sheet.write(Format::json, target);
        const bool reported = f.state.error() && f.state.error()->kind() == AppError::Kind::exportFailed;
        return QByteArray(written ? "written" : "failed") + (reported ? " reported" : "");
    });
    EXPECT_EQ(outcome, QByteArray("failed reported"));
    EXPECT_EQ(fileContents(target), QByteArray("old contents"));
    ::chmod(QFile::encodeName(folder).constData(), 0755);

    // A folder that is not there fails the same way, with the sheet staying open.
    QTest::mouseClick(f.sheet.exportButton(), Qt::LeftButton);
    f.picker.answer(f.path(QStringLiteral("gone/out.json")));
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

}  // namespace
