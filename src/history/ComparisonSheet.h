#pragma once

#include "model/AnalysisResult.h"

#include <QDialog>

class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The comparison of two stored scans, a sheet of 700 x 500 over the main
// window: the older scan under "Before", the newer under "After" and, between
// them, the change of total size, files, folders and maximum depth. "Done"
// (also Return) closes it. It only reads the two scans.
class ComparisonSheet : public QDialog
{
    Q_OBJECT

public:
    ComparisonSheet(const AnalysisResult& scan1, const AnalysisResult& scan2, QWidget* parent = nullptr);

    const AnalysisResult& scan1() const { return m_scan1; }
    const AnalysisResult& scan2() const { return m_scan2; }
    QPushButton* doneButton() const { return m_done; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* scanColumn(const QString& title, const AnalysisResult& scan);
    // Its rows stand level with those of `scanColumn`.
    QWidget* changeColumn(const QWidget* scanColumn);
    void syncColors();

    AnalysisResult m_scan1;
    AnalysisResult m_scan2;
    QPushButton* m_done = nullptr;
};
