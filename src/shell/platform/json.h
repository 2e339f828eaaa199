#pragma once

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace qf {

// Records are built as ordered JSON so keys keep the order in which a record declares them.
using Json = nlohmann::ordered_json;

enum class JsonLayout {
    Indented, // two spaces per level: every record file
    Compact,  // no white space: workspace settings, history lines, local values
};

// The one writer of JSON text. Whole numbers carry no fraction, other numbers keep full round-trip
// precision in the shortest form, non-ASCII stays as is, and no line feed follows the last bracket.
QByteArray writeJson(const Json &value, JsonLayout layout = JsonLayout::Indented);

// Parses UTF-8 JSON text; throws nlohmann::json::parse_error on malformed text.
Json parseJson(const QByteArray &text);

inline Json jsonText(const QString &text) { return Json(text.toStdString()); }

// A stored UTF-8 text as it is. Qt's decoding drops a byte-order mark at the start, which inside a
// record is a character like any other (an imported text may hold one on a strike of its own).
inline QString textFromUtf8(std::string_view text) {
    QString decoded = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (text.starts_with("\xEF\xBB\xBF")) decoded.prepend(QChar(0xFEFF));
    return decoded;
}

// A JSON number as an int, cut toward zero; none for anything else or a number beyond int's range,
// which a damaged file may hold and a cast would turn into anything.
std::optional<int> intOf(const Json &value);
std::optional<int> intOf(double number);

// The text of a JSON string value; any other value gives `fallback`.
inline QString textOf(const Json &value, const QString &fallback = {}) {
    return value.is_string() ? textFromUtf8(value.get_ref<const std::string &>()) : fallback;
}

} // namespace qf
