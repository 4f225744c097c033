#pragma once

#include "model/AnalysisResult.h"

#include <QAbstractButton>

class ElidingLabel;

// A row of the sidebar's "Recent" section: a plain button showing the last
// component of a stored result's path and its size. It selects no screen of
// its own; pressing it opens the result on the dashboard.
class RecentScanRow : public QAbstractButton
{
    Q_OBJECT

public:
    explicit RecentScanRow(const AnalysisResult& result, QWidget* parent = nullptr);

    const AnalysisResult& result() const { return m_result; }
    // The first line: the part of rootPath after its last "/".
    QString nameText() const;
    QString sizeText() const;

    // The name a row shows for a root path: the text after the last "/", or
    // the whole path where that is empty ("/").
    static QString nameForPath(const QString& rootPath);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AnalysisResult m_result;
    ElidingLabel* m_name;
    ElidingLabel* m_size;
};
