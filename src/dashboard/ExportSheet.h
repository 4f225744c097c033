#pragma once

#include "model/AnalysisResult.h"
#include "services/ExportTask.h"
#include "ui/SaveLocationPicker.h"

#include <QDialog>

#include <memory>
#include <optional>

class AppState;
class QButtonGroup;
class QLabel;
class QPushButton;
class Spinner;

// The sheet that writes the result on show to a file the user picks: the
// whole result as JSON (the history files' encoding) or its largest files as
// CSV. The format is the one chosen when "Export" is pressed; the file is
// written whole or not at all, and the sheet closes only once it is. A
// failure goes to the window's error alert and the sheet stays.
//
// The bytes are made and written on a worker (an ExportTask), so a slow or
// stopped disk never holds up the window. While it writes, the sheet shows a
// small spinner beside its buttons, "Export" and the format are disabled, and
// "Cancel" reads "Close": a write that has begun cannot be taken back, so
// closing the sheet (the button, Escape, or the sheet going with its screen)
// only stops showing it. The write then goes on to its end; a failure still
// reaches the error alert, a success leaves the file in place without a word.
class ExportSheet : public QDialog
{
    Q_OBJECT
public:
    enum class ExportFormat { json, csv };

    ExportSheet(AppState& state, const AnalysisResult& result, SaveLocationPicker& picker, QWidget* parent = nullptr);
    // A write still running is left to finish, in the care of the state.
    ~ExportSheet() override;

    ExportFormat exportFormat() const { return m_format; }
    void setExportFormat(ExportFormat format);

    // Asks for a location for the selected format; returns at once.
    void exportResult();
    // Starts writing the export of `format` to `path` on a worker; returns at
    // once. The sheet closes when the file is in place, or reports the
    // failure and stays.
    void startExport(ExportFormat format, const QString& path);
    // From startExport until the outcome has arrived (or the sheet was closed).
    bool isWriting() const { return m_task != nullptr; }
    // What writes the bytes, on the worker; by default ExportTask::writeWhole.
    // For tests and pictures that need a write that takes its time.
    void setFileWriter(ExportTask::Write write) { m_write = std::move(write); }

    // "JSON" / "CSV", the segment labels and stored texts.
    static QString rawValue(ExportFormat format);
    static std::optional<ExportFormat> formatFromRawValue(const QString& text);
    static QString fileExtension(ExportFormat format);
    // "analysis_" + the root name made safe for a file name + "." + extension.
    static QString proposedFileName(const QString& rootName, ExportFormat format);
    // The data of an export. Throws Error.
    static QByteArray exportData(const AnalysisResult& result, ExportFormat format);

    QPushButton* exportButton() const { return m_export; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* segment(ExportFormat format) const;
    // Shown while the sheet writes.
    Spinner* spinner() const { return m_spinner; }
    // The picker's title, "Format", before its segments.
    QLabel* formatTitle() const { return m_formatTitle; }

protected:
    void done(int result) override;

private:
    void saveLocationChosen(ExportFormat format, const std::optional<QString>& path);
    void writeFinished();
    void setWriting(bool writing);
    // Hands a running write over to the state, which outlives every screen,
    // so that its failure still reaches the alert.
    void leaveWriteToFinish();

    AppState& m_state;
    std::shared_ptr<const AnalysisResult> m_result;
    SaveLocationPicker& m_picker;
    ExportFormat m_format = ExportFormat::json;
    QButtonGroup* m_segments;
    QLabel* m_formatTitle = nullptr;
    QPushButton* m_export;
    QPushButton* m_cancel;
    Spinner* m_spinner = nullptr;
    ExportTask::Write m_write;
    // The running write, a child of the sheet while the sheet shows it.
    ExportTask* m_task = nullptr;
};
