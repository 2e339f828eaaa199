#pragma once

// Reading records straight from simdjson's parsed document, field by field as the JSON tree reads
// them: a repeated key gives its last value, numbers of either kind read alike, and a value of the
// wrong kind reads as missing.
#include "shell/platform/json.h"
#include "shell/platform/json_stream.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <simdjson.h>

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace qf::json_dom {

using simdjson::dom::element;

// Parses the text into `root`. A whole number beyond 64 bits, which the writer spells out in full as a
// script engine prints it, fails the parser's integers; the text is then read with such numbers taken
// as the decimals they are, as the JSON tree takes them.
simdjson::error_code parse(simdjson::dom::parser &parser, const QByteArray &text, element &root);

// The value as a JSON tree, keys in their stored order; a repeated key keeps its first place and its
// last value.
Json toJson(element value);

// Writes the value as writeJson writes its tree, keys deduplicated as toJson does.
void write(JsonStream &out, element value);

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

// The members of an object in their stored order, a repeated key keeping its first place and its last value.
std::vector<std::pair<std::string_view, element>> membersOf(simdjson::dom::object object);

// The object of a record; anything else throws std::invalid_argument "not a <record>: <kind>".
simdjson::dom::object objectOf(element value, const char *record);

// Fields as fieldsOf finds them, read leniently: a missing field, or one of the wrong kind, gives the fallback.
using Field = std::optional<element>;
QString textOr(const Field &field, const QString &fallback = {});
std::optional<QString> maybeText(const Field &field);
double numberOr(const Field &field, double fallback = 0);
std::optional<double> maybeNumber(const Field &field);
int wholeOr(const Field &field, int fallback = 0); // a number beyond int's range: the fallback
qint64 timeOr(const Field &field, qint64 fallback = 0);
std::optional<qint64> maybeTime(const Field &field);
QStringList textList(const Field &field); // the text entries of a list; anything else reads as empty
std::optional<simdjson::dom::array> listOf(const Field &field);
std::optional<simdjson::dom::object> objectIn(const Field &field);

// A list or a map a record is made of, read strictly: none when missing or null, and a value of
// another kind throws std::invalid_argument "<name>: not a list but <kind>" ("… not a map …"), so
// that a record of the wrong shape is never taken for an empty one.
std::optional<simdjson::dom::array> recordList(const Field &field, const char *name);
std::optional<simdjson::dom::object> recordMap(const Field &field, const char *name);

} // namespace qf::json_dom
