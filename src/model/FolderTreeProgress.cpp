#include "model/FolderTreeProgress.h"

// Placeholder: the real texts come with the folder-tree builder.

std::optional<double> FolderTreeProgress::estimatedTimeRemaining(const QDateTime&) const { return std::nullopt; }

QString FolderTreeProgress::detailText() const { return {}; }

QString rawValue(FolderTreeProgress::Phase phase)
{
    switch (phase) {
    case FolderTreeProgress::Phase::enumerating:
        return QStringLiteral("Scanning folders...");
    case FolderTreeProgress::Phase::building:
        return QStringLiteral("Building tree...");
    case FolderTreeProgress::Phase::complete:
        return QStringLiteral("Complete");
    case FolderTreeProgress::Phase::cancelled:
        return QStringLiteral("Cancelled");
    }
    return {};
}

std::optional<FolderTreeProgress::Phase> folderTreePhaseFromRawValue(QStringView text)
{
    using P = FolderTreeProgress::Phase;
    for (P p : {P::enumerating, P::building, P::complete, P::cancelled}) {
        if (text == rawValue(p))
            return p;
    }
    return std::nullopt;
}
