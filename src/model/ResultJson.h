#pragma once

#include "model/AnalysisResult.h"
#include "model/FolderInfo.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>

// The JSON form of a result, shared by the history files and the JSON export:
// pretty-printed, the members of every object sorted by key, UUIDs in upper
// case, dates as whole-second UTC texts ("2025-03-01T14:05:09Z"), and no
// "folderTree" member when the result has no tree.
//
// Reading is strict: the text must hold one object with every required member
// of the right type; integers must be written without fraction or exponent and
// fit 64 bits; UUIDs, dates and the enumeration texts must be exact. The first
// violation fails the whole result with an Error whose description names the
// member and what was wrong ("result.largestFiles[2].size: expected an integer,
// found 1.5"). Members nobody knows are ignored.
class ResultJson
{
public:
    // Throws Error when the scan duration is not a finite number.
    static QByteArray encode(const AnalysisResult& result);
    static QByteArray encode(const FolderInfo& folder);

    // Throws Error on any malformed or mistyped input.
    static AnalysisResult decodeResult(QByteArrayView text);
    static FolderInfo decodeFolder(QByteArrayView text);

    // "0E7B3B52-2D1A-4C55-9C3E-5B1D0C4F4A11"
    static QString uuidText(const QUuid& id);
    // Exactly 36 characters, 8-4-4-4-12 hexadecimal digits (either case) with hyphens.
    static std::optional<QUuid> parseUuid(QStringView text);
};
