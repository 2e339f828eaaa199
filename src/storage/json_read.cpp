#include "storage/json_read.h"

#include <simdjson.h>

#include <string_view>
#include <unordered_map>

namespace qf {
namespace {

Json toJson(simdjson::dom::element element);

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

// Reads the element as the type its tag names; the tag was checked, so the read cannot fail.
template <class T>
T as(simdjson::dom::element element) {
    T value{};
    [[maybe_unused]] const auto error = element.get(value);
    return value;
}

Json toJson(simdjson::dom::element element) {
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::OBJECT: return objectToJson(as<simdjson::dom::object>(element));
    case element_type::ARRAY: {
        Json out = Json::array();
        auto &items = out.get_ref<Json::array_t &>();
        for (simdjson::dom::element item : as<simdjson::dom::array>(element)) items.push_back(toJson(item));
        return out;
    }
    case element_type::STRING: return Json(std::string(as<std::string_view>(element)));
    case element_type::INT64: return Json(as<int64_t>(element));
    case element_type::UINT64: return Json(as<uint64_t>(element));
    case element_type::DOUBLE: return Json(as<double>(element));
    case element_type::BOOL: return Json(as<bool>(element));
    case element_type::NULL_VALUE: return Json(nullptr);
    }
    return Json(nullptr);
}

QString causeOf(const std::exception &error) { return QString::fromUtf8(error.what()); }

} // namespace

Json parseRecordJson(const QByteArray &text) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    const auto error = parser.parse(text.constData(), size_t(text.size())).get(root);
    if (error) throw std::invalid_argument(simdjson::error_message(error));
    return toJson(root);
}

DamagedFile corruptFile(const QString &path, const QString &cause) {
    return DamagedFile(path, corruptFileText, cause);
}

QCoro::Task<Json> readJson(FileAccess &fs, QString path, Json fallback) {
    const bool present = co_await fs.exists(path);
    if (!present) co_return fallback;
    Json value = co_await readJsonRequired(fs, path);
    co_return value;
}

QCoro::Task<Json> readJsonRequired(FileAccess &fs, QString path) {
    QByteArray bytes;
    try {
        bytes = co_await fs.readBytes(path);
    } catch (const StorageError &error) {
        throw PersistError(path, unreadableFileText, error.message());
    }
    // Text that is not UTF-8 is not JSON either: the parser checks both.
    try {
        co_return parseRecordJson(bytes);
    } catch (const std::invalid_argument &error) {
        throw corruptFile(path, causeOf(error));
    }
}

QString recordText(const Json &value) { return QString::fromUtf8(writeJson(value)); }

} // namespace qf
