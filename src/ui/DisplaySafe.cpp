/*
 * Turns a string into one that shows on a single line, walking its UTF-16 units. A first pass
 * hands the string back unchanged when nothing in it needs care; otherwise a second pass rebuilds
 * it. Surrogate pairs are joined before anything is decided, since escaped file name bytes arrive
 * as pairs too.
 */
#include "ui/DisplaySafe.h"

#include "model/FileNameCodec.h"

namespace {

bool needsEscape(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    // Line and paragraph separators, and the marks that turn text around.
    return c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           c == 0x200E || c == 0x200F || c == 0x061C;
}

QString escape(char32_t c)
{
    switch (c) {
    case U'\n': return QStringLiteral("\\n");
    case U'\r': return QStringLiteral("\\r");
    case U'\t': return QStringLiteral("\\t");
    default: break;
    }
    // Two digits hold everything up to 0xFF, so 0x7F gives "\x7f"; the rest of what needsEscape
    // picks ends at 0x2069 and fits in four.
    if (c <= 0xFF)
        return QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    return QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
}

} // namespace

QString displaySafe(const QString& text)
{
    // Even a valid surrogate pair ends this pass, because only the loop below can tell an ordinary
    // character from an escaped byte.
    bool clean = true;
    for (QChar ch : text) {
        if (needsEscape(ch.unicode()) || ch.isSurrogate()) {
            clean = false;
            break;
        }
    }
    if (clean)
        return text;
    QString out;
    out.reserve(text.size() + 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (ch.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(ch, text.at(i + 1));
            if (FileNameCodec::isEscapedByte(c)) {
                // A byte of a name that is not text.
                out += QStringLiteral("\\x%1").arg(uint(FileNameCodec::byteOf(c)), 2, 16, QLatin1Char('0'));
            } else {
                out += ch;
                out += text.at(i + 1);
            }
            // Steps over the low half, which would otherwise be replaced as a lone one.
            ++i;
            continue;
        }
        if (ch.isSurrogate()) {
            // A lone half of a pair (a name that was not valid UTF-16).
            out += QChar(QChar::ReplacementCharacter);
            continue;
        }
        if (needsEscape(ch.unicode()))
            out += escape(ch.unicode());
        else
            out += ch;
    }
    return out;
}
