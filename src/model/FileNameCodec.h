#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <string_view>

// File names on Linux are bytes; the program keeps them, and the paths made
// of them, as text. This is the one translation between the two, and it
// loses nothing: decode(bytes) then encode() gives the same bytes back.
//
// Valid UTF-8 decodes as usual. Every byte that is not part of a valid UTF-8
// sequence becomes one code point of U+10EF80..U+10EFFF (byte 0x80 to U+10EF80,
// 0xFF to U+10EFFF; ASCII is always valid). The range lies in a private use
// plane that no font draws and that QString, the JSON form and QJsonDocument
// carry as it stands. A name whose valid UTF-8 spells a code point of that
// range has each of that sequence's bytes escaped the same way, so the bytes
// come back unchanged there too.
//
//   const QString path = FileNameCodec::decode(rawBytes);     // kept, stored, shown
//   ::open(FileNameCodec::encode(path).constData(), O_RDONLY);  // the very file
class FileNameCodec
{
public:
    static QString decode(std::string_view bytes);
    static QString decode(const QByteArray& bytes) { return decode(std::string_view(bytes.constData(), size_t(bytes.size()))); }
    // The bytes of `text`. An unpaired surrogate (never made by decode) is
    // written as U+FFFD.
    static QByteArray encode(QStringView text);

    // The code point that stands for a byte that is not text, and back.
    static bool isEscapedByte(char32_t c) { return c >= kFirst && c <= kLast; }
    static char32_t escapedByte(unsigned char byte) { return kFirst + (byte - 0x80); }
    static unsigned char byteOf(char32_t escaped) { return static_cast<unsigned char>(escaped - kFirst + 0x80); }

    // True when `text` holds no escaped byte: its bytes are valid UTF-8.
    static bool isText(QStringView text);

    // A form of the path to hand to a person or another program as text:
    // the text itself when it is valid text, else the bytes as a POSIX shell
    // reads them back, $'...' with each byte that is not text as \xHH and
    // backslash, single quote and control characters escaped
    // ("/d/bad\xff.dat" becomes $'/d/bad\xff.dat').
    static QString shellForm(QStringView text);

    // The file URL of an absolute path, its bytes percent-encoded; empty for
    // a path that does not begin with "/".
    static QUrl fileUrl(QStringView path);
    // The path of a local file URL, decoded from the URL's bytes; empty for
    // any other URL.
    static QString pathOfUrl(const QUrl& url);

private:
    static constexpr char32_t kFirst = 0x10EF80;
    static constexpr char32_t kLast = 0x10EFFF;
};
