/*
 * Translates file-name bytes to QString text and back without loss, and renders such text for
 * shells and file URLs. decode gives bytes that are not valid UTF-8 a reserved code point each,
 * and encode turns each of those back into its single byte. These code points need a surrogate
 * pair in UTF-16, so encode and isText skip the walk by code point when the text has no surrogate.
 * The URL functions go through encode and decode, so that percent-encoding works on the raw bytes.
 */
#include "model/FileNameCodec.h"

namespace {

void appendCodePoint(QString& out, char32_t c)
{
    if (c < 0x10000) {
        out.append(QChar(char16_t(c)));
    } else {
        // Escaped bytes take this branch: 0xFF, kept as U+10EFFF, becomes the pair 0xDBFB 0xDFFF.
        out.append(QChar(QChar::highSurrogate(c)));
        out.append(QChar(QChar::lowSurrogate(c)));
    }
}

// Expects no surrogate in `c`; forEachCodePoint has replaced lone ones by then. U+00E9 takes the
// two-byte branch and gives C3 A9.
void appendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

// Calls `visit(char32_t)` for each code point of `text`; an unpaired
// surrogate comes as U+FFFD.
template <typename Visit>
void forEachCodePoint(QStringView text, Visit&& visit)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        // The bound is tested before text[i + 1] is read, so a high surrogate at the very end
        // falls through to the replacement.
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c)) {
            c = QChar::ReplacementCharacter;
        }
        visit(c);
    }
}

bool hasSurrogate(QStringView text)
{
    for (QChar ch : text)
        if (ch.isSurrogate())
            return true;
    return false;
}

const char kHex[] = "0123456789abcdef";

}  // namespace

QString FileNameCodec::decode(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    // A name that is ASCII throughout returns early; otherwise `i` marks the prefix that is copied
    // in one go.
    while (i < n && p[i] < 0x80)
        ++i;
    if (i == n)
        return QString::fromLatin1(bytes.data(), qsizetype(n));

    QString out;
    // A starting size only: an escaped byte takes two UTF-16 units, so the string may still grow.
    out.reserve(qsizetype(n));
    out.append(QLatin1String(bytes.data(), qsizetype(i)));
    while (i < n) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            out.append(QChar(lead));
            ++i;
            continue;
        }
        // Well-formed UTF-8 only (RFC 3629): no overlong forms, no
        // surrogates, nothing above U+10FFFF.
        size_t length = 0;
        char32_t c = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
            // The second byte's range narrows after four leads: below A0 after E0 and below 90
            // after F0 would be overlong, above 9F after ED a surrogate, above 8F after F4 beyond
            // U+10FFFF.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        // The length is still 0 for a stray continuation byte and for leads C0, C1 and F5 to FF.
        // The bound keeps a sequence cut off at the end from being read past the buffer.
        bool valid = length > 0 && i + length <= n;
        for (size_t k = 1; valid && k < length; ++k) {
            const unsigned char next = p[i + k];
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                valid = false;
            else
                c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            // The lead byte alone; what follows is looked at afresh.
            appendCodePoint(out, escapedByte(lead));
            // Moving on by one byte keeps valid text that follows: in E2 82 41, E2 and then 82 are
            // escaped, and 41 still decodes as "A".
            ++i;
            continue;
        }
        // F4 8E BE 80 spells U+10EF80. Kept as that one code point, it would encode to the single
        // byte 80; as four escaped bytes it comes back whole.
        if (isEscapedByte(c)) {
            // Text that would read back as escaped bytes: its bytes escaped.
            for (size_t k = 0; k < length; ++k)
                appendCodePoint(out, escapedByte(p[i + k]));
        } else {
            appendCodePoint(out, c);
        }
        i += length;
    }
    return out;
}

QByteArray FileNameCodec::encode(QStringView text)
{
    // Escaped bytes lie beyond the basic plane: without a surrogate, the text
    // is plain UTF-8.
    if (!hasSurrogate(text))
        return text.toUtf8();
    QByteArray out;
    out.reserve(text.size() * 2);
    forEachCodePoint(text, [&](char32_t c) {
        if (isEscapedByte(c))
            out.append(char(byteOf(c)));
        else
            appendUtf8(out, c);
    });
    return out;
}

bool FileNameCodec::isText(QStringView text)
{
    if (!hasSurrogate(text))
        return true;
    bool clean = true;
    // Surrogates alone prove nothing, as an emoji has them too, so each code point is tested.
    forEachCodePoint(text, [&](char32_t c) { clean = clean && !isEscapedByte(c); });
    return clean;
}

QString FileNameCodec::shellForm(QStringView text)
{
    // Valid text comes back as it stands, with no quotes added.
    if (isText(text))
        return text.toString();
    QString out = QStringLiteral("$'");
    const auto hexByte = [&](unsigned byte) {
        out.append(QLatin1String("\\x"));
        out.append(QLatin1Char(kHex[byte >> 4]));
        out.append(QLatin1Char(kHex[byte & 0xF]));
    };
    forEachCodePoint(text, [&](char32_t c) {
        // Tested first, since an escaped code point would otherwise reach the last branch and be
        // written as a character.
        if (isEscapedByte(c)) {
            hexByte(byteOf(c));
        } else if (c == U'\\' || c == U'\'') {
            out.append(QLatin1Char('\\'));
            out.append(QChar(char16_t(c)));
        } else if (c == U'\n') {
            out.append(QLatin1String("\\n"));
        } else if (c == U'\t') {
            out.append(QLatin1String("\\t"));
        } else if (c == U'\r') {
            out.append(QLatin1String("\\r"));
        } else if (c < 0x20 || c == 0x7F) {
            hexByte(unsigned(c));
        } else {
            appendCodePoint(out, c);
        }
    });
    out.append(QLatin1Char('\''));
    return out;
}

// A literal "%", "?" or "#" is not in the list of kept characters, so it is encoded and cannot be
// taken for an escape, a query or a fragment. Byte FF becomes %FF.
QUrl FileNameCodec::fileUrl(QStringView path)
{
    if (path.isEmpty() || path.front() != QLatin1Char('/'))
        return {};
    // Everything but the characters a path segment may hold plainly is
    // percent-encoded, bytes that are not text included.
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + encode(path).toPercentEncoding("/!$&'()*+,;=:@"),
                             QUrl::StrictMode);
}

QString FileNameCodec::pathOfUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    if (!url.host().isEmpty())
        return url.toLocalFile();  // a path on another machine: as the URL spells it
    // The fully encoded path is pure ASCII, so toLatin1 loses nothing, and %FF reaches decode as
    // the byte FF rather than as text already converted by QUrl.
    return decode(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}
