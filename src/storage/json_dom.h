#pragma once

// Reading records straight from simdjson's parsed document, field by field as the JSON tree reads
// them: a repeated key gives its last value, numbers of either kind read alike, and a value of the
// wrong kind reads as missing.
#include "shell/platform/json.h"

#include <QString>
#include <QtGlobal>

#include <simdjson.h>

#include <array>
#include <optional>
#include <string_view>

namespace qf::json_dom {

using simdjson::dom::element;

// The value as a JSON tree, keys in their stored order; a repeated key keeps its first place and its
// last value.
Json toJson(element value);

// The kind of a value as the JSON tree names it: "object", "array", "string", "number", "boolean", "null".
const char *typeName(element value);

bool isNumber(element value);
double number(element value); // a number of either kind; 0 for anything else
std::optional<int> intOf(element value); // as intOf of the tree: none beyond int's range
std::optional<qint64> time(element value); // a whole number of milliseconds; none for anything else
std::optional<QString> text(element value); // none for anything but a string

// The fields `names` of an object, the last of a repeated name winning.
template <size_t N>
std::array<std::optional<element>, N> fieldsOf(simdjson::dom::object object, const std::array<std::string_view, N> &names) {
    std::array<std::optional<element>, N> found;
    for (auto [key, field] : object)
        for (size_t i = 0; i < N; ++i)
            if (key == names[i]) {
                found[i] = field;
                break;
            }
    return found;
}

} // namespace qf::json_dom
