/*
 * Adds a kind to Error, so that a handler can tell the cases apart without parsing the message;
 * the constructor is private, and the static functions pair each kind with its text.
 */
#pragma once

#include "model/Error.h"

// What the history store fails with (besides the file system's own errors).
class PersistenceError : public Error
{
public:
    enum class Kind { directoryNotAccessible, encodingFailed };

    static PersistenceError directoryNotAccessible(const QString& underlyingDescription)
    {
        return PersistenceError(Kind::directoryNotAccessible,
                                QStringLiteral("Storage directory not accessible: ") + underlyingDescription);
    }
    static PersistenceError encodingFailed()
    {
        return PersistenceError(Kind::encodingFailed, QStringLiteral("Failed to encode data"));
    }

    Kind kind() const { return m_kind; }

private:
    PersistenceError(Kind kind, QString text) : Error(std::move(text)), m_kind(kind) {}
    Kind m_kind;
};
