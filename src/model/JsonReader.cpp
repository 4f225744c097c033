/*
 * Reads JSON values one at a time from a byte buffer that the reader only points into, so the
 * buffer must outlive the reader and any Number.text taken from it. Everything shares the cursor
 * m_pos, which moves forward except for one rewind in readString(). peek() classifies the next
 * value, and the read functions check that kind before consuming it. m_levels holds one entry per
 * open container: beginObject() and beginArray() push it, and nextMember() or nextElement() pops
 * it at the closing bracket. The caller must consume each value before asking for the next member
 * or element, because commas and closing brackets are looked for only there.
 */
#include "model/JsonReader.h"

#include "model/Error.h"

#include <charconv>
#include <system_error>

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes 0x80 to 0xBF carry the top bits 10, and the mask keeps just those two bits.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Surrogates must not reach this function; string() pairs or rejects them first. For U+20AC the
// third branch gives 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C, which are the bytes E2 82 AC.
void appendUtf8(QByteArray* out, unsigned cp)
{
    if (cp < 0x80) {
        out->append(char(cp));
    } else if (cp < 0x800) {
        out->append(char(0xC0 | (cp >> 6)));
        out->append(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out->append(char(0xE0 | (cp >> 12)));
        out->append(char(0x80 | ((cp >> 6) & 0x3F)));
        out->append(char(0x80 | (cp & 0x3F)));
    } else {
        out->append(char(0xF0 | (cp >> 18)));
        out->append(char(0x80 | ((cp >> 12) & 0x3F)));
        out->append(char(0x80 | ((cp >> 6) & 0x3F)));
        out->append(char(0x80 | (cp & 0x3F)));
    }
}
}  // namespace

JsonReader::JsonReader(QByteArrayView text) : m_data(text.data()), m_size(text.size())
{
    // m_pos indexes the whole buffer, so offsets in error messages still count these three bytes.
    if (m_size >= 3 && text.first(3) == QByteArrayView("\xEF\xBB\xBF"))
        m_pos = 3;
}

void JsonReader::fail(const char* what) const { fail(what, m_pos); }

// The explicit offset serves callers whose fault does not lie at the cursor, such as hex4(), which
// names the offending digit while m_pos still stands on the first one.
void JsonReader::fail(const char* what, qsizetype at) const
{
    throw Error(QStringLiteral("Invalid JSON at byte %1: %2").arg(at).arg(QString::fromLatin1(what)));
}

void JsonReader::skipWhitespace()
{
    while (m_pos < m_size) {
        const char c = m_data[m_pos];
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            return;
        ++m_pos;
    }
}

// Leaves the cursor on the first byte of the value, so repeated calls give the same answer. A
// result of boolean or null means the whole word is present, while number rests on the first
// character alone: a lone minus passes here and fails in readNumber().
JsonReader::Kind JsonReader::peek()
{
    skipWhitespace();
    if (m_pos >= m_size)
        fail("unexpected end of data");
    switch (m_data[m_pos]) {
    case '{':
        return Kind::object;
    case '[':
        return Kind::array;
    case '"':
        return Kind::string;
    case 't':
        checkWord("true");
        return Kind::boolean;
    case 'f':
        checkWord("false");
        return Kind::boolean;
    case 'n':
        checkWord("null");
        return Kind::null;
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
        return Kind::number;
    default:
        fail("unexpected character");
    }
}

void JsonReader::checkWord(const char* word) const
{
    // Plain text that merely begins like a literal is garbage at its first byte.
    qsizetype at = m_pos;
    // Data that ends early is reported where it ends, a mismatch where the word began. With the
    // word expected at byte 5, "trux" is reported at byte 5, but "tr" followed by the end of the
    // data at byte 7. The byte after the word is left to the next read, which rejects the x of
    // "truex".
    for (const char* p = word; *p; ++p, ++at) {
        if (at >= m_size)
            fail("unexpected end of data", at);
        if (m_data[at] != *p)
            fail("unexpected character", m_pos);
    }
}

// Moves the cursor over the word. The callers have been through peek(), which already matched all
// of it.
void JsonReader::literal(const char* word)
{
    for (const char* p = word; *p; ++p, ++m_pos) {
        if (m_pos >= m_size)
            fail("unexpected end of data");
        if (m_data[m_pos] != *p)
            fail("unexpected character");
    }
}

void JsonReader::readNull()
{
    if (peek() != Kind::null)
        fail("expected null");
    literal("null");
}

