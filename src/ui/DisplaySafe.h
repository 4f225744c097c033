#pragma once

#include <QString>

// A file name, path or error text made safe to show on one line: control
// characters become visible escapes ("\n", "\t", "\r", "\x1b", "\u2028"),
// a backslash stays as it is; a byte of a file name that is not text (see
// FileNameCodec) shows as "\xff". The text is meant for Qt::PlainText labels.
QString displaySafe(const QString& text);
