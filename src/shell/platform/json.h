#pragma once

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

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

// The text of a JSON string value; any other value gives `fallback`.
inline QString textOf(const Json &value, const QString &fallback = {}) {
    return value.is_string() ? QString::fromStdString(value.get_ref<const std::string &>()) : fallback;
}

} // namespace qf
