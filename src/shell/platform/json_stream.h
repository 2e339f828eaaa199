#pragma once

#include "shell/platform/json.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <string>
#include <string_view>

namespace qf {

// The text writeJson writes, written value by value, for records too large to build as a tree first:
// a value written as `number` is written as the tree's floats are, one written as `whole` as its
// integers. Keys come before their values; containers close in the order they opened.
class JsonStream {
public:
    explicit JsonStream(JsonLayout layout = JsonLayout::Indented) : m_indented(layout == JsonLayout::Indented) {}
    // Goes on inside `depth` containers opened elsewhere: a piece laid out apart, to be put in place
    // later, as the first item of its container (a comma goes before any other).
    JsonStream(JsonLayout layout, int depth) : m_indented(layout == JsonLayout::Indented), m_depth(depth) {}

    JsonStream &beginObject() { return open('{'); }
    JsonStream &endObject() { return close('}'); }
    JsonStream &beginArray() { return open('['); }
    JsonStream &endArray() { return close(']'); }
    JsonStream &key(std::string_view name);
    JsonStream &text(std::string_view utf8);
    JsonStream &text(const QString &value);
    JsonStream &number(double value);
    JsonStream &whole(qint64 value);
    JsonStream &unsignedWhole(quint64 value);
    JsonStream &flag(bool value);
    JsonStream &null();

    QByteArray take() { return QByteArray::fromStdString(m_out); }

private:
    JsonStream &open(char bracket);
    JsonStream &close(char bracket);
    void beforeValue(); // the comma and line break that go before an item of a list
    void newline();

    std::string m_out;
    bool m_indented;
    int m_depth = 0;
    bool m_empty = true;     // the container open last holds nothing yet
    bool m_afterKey = false; // the value of a key written comes next
};

} // namespace qf
