/*
 * Reads records straight from simdjson's DOM. parse fills `root` from the caller's parser and, on
 * a number error, retries once with over-long whole numbers rewritten as decimals. membersOf
 * settles repeated keys (first place, last value) for both toJson, which copies a value into an
 * owning Json tree, and write, which streams it to a JsonStream without building a tree. The
 * lenient readers turn a missing or wrong-kind field into none or a fallback, while objectOf,
 * recordList and recordMap throw std::invalid_argument. Elements and their key views point into
 * the parser's document, so they are usable only while that parser lives and has not parsed again.
 */
#include "storage/json_dom.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace qf::json_dom {
namespace {

using simdjson::dom::element_type;

// Reads the element as the type its tag names; the tag was checked, so the read cannot fail.
template <class T>
T as(element value) {
    T read{};
    [[maybe_unused]] const auto error = value.get(read);
    return read;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Characters that may continue a number after its whole part; used only to find where a number
// token ends, not to check that it is well formed.
bool inNumber(char c) { return isDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'; }

// The text with every whole number of 20 digits or more, outside strings, given a decimal point;
// none when there is no such number.
std::optional<QByteArray> withLongWholesAsDecimals(const QByteArray &text) {
    QByteArray widened;
    qsizetype copied = 0;
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Inside a string a backslash skips the next character, so an escaped quote does not
            // end the string, and digits in keys or text are never touched.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        // Outside a string only a minus or a digit can begin a number; a quote has just opened a
        // string and is passed over here too.
        if (c != '-' && !isDigit(c)) continue;
        // `digits` marks the first digit after any sign, so the length checked below does not
        // count the minus.
        const qsizetype digits = c == '-' ? i + 1 : i;
        qsizetype wholeEnd = digits;
        while (wholeEnd < text.size() && isDigit(text[wholeEnd])) ++wholeEnd;
        qsizetype end = wholeEnd;
        while (end < text.size() && inNumber(text[end])) ++end;
        // Example: -123456789012345678901 (21 digits) is copied up to its last digit and followed
        // by ".0", while 12345678901234567890.5 and 1e30 are not touched. Some 20-digit numbers
        // would fit in 64 bits unsigned, yet they are widened too.
        if (end == wholeEnd && wholeEnd - digits >= 20) {
            widened += text.sliced(copied, wholeEnd - copied);
            widened += ".0";
            copied = wholeEnd;
        }
        // Jumps past the whole token, so a minus or digits inside an exponent are not taken for
        // the start of a new number.
        i = end - 1;
    }
    // A widened number always ends after the first character, so `copied` stays 0 only when
    // nothing was widened.
    if (copied == 0) return std::nullopt;
    widened += text.sliced(copied);
    return widened;
}

} // namespace

simdjson::error_code parse(simdjson::dom::parser &parser, const QByteArray &text, element &root) {
    const simdjson::error_code error = parser.parse(text.constData(), size_t(text.size())).get(root);
    // Success and every other error are returned as the first parse gave them; `root` then refers
    // into the parser's document.
    if (error != simdjson::NUMBER_ERROR) return error;
    const std::optional<QByteArray> widened = withLongWholesAsDecimals(text);
    // A number error with no long whole number in the text has another cause, so the first error
    // stands instead of parsing the same text twice.
    if (!widened) return error;
    // The second parse replaces the first document in the same parser; in it every whole number of
    // 20 or more digits reads as a double.
    return parser.parse(widened->constData(), size_t(widened->size())).get(root);
}

std::vector<std::pair<std::string_view, element>> membersOf(simdjson::dom::object object) {
    std::vector<std::pair<std::string_view, element>> members;
    // Reserves room for every member, repeats included.
    members.reserve(object.size());
    // Keys are appended as they come; an index of the keys seen finds a repeated one without searching
    // the whole object each time (the checksum index holds thousands of keys).
    std::unordered_map<std::string_view, size_t> seen;
    for (auto [key, value] : object) {
        // Example: {"a":1,"b":2,"a":3} maps a to 0, then b to 1; the second "a" finds index 0 and
        // overwrites its value, giving [(a,3),(b,2)].
        auto [found, isNew] = seen.try_emplace(key, members.size());
        if (isNew) members.emplace_back(key, value);
        else members[found->second].second = value;
    }
    return members;
}

Json toJson(element value) {
    switch (value.type()) {
    case element_type::OBJECT: {
        Json out = Json::object();
        // Members are appended straight into the tree's object storage; membersOf has already made
        // the keys unique, so nothing here checks for repeats.
        auto &members = out.get_ref<Json::object_t &>();
        const auto stored = membersOf(as<simdjson::dom::object>(value));
        members.reserve(stored.size());
        // Keys are copied into std::string because the views point into the parser's document; the
        // recursion goes as deep as the text is nested.
        for (const auto &[key, member] : stored) members.emplace_back(std::string(key), toJson(member));
        return out;
    }
    case element_type::ARRAY: {
        Json out = Json::array();
        auto &items = out.get_ref<Json::array_t &>();
        for (element item : as<simdjson::dom::array>(value)) items.push_back(toJson(item));
        return out;
    }
    case element_type::STRING: return Json(std::string(as<std::string_view>(value)));
    // Each number keeps its parsed kind, so 5, 9223372036854775808 and 5.0 stay signed, unsigned
    // and floating in the tree.
    case element_type::INT64: return Json(as<int64_t>(value));
    case element_type::UINT64: return Json(as<uint64_t>(value));
    case element_type::DOUBLE: return Json(as<double>(value));
    case element_type::BOOL: return Json(as<bool>(value));
    case element_type::NULL_VALUE: return Json(nullptr);
    }
    // Reached only for a tag that none of the cases names; such a value becomes null.
    return Json(nullptr);
}

void write(JsonStream &out, element value) {
    switch (value.type()) {
    case element_type::OBJECT:
        out.beginObject();
        // Each member is written to the stream that out.key returns, in membersOf's deduplicated
        // order.
        for (const auto &[key, member] : membersOf(as<simdjson::dom::object>(value))) write(out.key(key), member);
        out.endObject();
        return;
    case element_type::ARRAY:
        out.beginArray();
        for (element item : as<simdjson::dom::array>(value)) write(out, item);
        out.endArray();
        return;
    case element_type::STRING: out.text(as<std::string_view>(value)); return;
    case element_type::INT64: out.whole(as<int64_t>(value)); return;
    case element_type::UINT64: out.unsignedWhole(as<uint64_t>(value)); return;
    case element_type::DOUBLE: out.number(as<double>(value)); return;
    case element_type::BOOL: out.flag(as<bool>(value)); return;
    case element_type::NULL_VALUE: out.null(); return;
    }
}

const char *typeName(element value) {
    switch (value.type()) {
    case element_type::OBJECT: return "object";
    case element_type::ARRAY: return "array";
    case element_type::STRING: return "string";
    case element_type::BOOL: return "boolean";
    case element_type::NULL_VALUE: return "null";
    case element_type::INT64:
    case element_type::UINT64:
    // All three numeric tags share one name, since the tree has a single number kind.
    case element_type::DOUBLE: break;
    }
    return "number";
}

bool isNumber(element value) {
    const element_type type = value.type();
    return type == element_type::INT64 || type == element_type::UINT64 || type == element_type::DOUBLE;
}

double number(element value) {
    switch (value.type()) {
    // Whole numbers past 2^53 lose precision here: 9007199254740993 reads as 9007199254740992.
    case element_type::INT64: return double(as<int64_t>(value));
    case element_type::UINT64: return double(as<uint64_t>(value));
    case element_type::DOUBLE: return as<double>(value);
    // A non-numeric value reads as 0; to tell it apart from a real 0, check isNumber first, as
    // maybeNumber does.
    default: return 0;
    }
}

std::optional<int> intOf(element value) {
    // The value goes through double first, so qf::intOf checks the range of the converted number.
    return isNumber(value) ? qf::intOf(number(value)) : std::nullopt;
}

std::optional<qint64> time(element value) {
    switch (value.type()) {
    case element_type::INT64: return qint64(as<int64_t>(value));
    case element_type::UINT64: return qint64(as<uint64_t>(value));
    case element_type::DOUBLE: {
        const double ms = as<double>(value);
        // A fractional time rounds to the nearest millisecond, halves away from zero: 1500.5 gives
        // 1501. A non-finite double gives none.
        return std::isfinite(ms) ? std::optional<qint64>(std::llround(ms)) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<QString> text(element value) {
    std::string_view read;
    // get returns a nonzero error code for anything but a string.
    if (value.get(read)) return std::nullopt;
    return textFromUtf8(read);
}

simdjson::dom::object objectOf(element value, const char *record) {
    simdjson::dom::object in;
    // Example: an array found where a "sheet" record is expected throws "not a sheet: array".
    if (value.get(in)) throw std::invalid_argument(std::string("not a ") + record + ": " + typeName(value));
    return in;
}

QString textOr(const Field &field, const QString &fallback) { return maybeText(field).value_or(fallback); }

std::optional<QString> maybeText(const Field &field) { return field ? text(*field) : std::nullopt; }

double numberOr(const Field &field, double fallback) { return maybeNumber(field).value_or(fallback); }

std::optional<double> maybeNumber(const Field &field) {
    return field && isNumber(*field) ? std::optional(number(*field)) : std::nullopt;
}

// intOf gives none both for a non-number and for a number beyond int's range, and both fall back.
int wholeOr(const Field &field, int fallback) { return (field ? intOf(*field) : std::nullopt).value_or(fallback); }

qint64 timeOr(const Field &field, qint64 fallback) { return maybeTime(field).value_or(fallback); }

std::optional<qint64> maybeTime(const Field &field) { return field ? time(*field) : std::nullopt; }

QStringList textList(const Field &field) {
    QStringList texts;
    // Entries that are not strings are dropped rather than failing the list: ["a", 1, "b"] gives
    // "a", "b".
    if (const std::optional<simdjson::dom::array> list = listOf(field))
        for (element entry : *list)
            if (std::optional<QString> entryText = text(entry)) texts.append(std::move(*entryText));
    return texts;
}

std::optional<simdjson::dom::array> listOf(const Field &field) {
    simdjson::dom::array list;
    // Lenient: a missing field, JSON null and any non-array all give none.
    if (!field || field->get(list)) return std::nullopt;
    return list;
}

std::optional<simdjson::dom::object> objectIn(const Field &field) {
    simdjson::dom::object in;
    if (!field || field->get(in)) return std::nullopt;
    return in;
}

std::optional<simdjson::dom::array> recordList(const Field &field, const char *name) {
    // Missing and JSON null both mean the part is absent; only a present value of another kind is
    // an error, e.g. a string gives "rows: not a list but string".
    if (!field || field->is_null()) return std::nullopt;
    simdjson::dom::array list;
    if (field->get(list)) throw std::invalid_argument(std::string(name) + ": not a list but " + typeName(*field));
    return list;
}

std::optional<simdjson::dom::object> recordMap(const Field &field, const char *name) {
    // Same rule as recordList, for objects.
    if (!field || field->is_null()) return std::nullopt;
    simdjson::dom::object map;
    if (field->get(map)) throw std::invalid_argument(std::string(name) + ": not a map but " + typeName(*field));
    return map;
}

} // namespace qf::json_dom
