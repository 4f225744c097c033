#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

// A strict pull reader of JSON text (RFC 8259), one value at a time, without
// building a tree. It never trusts its input: invalid UTF-8, control
// characters in strings, unpaired surrogates, malformed numbers, trailing data
// and nesting deeper than kMaxDepth are all errors. Every syntax error throws
// Error ("Invalid JSON at byte N: ..."). Memory use does not grow with the
// size of values that are skipped.
class JsonReader
{
public:
    enum class Kind { null, boolean, number, string, array, object };

    // One number as written. `integral` when it has neither fraction nor
    // exponent; `inRange` when, being integral, it fits a signed 64-bit
    // integer (then `integer` holds it exactly); `finite` when it is within
    // the range of a double (then `real` holds the nearest double).
    struct Number {
        bool integral = false;
        bool inRange = false;
        bool finite = false;
        qint64 integer = 0;
        double real = 0;
        QByteArrayView text;
    };

    // Containers nested deeper than this are refused.
    static constexpr int kMaxDepth = 10000;

    // A leading UTF-8 byte-order mark is skipped.
    explicit JsonReader(QByteArrayView text);

    // The kind of the next value (a syntax error when none can start here).
    Kind peek();

    void readNull();
    bool readBool();
    Number readNumber();
    QString readString();

    // Enters an object; then nextMember() gives each member's key (or skips it
    // when `key` is null) and returns false at the closing brace. After a
    // member's key the caller reads or skips its value.
    void beginObject();
    bool nextMember(QString* key);
    // The same with the key as UTF-8 bytes, reusing the caller's buffer.
    bool nextMember(QByteArray* key);
    // The same for arrays.
    void beginArray();
    bool nextElement();

    // Reads past the next value, validating it, whatever it holds.
    void skipValue();
    // Only whitespace may follow.
    void expectEnd();

    qsizetype offset() const { return m_pos; }

private:
    struct Level {
        bool object;
        bool first;
    };

    [[noreturn]] void fail(const char* what) const;
    [[noreturn]] void fail(const char* what, qsizetype at) const;
    void skipWhitespace();
    void enter(bool object);
    // Fails unless the whole of `word` (true, false, null) starts here.
    void checkWord(const char* word) const;
    void literal(const char* word);
    // Reads a string, appending its UTF-8 to `out` when given. Returns what
    // it held: kEscaped, kNonAscii, both or neither.
    static constexpr int kEscaped = 1;
    static constexpr int kNonAscii = 2;
    int string(QByteArray* out);
    // Before a member: false (and the object closed) at its closing brace.
    bool memberStart();
    void memberColon();
    void utf8Sequence();
    unsigned hex4();

    const char* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    std::vector<Level> m_levels;
};
