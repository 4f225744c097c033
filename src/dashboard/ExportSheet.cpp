#include "dashboard/ExportSheet.h"

#include "model/AppError.h"
#include "model/Error.h"
#include "model/FileNameCodec.h"
#include "services/PersistenceService.h"
#include "state/AppState.h"
#include "ui/ProminentButton.h"
#include "ui/Spinner.h"
#include "ui/TextLabel.h"
#include "ui/Theme.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 300;
constexpr int kPadding = 30;
constexpr int kPickerWidth = 200;
constexpr int kSpinnerDiameter = 12;
}  // namespace

ExportSheet::ExportSheet(AppState& state, const AnalysisResult& result, SaveLocationPicker& picker, QWidget* parent)
    : QDialog(parent), m_state(state), m_result(std::make_shared<const AnalysisResult>(result)), m_picker(picker),
      m_segments(new QButtonGroup(this)),
      m_export(new ProminentButton(QStringLiteral("Export"))), m_cancel(new QPushButton(QStringLiteral("Cancel")))
{
    setObjectName(QStringLiteral("exportSheet"));
    setWindowTitle(QStringLiteral("Export Analysis"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(kWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(20);
    column->setSizeConstraint(QLayout::SetFixedSize);

    auto* title = new TextLabel(QStringLiteral("Export Analysis"), this);
    title->setFont(Theme::font(Theme::TextStyle::headline));
    column->addWidget(title, 0, Qt::AlignHCenter);

    // The segmented "Format" picker: its title, then one segment per format.
    auto* picker_ = new QWidget(this);
    picker_->setObjectName(QStringLiteral("formatPicker"));
    picker_->setAccessibleName(QStringLiteral("Format"));
    picker_->setFixedWidth(kPickerWidth);
    auto* row = new QHBoxLayout(picker_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Theme::kSpacing);
    m_formatTitle = new TextLabel(QStringLiteral("Format"), picker_);
    m_formatTitle->setObjectName(QStringLiteral("formatTitle"));
    row->addWidget(m_formatTitle);
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    row->addLayout(segments, 1);
    for (ExportFormat format : {ExportFormat::json, ExportFormat::csv}) {
        auto* segment = new QPushButton(rawValue(format), picker_);
        segment->setCheckable(true);
        segment->setAutoDefault(false);
        segment->setChecked(format == m_format);
        // A segment needs its text and the button's margins, not the width a
        // dialog's push button is given by the style: two of those and the
        // title would not fit the picker's width.
        const int margin = segment->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, segment);
        segment->setMinimumWidth(segment->fontMetrics().horizontalAdvance(segment->text()) + 2 * margin + 4);
        m_segments->addButton(segment, int(format));
        segments->addWidget(segment, 1);
    }
    m_segments->setExclusive(true);
    connect(m_segments, &QButtonGroup::idClicked, this, [this](int id) { m_format = ExportFormat(id); });
    column->addWidget(picker_, 0, Qt::AlignHCenter);

    // The buttons, centred, with the spinner of a running write before them
    // and as much room after them, so that they stay in place when it shows.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(Theme::kSpacing);
    m_cancel->setAutoDefault(false);
    // Wide enough for both its texts, so that nothing moves when it changes.
    m_cancel->setText(QStringLiteral("Close"));
    const int closeWidth = m_cancel->sizeHint().width();
    m_cancel->setText(QStringLiteral("Cancel"));
    m_cancel->setMinimumWidth(std::max(closeWidth, m_cancel->sizeHint().width()));
    m_export->setDefault(true);
    m_export->setAutoDefault(true);
    m_spinner = new Spinner(kSpinnerDiameter, this);
    m_spinner->setObjectName(QStringLiteral("exportSpinner"));
    m_spinner->setAccessibleName(QStringLiteral("Writing"));
    QSizePolicy keepRoom = m_spinner->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_spinner->setSizePolicy(keepRoom);
    m_spinner->hide();
    buttons->addStretch(1);
    buttons->addWidget(m_spinner, 0, Qt::AlignVCenter);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_export);
    buttons->addSpacing(kSpinnerDiameter + Theme::kSpacing);
    buttons->addStretch(1);
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_export, &QPushButton::clicked, this, &ExportSheet::exportResult);
}

ExportSheet::~ExportSheet() { leaveWriteToFinish(); }

QPushButton* ExportSheet::segment(ExportFormat format) const
{
    return static_cast<QPushButton*>(m_segments->button(int(format)));
}

void ExportSheet::setExportFormat(ExportFormat format)
{
    m_format = format;
    segment(format)->setChecked(true);
}

QString ExportSheet::rawValue(ExportFormat format)
{
    return format == ExportFormat::json ? QStringLiteral("JSON") : QStringLiteral("CSV");
}

