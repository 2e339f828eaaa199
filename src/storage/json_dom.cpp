#include "storage/json_dom.h"

#include <cmath>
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

Json objectToJson(simdjson::dom::object object) {
    Json out = Json::object();
    auto &members = out.get_ref<Json::object_t &>();
    members.reserve(object.size());
    // Keys are appended as they come; an index of the keys seen finds a repeated one without searching
    // the whole object each time (the checksum index holds thousands of keys).
    std::unordered_map<std::string_view, size_t> seen;
    for (auto [key, value] : object) {
        auto [found, isNew] = seen.try_emplace(key, members.size());
        if (isNew) members.emplace_back(std::string(key), toJson(value));
        else (members.begin() + std::ptrdiff_t(found->second))->second = toJson(value);
    }
    return out;
}

} // namespace

Json toJson(element value) {
    switch (value.type()) {
    case element_type::OBJECT: return objectToJson(as<simdjson::dom::object>(value));
    case element_type::ARRAY: {
        Json out = Json::array();
        auto &items = out.get_ref<Json::array_t &>();
        for (element item : as<simdjson::dom::array>(value)) items.push_back(toJson(item));
        return out;
    }
    case element_type::STRING: return Json(std::string(as<std::string_view>(value)));
    case element_type::INT64: return Json(as<int64_t>(value));
    case element_type::UINT64: return Json(as<uint64_t>(value));
    case element_type::DOUBLE: return Json(as<double>(value));
    case element_type::BOOL: return Json(as<bool>(value));
    case element_type::NULL_VALUE: return Json(nullptr);
    }
    return Json(nullptr);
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
    case element_type::INT64: return double(as<int64_t>(value));
    case element_type::UINT64: return double(as<uint64_t>(value));
    case element_type::DOUBLE: return as<double>(value);
    default: return 0;
    }
}

std::optional<int> intOf(element value) {
    return isNumber(value) ? qf::intOf(number(value)) : std::nullopt;
}

std::optional<qint64> time(element value) {
    switch (value.type()) {
    case element_type::INT64: return qint64(as<int64_t>(value));
    case element_type::UINT64: return qint64(as<uint64_t>(value));
    case element_type::DOUBLE: {
        const double ms = as<double>(value);
        return std::isfinite(ms) ? std::optional<qint64>(std::llround(ms)) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<QString> text(element value) {
    std::string_view read;
    if (value.get(read)) return std::nullopt;
    return textFromUtf8(read);
}

} // namespace qf::json_dom
