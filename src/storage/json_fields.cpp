/*
 * Reads and writes record fields on an owning Json tree, with the same rules as the DOM readers.
 * field looks up a key, and the typed readers turn a missing or wrong-kind value into none or a
 * fallback. objectOf, recordList and recordMap throw std::invalid_argument for a value of the
 * wrong shape. textList of a string list and orNull build values for writing, where none becomes
 * null.
 */
#include "storage/json_fields.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace qf::json_fields {

const Json &objectOf(const Json &value, const char *record) {
    // Returns the very value it was given, so callers keep a reference into their own tree.
    if (!value.is_object()) throw std::invalid_argument(std::string("not a ") + record + ": " + value.type_name());
    return value;
}

const Json *field(const Json &object, const char *key) {
    const auto found = object.find(key);
    // A pointer into the object, valid while the object is unchanged; null here means the key is
    // missing, as distinct from a stored JSON null.
    return found == object.end() ? nullptr : &*found;
}

namespace {

const Json *strictly(const Json *value, const char *name, bool isKind, const char *kind) {
    // `isKind` is evaluated by the caller before `value` is checked here, which is why both
    // callers guard it with `value &&`.
    if (!value || value->is_null()) return nullptr;
    if (!isKind) throw std::invalid_argument(std::string(name) + ": not a " + kind + " but " + value->type_name());
    return value;
}

} // namespace

const Json *recordList(const Json *value, const char *name) {
    return strictly(value, name, value && value->is_array(), "list");
}

const Json *recordMap(const Json *value, const char *name) {
    return strictly(value, name, value && value->is_object(), "map");
}

QString text(const Json &object, const char *key, const QString &fallback) {
    const Json *value = field(object, key);
    return value ? textOf(*value, fallback) : fallback;
}

std::optional<QString> optionalText(const Json &object, const char *key) {
    const Json *value = field(object, key);
    if (!value || !value->is_string()) return std::nullopt;
    return textOf(*value);
}

double number(const Json &object, const char *key, double fallback) {
    return optionalNumber(object, key).value_or(fallback);
}

int whole(const Json &object, const char *key, int fallback) {
    const Json *value = field(object, key);
    return value ? intOf(*value).value_or(fallback) : fallback;
}

std::optional<double> optionalNumber(const Json &object, const char *key) {
    const Json *value = field(object, key);
    if (!value || !value->is_number()) return std::nullopt;
    // Integers convert to double, so an integer field reads as a number too.
    return value->get<double>();
}

qint64 time(const Json &object, const char *key, qint64 fallback) { return optionalTime(object, key).value_or(fallback); }

std::optional<qint64> optionalTime(const Json &object, const char *key) {
    const Json *value = field(object, key);
    if (!value || !value->is_number()) return std::nullopt;
    // A floating time rounds to the nearest millisecond (2.5 gives 3), and a non-finite value
    // gives none.
    if (value->is_number_float()) {
        const double ms = value->get<double>();
        return std::isfinite(ms) ? std::optional<qint64>(std::llround(ms)) : std::nullopt;
    }
    return value->get<qint64>();
}

bool flag(const Json &object, const char *key, bool fallback) {
    const Json *value = field(object, key);
    // Only a JSON boolean counts: 1 or "true" gives the fallback.
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

QStringList textList(const Json &value) {
    QStringList texts;
    if (!value.is_array()) return texts;
    for (const Json &entry : value)
        if (entry.is_string()) texts.append(textOf(entry));
    return texts;
}

QStringList textList(const Json &object, const char *key) {
    const Json *value = field(object, key);
    return value ? textList(*value) : QStringList();
}

Json textList(const QStringList &texts) {
    Json list = Json::array();
    for (const QString &entry : texts) list.push_back(jsonText(entry));
    return list;
}

Json orNull(const std::optional<QString> &text) { return text ? jsonText(*text) : Json(nullptr); }

Json orNull(const std::optional<qint64> &time) { return time ? Json(*time) : Json(nullptr); }

} // namespace qf::json_fields