bool JsonReader::readBool()
{
    if (peek() != Kind::boolean)
        fail("expected true or false");
    // peek() let only a complete true or false through, so the first letter decides.
    if (m_data[m_pos] == 't') {
        literal("true");
        return true;
    }
    literal("false");
    return false;
}

// Walks the grammar first to find where the number ends and whether it is integral, then converts
// the same bytes to an integer and to a double. A value out of range is not an error here: it
// clears inRange or finite, and the caller decides. The cursor ends on the first byte after the
// number.
JsonReader::Number JsonReader::readNumber()
{
    if (peek() != Kind::number)
        fail("expected a number");
    const qsizetype start = m_pos;
    Number n;
    n.integral = true;
    bool negative = false;
    if (m_data[m_pos] == '-') {
        negative = true;
        ++m_pos;
    }
    if (m_pos >= m_size)
        fail("unexpected end of data");
    // A leading zero has to be the whole integer part: 0, -0 and 0.5 pass, 01 fails.
    if (m_data[m_pos] == '0') {
        ++m_pos;
        if (m_pos < m_size && isDigit(m_data[m_pos]))
            fail("leading zero in a number");
    } else if (isDigit(m_data[m_pos])) {
        while (m_pos < m_size && isDigit(m_data[m_pos]))
            ++m_pos;
    } else {
        fail("invalid number");
    }
    const qsizetype intEnd = m_pos;
    if (m_pos < m_size && m_data[m_pos] == '.') {
        n.integral = false;
        ++m_pos;
        if (m_pos >= m_size || !isDigit(m_data[m_pos]))
            fail("invalid number");
        while (m_pos < m_size && isDigit(m_data[m_pos]))
            ++m_pos;
    }
    if (m_pos < m_size && (m_data[m_pos] == 'e' || m_data[m_pos] == 'E')) {
        n.integral = false;
        ++m_pos;
        if (m_pos < m_size && (m_data[m_pos] == '+' || m_data[m_pos] == '-'))
            ++m_pos;
        if (m_pos >= m_size || !isDigit(m_data[m_pos]))
            fail("invalid number");
        while (m_pos < m_size && isDigit(m_data[m_pos]))
            ++m_pos;
    }
    n.text = QByteArrayView(m_data + start, m_pos - start);

    if (n.integral) {
        // Exact conversion with overflow detection; the magnitude of the most
        // negative value is one more than the largest positive one.
        const quint64 limit = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
        quint64 magnitude = 0;
        n.inRange = true;
        for (qsizetype i = start + (negative ? 1 : 0); i < intEnd; ++i) {
            const unsigned digit = unsigned(m_data[i] - '0');
            // Tests magnitude * 10 + digit > limit without computing a product that could
            // overflow. With the positive limit 9223372036854775807 and a last digit of 8, the
            // right side is 922337203685477579, so a magnitude of 922337203685477580 is refused;
            // with a last digit of 7 the right side is 922337203685477580 and the number fits.
            if (magnitude > (limit - digit) / 10) {
                n.inRange = false;
                break;
            }
            magnitude = magnitude * 10 + digit;
        }
        // The negation is done in unsigned arithmetic, which wraps, so a magnitude of 2^63 becomes
        // the most negative qint64 without a signed overflow.
        if (n.inRange)
            n.integer = negative ? qint64(0 - magnitude) : qint64(magnitude);
    }
    // from_chars is independent of the process locale.
    double value = 0;
    const auto [end, ec] = std::from_chars(n.text.data(), n.text.data() + n.text.size(), value);
    // A number such as 1e999 leaves finite false and real 0. An integer too large for qint64 can
    // still be finite, since the two results are independent.
    n.finite = ec == std::errc() && end == n.text.data() + n.text.size();
    n.real = n.finite ? value : 0;
    return n;
}

// Expects the cursor just after the u and takes exactly four digits of either case. The cursor
// moves only once all four are valid. For 00e9 the result is 14 * 16 + 9 = 233.
unsigned JsonReader::hex4()
{
    if (m_size - m_pos < 4)
        fail("unexpected end of data");
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
        const int h = hexValue(m_data[m_pos + i]);
        if (h < 0)
            fail("invalid \\u escape", m_pos + i);
        v = v * 16 + unsigned(h);
    }
    m_pos += 4;
    return v;
}

