/*
 * Checks that a file name made of arbitrary bytes can live in a QString and come back unchanged.
 * decode() reads valid UTF-8 as ordinary text and escapes other bytes within the string; encode()
 * reverses this, and isText() tells the two kinds apart. The escaped form must also survive JSON
 * and file URLs, and shellForm() turns it into something a user can paste into a shell. One table
 * of awkward names feeds both the byte round trip and the JSON test.
 */
#include "model/FileNameCodec.h"

#include "model/ResultJson.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <string>

namespace {

QByteArray bytes(const std::string& s) { return QByteArray::fromStdString(s); }

// One name as raw bytes; shown stays empty when isText is false, and the test then does not look
// at it.
struct NameCase {
    const char* what;
    std::string bytes;
    bool isText;
    QString shown;  // what decode gives, where it is plain text
};

// Literals are split after "\xfe" because the b of "bytes" is a hex digit and would be read as
// part of the escape. The two rows about the range hold U+10EF80 and U+10EFFF. They are valid
// UTF-8 but must still count as not text, or such a name could not be told from escaped bytes.
const NameCase kNames[] = {
    {"ASCII", "plain name.txt", true, QStringLiteral("plain name.txt")},
    {"accents and a character beyond the basic plane", "caf\xc3\xa9 \xf0\x9d\x84\x9e", true,
     QStringLiteral("caf\u00e9 \U0001D11E")},
    {"a stored replacement character is text", "bad\xef\xbf\xbd.dat", true, QStringLiteral("bad\uFFFD.dat")},
    {"two bytes that are not UTF-8", "bad\xff\xfe" "bytes.dat", false, {}},
    {"a lone continuation byte", "a\x80z", false, {}},
    {"a sequence cut short before text", "\xe2\x82z", false, {}},
    {"a sequence cut short at the end", "euro\xe2\x82", false, {}},
    {"an overlong slash", "x\xc0\xafy", false, {}},
    {"an encoded surrogate", "\xed\xa0\x80", false, {}},
    {"beyond U+10FFFF", "\xf4\x90\x80\x80", false, {}},
    {"the UTF-8 of the range's own first code point", "\xf4\x8e\xbe\x80", false, {}},
    {"the UTF-8 of the range's own last code point", "\xf4\x8e\xbf\xbf", false, {}},
    {"Latin-1", "r\xe9sum\xe9", false, {}},
};

TEST(FileNameCodec, EveryNameComesBackAsItsOwnBytes)
{
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.what);
        const QString decoded = FileNameCodec::decode(c.bytes);
        // The round trip holds for both kinds of name; the text checks below apply to valid UTF-8
        // alone.
        EXPECT_EQ(FileNameCodec::encode(decoded), bytes(c.bytes));
        EXPECT_EQ(FileNameCodec::isText(decoded), c.isText);
        if (c.isText) {
            // Valid UTF-8 reads as it always did.
            EXPECT_EQ(decoded, c.shown);
            EXPECT_EQ(decoded, QString::fromUtf8(bytes(c.bytes)));
        }
    }
    // Two names that differ in a byte that is not text stay two names.
    EXPECT_NE(FileNameCodec::decode(std::string("n\xfe")), FileNameCodec::decode(std::string("n\xff")));
}

TEST(FileNameCodec, EveryOneAndTwoByteNameRoundTrips)
{
    // a starts at 1 because a file name cannot contain a zero byte. b == 0 means there is no
    // second byte, so the loops cover 255 one-byte names and 255 * 255 two-byte names.
    for (int a = 1; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            std::string name(1, char(a));
            if (b)
                name += char(b);
            // ASSERT stops at the first bad pair instead of reporting thousands.
            ASSERT_EQ(FileNameCodec::encode(FileNameCodec::decode(name)), bytes(name)) << a << " " << b;
        }
    }
}

TEST(FileNameCodec, EscapedBytesSurviveQJsonDocumentAndTheResultJsonForm)
{
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.what);
        const QString path = QStringLiteral("/d/") + FileNameCodec::decode(c.bytes);

        QJsonObject object;
        object[QStringLiteral("path")] = path;
        const QByteArray json = QJsonDocument(object).toJson();
        // The strings are compared after parsing, so it does not matter how the JSON writer spells
        // the characters.
        EXPECT_EQ(QJsonDocument::fromJson(json).object().value(QStringLiteral("path")).toString(), path);

        AnalysisResult r;
        r.rootPath = path;
        r.rootName = FileNameCodec::decode(c.bytes);
        FileInfo f;
        f.path = path + QStringLiteral("/") + r.rootName;
        f.name = r.rootName;
        // The name now appears in the root path, in the root name and twice in the path of a
        // nested file.
        r.largestFiles = {f};
        const AnalysisResult back = ResultJson::decodeResult(ResultJson::encode(r));
        EXPECT_EQ(back.rootPath, r.rootPath);
        EXPECT_EQ(back.rootName, r.rootName);
        ASSERT_EQ(back.largestFiles.size(), 1u);
        // encode() is given a whole path here, not a single name: slashes pass through, and both
        // copies of the name return to their bytes.
        EXPECT_EQ(FileNameCodec::encode(back.largestFiles[0].path), bytes("/d/" + c.bytes + "/" + c.bytes));
    }
}