std::optional<ExportSheet::ExportFormat> ExportSheet::formatFromRawValue(const QString& text)
{
    if (text == QLatin1String("JSON"))
        return ExportFormat::json;
    if (text == QLatin1String("CSV"))
        return ExportFormat::csv;
    return std::nullopt;
}

QString ExportSheet::fileExtension(ExportFormat format)
{
    return format == ExportFormat::json ? QStringLiteral("json") : QStringLiteral("csv");
}

QString ExportSheet::proposedFileName(const QString& rootName, ExportFormat format)
{
    // A name that a save dialog can take as it stands: no folder separator,
    // no control characters, no byte of a name that is not text.
    QString safe;
    safe.reserve(rootName.size());
    bool kept = false;
    for (qsizetype i = 0; i < rootName.size(); ++i) {
        const QChar c = rootName.at(i);
        if (c.isHighSurrogate() && i + 1 < rootName.size() && rootName.at(i + 1).isLowSurrogate()) {
            const bool escaped = FileNameCodec::isEscapedByte(QChar::surrogateToUcs4(c, rootName.at(i + 1)));
            if (escaped) {
                safe += QLatin1Char('_');
            } else {
                safe += c;
                safe += rootName.at(i + 1);
            }
            kept = kept || !escaped;
            ++i;
            continue;
        }
        const bool bad = c == QLatin1Char('/') || c.category() == QChar::Other_Control
                         || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph;
        safe += bad ? QChar(QLatin1Char('_')) : c;
        kept = kept || !bad;
    }
    if (!kept)
        safe = QStringLiteral("root");
    return QStringLiteral("analysis_") + safe + QLatin1Char('.') + fileExtension(format);
}

QByteArray ExportSheet::exportData(const AnalysisResult& result, ExportFormat format)
{
    if (format == ExportFormat::csv)
        return PersistenceService::exportCSV(result);
    return PersistenceService::makeEncoder().encode(result);
}

void ExportSheet::exportResult()
{
    if (isWriting())
        return;
    // The format of this export is fixed now: the name, the type and the data agree.
    const ExportFormat format = m_format;
    SaveLocationPicker::Request request;
    request.proposedName = proposedFileName(m_result->rootName, format);
    request.filter = format == ExportFormat::json ? QStringLiteral("JSON (*.json)")
                                                  : QStringLiteral("CSV (*.csv)");
    request.defaultSuffix = fileExtension(format);
    m_picker.pick(this, request, [self = QPointer<ExportSheet>(this), format](std::optional<QString> path) {
        if (self)
            self->saveLocationChosen(format, path);
    });
}

void ExportSheet::saveLocationChosen(ExportFormat format, const std::optional<QString>& path)
{
    if (!path || path->isEmpty())
        return;
    startExport(format, *path);
}

void ExportSheet::startExport(ExportFormat format, const QString& path)
{
    if (isWriting())
        return;
    // The worker holds its own share of the result: the sheet may go first.
    m_task = new ExportTask(
        path, [result = m_result, format] { return exportData(*result, format); }, m_write, this);
    connect(m_task, &ExportTask::finished, this, &ExportSheet::writeFinished);
    setWriting(true);
    m_task->start();
}

void ExportSheet::writeFinished()
{
    ExportTask* task = std::exchange(m_task, nullptr);
    task->deleteLater();
    setWriting(false);
    if (const std::optional<Error>& failure = task->failure()) {
        m_state.setError(AppError::exportFailed(*failure));
        return;
    }
    accept();
}

void ExportSheet::setWriting(bool writing)
{
    m_export->setEnabled(!writing);
    for (QAbstractButton* segment : m_segments->buttons())
        segment->setEnabled(!writing);
    // A write that has begun cannot be taken back: the button only closes the sheet.
    m_cancel->setText(writing ? QStringLiteral("Close") : QStringLiteral("Cancel"));
    m_spinner->setVisible(writing);
}

void ExportSheet::done(int result)
{
    // Closed while writing: the write goes on without the sheet.
    leaveWriteToFinish();
    QDialog::done(result);
}

void ExportSheet::leaveWriteToFinish()
{
    if (!m_task)
        return;
    ExportTask* task = std::exchange(m_task, nullptr);
    disconnect(task, nullptr, this, nullptr);
    // The state outlives every screen and window; destroying it waits for the
    // write until the shutdown's deadline, as it does for its own save.
    task->setParent(&m_state);
    AppState* state = &m_state;
    connect(task, &ExportTask::finished, task, [state, task] {
        if (const std::optional<Error>& failure = task->failure())
            state->setError(AppError::exportFailed(*failure));
        task->deleteLater();
    });
    setWriting(false);
}
