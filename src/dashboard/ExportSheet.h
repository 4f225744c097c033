#pragma once

#include "model/AnalysisResult.h"
#include "ui/SaveLocationPicker.h"

#include <QDialog>

#include <optional>

class AppState;
class QButtonGroup;
class QLabel;
class QPushButton;

// The sheet that writes the result on show to a file the user picks: the
// whole result as JSON (the history files' encoding) or its largest files as
// CSV. The format is the one chosen when "Export" is pressed; the file is
// written whole or not at all, and the sheet closes only once it is. A
// failure goes to the window's error alert and the sheet stays.
class ExportSheet : public QDialog
{
    Q_OBJECT
public:
    enum class ExportFormat { json, csv };

    ExportSheet(AppState& state, const AnalysisResult& result, SaveLocationPicker& picker, QWidget* parent = nullptr);

    ExportFormat exportFormat() const { return m_format; }
    void setExportFormat(ExportFormat format);

    // Asks for a location for the selected format; returns at once.
    void exportResult();
    // Writes the export of `format` to `path`; true when it was written.
    bool write(ExportFormat format, const QString& path);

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
    // The picker's title, "Format", before its segments.
    QLabel* formatTitle() const { return m_formatTitle; }

private:
    void saveLocationChosen(ExportFormat format, const std::optional<QString>& path);

    AppState& m_state;
    AnalysisResult m_result;
    SaveLocationPicker& m_picker;
    ExportFormat m_format = ExportFormat::json;
    QButtonGroup* m_segments;
    QLabel* m_formatTitle = nullptr;
    QPushButton* m_export;
    QPushButton* m_cancel;
};
