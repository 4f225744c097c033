/*
 * Builds a centred column of three labels and a Cancel button, and fills the labels from the
 * application state. Each scanProgressChanged signal leads to refresh(), which reads the progress
 * afresh from m_state, so the view keeps no copy that could go stale. Cancel just passes the
 * request on to the state.
 */
#include "app/ScanningView.h"

#include "app/AppState.h"
#include "model/Formatting.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ScanningView::ScanningView(AppState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    m_phase = new QLabel(this);
    m_phase->setObjectName(QStringLiteral("scanningPhase"));
    QFont big = m_phase->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    m_phase->setFont(big);
    m_counts = new QLabel(this);
    m_counts->setObjectName(QStringLiteral("scanningCounts"));
    m_path = new QLabel(this);
    // Keeps QLabel from guessing that a path with angle brackets in it is rich text.
    m_path->setTextFormat(Qt::PlainText);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelScanButton"));
    for (QLabel* label : {m_phase, m_counts, m_path}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addWidget(cancel, 0, Qt::AlignCenter);
    layout->addStretch();

    connect(cancel, &QPushButton::clicked, this, [this] { m_state.cancelScan(); });
    connect(&m_state, &AppState::scanProgressChanged, this, &ScanningView::refresh);
    // The signal reports later changes only, so the labels are filled once here.
    refresh();
}

void ScanningView::refresh()
{
    const auto& progress = m_state.scanProgress();
    // Without progress the first phase is shown, and the other two labels are emptied so that no
    // figures stay from before.
    if (!progress) {
        m_phase->setText(rawValue(ScanPhase::initializing));
        m_counts->clear();
        m_path->clear();
        return;
    }
    m_phase->setText(rawValue(progress->phase));
    m_counts->setText(formatNumber(progress->filesScanned) + QStringLiteral(" files, ")
                      + formatNumber(progress->foldersScanned) + QStringLiteral(" folders, ")
                      + formatByteCount(progress->bytesScanned));
    m_path->setText(progress->currentPath);
}
