#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <vector>

// Writes pretty-printed JSON text (two-space indentation, "key": value) one
// token at a time. The caller writes the members of each object in the order
// it wants them to appear; the writer adds commas, line breaks and indentation.
class JsonWriter
{
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The name of the next object member (ASCII).
    void key(const char* name);
    void key(QStringView name);

    void value(qint64 v);
    // The shortest text that reads back to the same double; the caller makes
    // sure it is finite.
    void value(double v);
    void value(bool v);
    void value(QStringView text);
    void value(const char* text);
    void nullValue();

    // The text written so far, with a final line feed.
    QByteArray take();

private:
    struct Level {
        bool empty = true;
    };
    void beforeValue();
    void newline(size_t depth);
    void open(char c);
    void close(char c);
    void quoted(const QByteArray& utf8);

    QByteArray m_out;
    std::vector<Level> m_levels;
    bool m_afterKey = false;
};
