#pragma once

#include <QKeySequence>
#include <QList>

class QKeyEvent;

// The platform's key bindings of a standard key, or its plain Ctrl form when
// the platform's key scheme gives none (some desktop themes leave Quit or
// Close empty): Quit is Ctrl+Q, Close Ctrl+W, Copy Ctrl+C, and so on.
class StandardKeys
{
public:
    static QList<QKeySequence> bindings(QKeySequence::StandardKey key);
    // `platform` when it holds a binding, else the plain Ctrl form of `key`
    // (empty for a key that has none).
    static QList<QKeySequence> withFallback(const QList<QKeySequence>& platform, QKeySequence::StandardKey key);
    // The plain Ctrl form of `key`, or an empty sequence.
    static QKeySequence plainForm(QKeySequence::StandardKey key);
    // Whether the key press is one of `key`'s bindings.
    static bool matches(const QKeyEvent* event, QKeySequence::StandardKey key);
};
