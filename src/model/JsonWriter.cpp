/*
 * Builds indented JSON text in one byte array. Keys, values and opening brackets all pass through
 * beforeValue(), which works out from m_levels and m_afterKey whether a comma and a new line are
 * due. The grammar is not checked: the caller must pair each begin with its end and call key()
 * before each member's value. take() hands the text over and resets the writer.
 */
#include "model/JsonWriter.h"

#include <charconv>

void JsonWriter::newline(size_t depth)
{
    m_out.append('\n');
    m_out.append(qsizetype(depth * 2), ' ');
}

// For an object member key() has already written the comma and line break, so the value after it
// only clears m_afterKey and stays on the same line. A value outside any container gets no
// separator.
void JsonWriter::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty())
        return;
    Level& level = m_levels.back();
    if (!level.empty)
        m_out.append(',');
    level.empty = false;
    newline(m_levels.size());
}

void JsonWriter::open(char c)
{
    beforeValue();
    m_out.append(c);
    m_levels.push_back({});
}

void JsonWriter::close(char c)
{
    // Needs an open container. The level is popped before the line break, so the bracket lines up
    // with the line that opened it; an empty container stays on one line as {} or [].
    const bool empty = m_levels.back().empty;
    m_levels.pop_back();
    if (!empty)
        newline(m_levels.size());
    m_out.append(c);
}

void JsonWriter::beginObject() { open('{'); }
void JsonWriter::endObject() { close('}'); }
void JsonWriter::beginArray() { open('['); }
void JsonWriter::endArray() { close(']'); }

void JsonWriter::key(const char* name)
{
    beforeValue();
    m_out.append('"');
    // The name goes out unescaped, so it must not hold quotes, backslashes or control characters.
    m_out.append(name);
    m_out.append("\": ");
    m_afterKey = true;
}

void JsonWriter::key(QStringView name)
{
    beforeValue();
    quoted(name.toUtf8());
    m_out.append(": ");
    m_afterKey = true;
}

void JsonWriter::value(qint64 v)
{
    beforeValue();
    m_out.append(QByteArray::number(v));
}

void JsonWriter::value(double v)
{
    beforeValue();
    // to_chars gives the shortest round-trip form, independent of the locale.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    m_out.append(buffer, result.ptr - buffer);
}

void JsonWriter::value(bool v)
{
    beforeValue();
    m_out.append(v ? "true" : "false");
}

void JsonWriter::value(QStringView text)
{
    beforeValue();
    // toUtf8 writes a replacement character for an unpaired surrogate, so the
    // text is always valid UTF-8.
    quoted(text.toUtf8());
}

void JsonWriter::value(const char* text) { value(QString::fromUtf8(text)); }

void JsonWriter::nullValue()
{
    beforeValue();
    m_out.append("null");
}

void JsonWriter::quoted(const QByteArray& utf8)
{
    static const char kHex[] = "0123456789abcdef";
    m_out.append('"');
    const char* data = utf8.constData();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        // Bytes of multi-byte characters are 0x80 or above and so stay in the run, which is copied
        // in one piece.
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        m_out.append(data + runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
        case '"':
            m_out.append("\\\"");
            break;
        case '\\':
            m_out.append("\\\\");
            break;
        case '\n':
            m_out.append("\\n");
            break;
        case '\r':
            m_out.append("\\r");
            break;
        case '\t':
            m_out.append("\\t");
            break;
        case '\b':
            m_out.append("\\b");
            break;
        case '\f':
            m_out.append("\\f");
            break;
        default: {
            const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            m_out.append(escape, sizeof escape);
        }
        }
    }
    m_out.append(data + runStart, utf8.size() - runStart);
    m_out.append('"');
}

QByteArray JsonWriter::take()
{
    m_out.append('\n');
    QByteArray out = std::move(m_out);
    m_out.clear();
    m_levels.clear();
    m_afterKey = false;
    return out;
}