void JsonReader::utf8Sequence()
{
    // Well-formed UTF-8 only (RFC 3629): no overlong forms, no surrogates, nothing above U+10FFFF.
    const auto at = [this](qsizetype i) -> unsigned char {
        if (m_pos + i >= m_size)
            fail("unexpected end of data");
        return static_cast<unsigned char>(m_data[m_pos + i]);
    };
    // The first byte fixes the length and, for E0, ED, F0 and F4, a narrower range for the second
    // byte. That range is what shuts out the forms named above: ED A0 80 would encode U+D800 and
    // fails because A0 is above 9F. C0, C1 and F5 upwards match no branch.
    const unsigned char b0 = at(0);
    int length = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0)
            lo = 0xA0;
        else if (b0 == 0xED)
            hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0)
            lo = 0x90;
        else if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        fail("invalid UTF-8");
    }
    // m_pos stays on the first byte until the whole sequence has passed, so a broken or cut-off
    // sequence is reported at its start.
    const unsigned char b1 = at(1);
    if (b1 < lo || b1 > hi)
        fail("invalid UTF-8");
    for (int i = 2; i < length; ++i) {
        if (!isContinuation(at(i)))
            fail("invalid UTF-8");
    }
    m_pos += length;
}

// Consumes a whole string with both quotes. With a null `out` it validates just the same but
// stores nothing. It appends to `out` without clearing it, so the caller must empty a reused
// buffer.
int JsonReader::string(QByteArray* out)
{
    if (peek() != Kind::string)
        fail("expected a string");
    ++m_pos;
    int flags = 0;
    for (;;) {
        // A run of plain characters is copied in one piece.
        const qsizetype runStart = m_pos;
        while (m_pos < m_size) {
            const auto c = static_cast<unsigned char>(m_data[m_pos]);
            if (c == '"' || c == '\\' || c < 0x20)
                break;
            if (c < 0x80) {
                ++m_pos;
            } else {
                flags |= kNonAscii;
                utf8Sequence();
            }
        }
        // utf8Sequence() steps over whole sequences, so a run never ends in the middle of a
        // character.
        if (out)
            out->append(m_data + runStart, m_pos - runStart);
        if (m_pos >= m_size)
            fail("unexpected end of data inside a string");
        const char c = m_data[m_pos];
        if (c == '"') {
            ++m_pos;
            return flags;
        }
        if (c != '\\')
            fail("control character inside a string");
        flags |= kEscaped;
        ++m_pos;
        if (m_pos >= m_size)
            fail("unexpected end of data inside a string");
        // The cursor is now past the escape letter, which is why the error for an unknown escape
        // subtracts one.
        const char e = m_data[m_pos++];
        char plain = 0;
        switch (e) {
        case '"':
            plain = '"';
            break;
        case '\\':
            plain = '\\';
            break;
        case '/':
            plain = '/';
            break;
        case 'b':
            plain = '\b';
            break;
        case 'f':
            plain = '\f';
            break;
        case 'n':
            plain = '\n';
            break;
        case 'r':
            plain = '\r';
            break;
        case 't':
            plain = '\t';
            break;
        case 'u': {
            unsigned cp = hex4();
            if (cp >= 0xDC00 && cp <= 0xDFFF)
                fail("unpaired surrogate in a \\u escape");
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                if (m_size - m_pos < 2 || m_data[m_pos] != '\\' || m_data[m_pos + 1] != 'u')
                    fail("unpaired surrogate in a \\u escape");
                m_pos += 2;
                const unsigned low = hex4();
                if (low < 0xDC00 || low > 0xDFFF)
                    fail("unpaired surrogate in a \\u escape");
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            }
            if (out)
                appendUtf8(out, cp);
            // The character is already written; falling through to the append below would add the
            // zero still held in `plain`.
            continue;
        }
        default:
            fail("invalid escape in a string", m_pos - 1);
        }
        if (out)
            out->append(plain);
    }
}

QString JsonReader::readString()
{
    // Most strings hold no escape: validate, then decode straight from the input.
    skipWhitespace();
    // Whitespace is gone by now, so `start` is the opening quote. For "abc" at byte 10 the cursor
    // ends at 15, and 15 - 10 - 2 leaves the three bytes between the quotes.
    const qsizetype start = m_pos;
    const int flags = string(nullptr);
    // No flag means pure ASCII without escapes, where Latin-1 and UTF-8 read the same bytes alike.
    if (flags == 0)
        return QString::fromLatin1(m_data + start + 1, m_pos - start - 2);
    if (!(flags & kEscaped))
        return QString::fromUtf8(m_data + start + 1, m_pos - start - 2);
    // Escapes make the text differ from the input, so the string is read again, this time into a
    // buffer. The first pass has already validated it.
    m_pos = start;
    QByteArray buffer;
    string(&buffer);
    return QString::fromUtf8(buffer);
}