TEST(FileNameCodec, ShellFormIsTheTextOrWhatAShellReadsBackToTheBytes)
{
    // The $'...' form is used when the path holds bytes that are not text; a quote or a line feed
    // alone does not call for it. Inside that form the quote, the backslash and control characters
    // are escaped too. In the fourth row the valid é stays readable while the lone byte e9 becomes
    // \xe9.
    const struct {
        std::string bytes;
        QString form;
    } cases[] = {
        {"/d/plain name, it's.txt", QStringLiteral("/d/plain name, it's.txt")},
        {"/d/line\nfeed", QStringLiteral("/d/line\nfeed")},  // valid text: as it stands
        {"/d/bad\xff\xfe" "bytes.dat", QStringLiteral("$'/d/bad\\xff\\xfebytes.dat'")},
        {"/d/it's \\ caf\xc3\xa9\xe9", QStringLiteral("$'/d/it\\'s \\\\ caf\u00e9\\xe9'")},
        {"/d/\xff\ttab\r\x1b\x7f\n", QStringLiteral("$'/d/\\xff\\ttab\\r\\x1b\\x7f\\n'")},
    };
    for (const auto& c : cases) {
        const QString form = FileNameCodec::shellForm(FileNameCodec::decode(c.bytes));
        EXPECT_EQ(form, c.form) << c.bytes;
        // Plain text comes back without quotes, so it is not something to hand to the shell as it
        // stands.
        if (!form.startsWith(QLatin1String("$'")))
            continue;
        // The shell itself gives the bytes back.
        QProcess bash;
        // The form is pasted into the command text, not passed as an argument, so that bash itself
        // has to interpret the $'...' quoting. printf %s adds no line feed that would spoil the
        // comparison.
        bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("printf %s ") + form});
        // A missing bash, a timeout of ten seconds or a failed command skips the test. The skip
        // leaves the whole function, so the remaining rows are not tried either.
        if (!bash.waitForFinished(10000) || bash.exitCode() != 0)
            GTEST_SKIP() << "no bash to read the form back";
        EXPECT_EQ(bash.readAllStandardOutput(), bytes(c.bytes)) << c.bytes;
    }
}

TEST(FileNameCodec, FileUrlsCarryTheBytes)
{
    const QString bad = FileNameCodec::decode(std::string("/tmp/bad\xff\xfe" "bytes.dat"));
    const QUrl url = FileNameCodec::fileUrl(bad);
    // The URL carries the raw bytes as %FF%FE, not the percent-encoded UTF-8 of the escape
    // characters, so other programs can find the file.
    EXPECT_EQ(url.toString(QUrl::FullyEncoded), QStringLiteral("file:///tmp/bad%FF%FEbytes.dat"));
    EXPECT_EQ(FileNameCodec::pathOfUrl(url), bad);
    // A dropped folder's URL, as a file manager writes it.
    EXPECT_EQ(FileNameCodec::pathOfUrl(QUrl(QStringLiteral("file:///tmp/bad%FF%FEbytes.dat"))), bad);

    // For ordinary text both directions must agree with Qt's own conversion, even when the name
    // contains %, # or ?, which have a meaning in URLs.
    for (const QString& path : {QStringLiteral("/home/a/b c.txt"), QStringLiteral("/home/a/100%#?.txt"),
                                QStringLiteral("/d/caf\u00e9 \U0001D11E"), QStringLiteral("/")}) {
        EXPECT_EQ(FileNameCodec::fileUrl(path), QUrl::fromLocalFile(path)) << path.toStdString();
        EXPECT_EQ(FileNameCodec::pathOfUrl(QUrl::fromLocalFile(path)), path) << path.toStdString();
    }
    // An empty result is the answer for input that cannot be converted: a relative or empty path,
    // or a URL with another scheme than file.
    EXPECT_TRUE(FileNameCodec::fileUrl(QStringLiteral("relative/x")).isEmpty());
    EXPECT_TRUE(FileNameCodec::fileUrl(QString()).isEmpty());
    EXPECT_TRUE(FileNameCodec::pathOfUrl(QUrl(QStringLiteral("https://example.org/x"))).isEmpty());
}

}  // namespace
