#include "services/PersistenceService.h"

#include "model/ResultJson.h"

#include <QDir>
#include <QStandardPaths>

// Placeholder implementation: the store itself is still to be written.

QByteArray JsonEncoder::encode(const AnalysisResult& result) const { return ResultJson::encode(result); }
QByteArray JsonEncoder::encode(const FolderInfo& folder) const { return ResultJson::encode(folder); }

PersistenceService& PersistenceService::shared()
{
    static PersistenceService instance;
    return instance;
}

PersistenceService::PersistenceService()
{
    open(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Corvellianspur"));
}

PersistenceService::PersistenceService(const QString& storageFolder) { open(storageFolder); }

void PersistenceService::open(const QString& folder)
{
    m_storageURL = folder;
    QDir().mkpath(folder);
}

void PersistenceService::save(const AnalysisResult&) {}
std::vector<AnalysisResult> PersistenceService::loadHistory() { return {}; }
void PersistenceService::remove(const AnalysisResult&) {}
JsonEncoder PersistenceService::makeEncoder() { return {}; }
QByteArray PersistenceService::exportCSV(const AnalysisResult&) { return {}; }