void JsonReader::enter(bool object)
{
    // Checked before the push, so exactly kMaxDepth containers may be open at once and the next
    // one is refused.
    if (m_levels.size() >= size_t(kMaxDepth))
        fail("arrays or objects nested too deeply");
    ++m_pos;
    m_levels.push_back({object, true});
}

void JsonReader::beginObject()
{
    if (peek() != Kind::object)
        fail("expected an object");
    enter(true);
}

void JsonReader::beginArray()
{
    if (peek() != Kind::array)
        fail("expected an array");
    enter(false);
}

// Needs an object to be the innermost open container, since it takes the last entry of m_levels
// without a test. When it returns true the cursor is on the opening quote of the name.
bool JsonReader::memberStart()
{
    Level& level = m_levels.back();
    skipWhitespace();
    if (m_pos >= m_size)
        fail("unexpected end of data inside an object");
    if (m_data[m_pos] == '}') {
        ++m_pos;
        m_levels.pop_back();
        return false;
    }
    // The comma is required from the second member on. After it only a name is accepted, so
    // {"a":1,} fails at the brace.
    if (!level.first) {
        if (m_data[m_pos] != ',')
            fail("expected , or } after an object member");
        ++m_pos;
        skipWhitespace();
    }
    level.first = false;
    if (m_pos >= m_size)
        fail("unexpected end of data inside an object");
    if (m_data[m_pos] != '"')
        fail("expected a member name");
    return true;
}

void JsonReader::memberColon()
{
    skipWhitespace();
    if (m_pos >= m_size)
        fail("unexpected end of data inside an object");
    if (m_data[m_pos] != ':')
        fail("expected : after a member name");
    ++m_pos;
}

bool JsonReader::nextMember(QByteArray* key)
{
    if (!memberStart())
        return false;
    if (key) {
        // string() appends, so the previous key has to go first; truncating keeps the allocated
        // space for the next one.
        key->truncate(0);
        string(key);
    } else {
        string(nullptr);
    }
    memberColon();
    return true;
}

bool JsonReader::nextMember(QString* key)
{
    if (!memberStart())
        return false;
    if (key)
        *key = readString();
    else
        string(nullptr);
    memberColon();
    return true;
}

// Needs an array to be the innermost open container. What follows a comma is not looked at here:
// in [1,] the bracket is refused by the peek() of the next read.
bool JsonReader::nextElement()
{
    Level& level = m_levels.back();
    skipWhitespace();
    if (m_pos >= m_size)
        fail("unexpected end of data inside an array");
    if (m_data[m_pos] == ']') {
        ++m_pos;
        m_levels.pop_back();
        return false;
    }
    if (!level.first) {
        if (m_data[m_pos] != ',')
            fail("expected , or ] after an array element");
        ++m_pos;
    }
    level.first = false;
    return true;
}

void JsonReader::skipValue()
{
    // Iterative, so that nesting costs no stack.
    const size_t base = m_levels.size();
    do {
        switch (peek()) {
        case Kind::object:
            beginObject();
            break;
        case Kind::array:
            beginArray();
            break;
        case Kind::string:
            string(nullptr);
            break;
        case Kind::number:
            readNumber();
            break;
        case Kind::boolean:
            readBool();
            break;
        case Kind::null:
            readNull();
            break;
        }
        // Moves to the next value still to be skipped, closing finished containers on the way. In
        // [[1],2], after the 1, the inner array closes, the outer one reports another element and
        // the outer loop reads the 2; then the outer array closes and the depth is back at `base`.
        while (m_levels.size() > base) {
            // The cast picks the QByteArray overload, as a bare null would fit both. Names are
            // still validated although they are not kept.
            const bool more = m_levels.back().object ? nextMember(static_cast<QByteArray*>(nullptr)) : nextElement();
            if (more)
                break;
        }
    } while (m_levels.size() > base);
}

void JsonReader::expectEnd()
{
    skipWhitespace();
    if (m_pos != m_size)
        fail("unexpected data after the end");
}
