/*
 * Maps a standard key to the sequences that trigger it and tests key presses against them. The
 * call runs from matches through bindings to withFallback, which turns to the fixed switch in
 * plainForm only when the platform list holds no usable entry. Nothing is cached, so each call
 * asks Qt for the platform's bindings afresh.
 */
#include "ui/StandardKeys.h"

#include <QKeyEvent>

QKeySequence StandardKeys::plainForm(QKeySequence::StandardKey key)
{
    using K = QKeySequence;
    switch (key) {
    case K::Quit: return QKeySequence(Qt::CTRL | Qt::Key_Q);
    case K::Close: return QKeySequence(Qt::CTRL | Qt::Key_W);
    case K::New: return QKeySequence(Qt::CTRL | Qt::Key_N);
    case K::Open: return QKeySequence(Qt::CTRL | Qt::Key_O);
    case K::Save: return QKeySequence(Qt::CTRL | Qt::Key_S);
    case K::Copy: return QKeySequence(Qt::CTRL | Qt::Key_C);
    case K::Cut: return QKeySequence(Qt::CTRL | Qt::Key_X);
    case K::Paste: return QKeySequence(Qt::CTRL | Qt::Key_V);
    case K::SelectAll: return QKeySequence(Qt::CTRL | Qt::Key_A);
    case K::Find: return QKeySequence(Qt::CTRL | Qt::Key_F);
    case K::Undo: return QKeySequence(Qt::CTRL | Qt::Key_Z);
    case K::Print: return QKeySequence(Qt::CTRL | Qt::Key_P);
    case K::Refresh: return QKeySequence(Qt::CTRL | Qt::Key_R);
    case K::HelpContents: return QKeySequence(Qt::Key_F1);
    case K::Delete: return QKeySequence(Qt::Key_Delete);
    default: return {};
    }
}

QList<QKeySequence> StandardKeys::withFallback(const QList<QKeySequence>& platform, QKeySequence::StandardKey key)
{
    // A list can have entries that are all empty sequences, so its length alone proves nothing.
    // One usable entry returns the list whole, empty entries included.
    for (const QKeySequence& s : platform) {
        if (!s.isEmpty())
            return platform;
    }
    const QKeySequence plain = plainForm(key);
    if (plain.isEmpty())
        return {};
    return {plain};
}

QList<QKeySequence> StandardKeys::bindings(QKeySequence::StandardKey key)
{
    return withFallback(QKeySequence::keyBindings(key), key);
}

bool StandardKeys::matches(const QKeyEvent* event, QKeySequence::StandardKey key)
{
    if (!event)
        return false;
    // The key and its modifiers form a sequence of one chord, so a binding of several chords never
    // gives ExactMatch here.
    const QKeySequence pressed(event->keyCombination());
    for (const QKeySequence& s : bindings(key)) {
        if (s.matches(pressed) == QKeySequence::ExactMatch)
            return true;
    }
    return false;
}
