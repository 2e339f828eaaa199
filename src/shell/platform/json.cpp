/*
 * Writes a Json tree as text by walking it and handing each value to a JsonStream, so a record
 * built as a tree and one streamed value by value come out in the same form. It also parses text
 * into a tree and narrows JSON numbers to int.
 */
#include "shell/platform/json.h"

#include "shell/platform/json_stream.h"

#include <limits>
#include <string>

namespace qf {
namespace {

// Recurses depth first, and an object's items come in stored order because Json is ordered.
// Integers go to whole or unsignedWhole, so all 64 bits are kept rather than passing through a
// double.
void write(JsonStream &out, const Json &value) {
    switch (value.type()) {
    case Json::value_t::object:
        out.beginObject();
        for (const auto &[key, item] : value.items()) {
            out.key(key);
            write(out, item);
        }
        out.endObject();
        return;
    case Json::value_t::array:
        out.beginArray();
        for (const auto &item : value) write(out, item);
        out.endArray();
        return;
    case Json::value_t::string: out.text(value.get_ref<const std::string &>()); return;
    case Json::value_t::boolean: out.flag(value.get<bool>()); return;
    case Json::value_t::number_integer: out.whole(qint64(value.get<std::int64_t>())); return;
    case Json::value_t::number_unsigned: out.unsignedWhole(quint64(value.get<std::uint64_t>())); return;
    case Json::value_t::number_float: out.number(value.get<double>()); return;
    // Null, and any other kind of value, is written as null.
    default: out.null(); return;
    }
}

} // namespace

QByteArray writeJson(const Json &value, JsonLayout layout) {
    JsonStream out(layout);
    write(out, value);
    return out.take();
}

Json parseJson(const QByteArray &text) {
    return Json::parse(text.constData(), text.constData() + text.size());
}

std::optional<int> intOf(const Json &value) {
    if (!value.is_number()) return std::nullopt;
    // Every number, integer or not, is read as a double and then checked against int's range.
    return intOf(value.get<double>());
}

std::optional<int> intOf(double number) {
    // Each bound is widened by one so that a fraction cut toward zero still fits: -2147483648.5
    // passes and gives -2147483648. NaN fails both comparisons, which the negated test turns into
    // none.
    if (!(number > double(std::numeric_limits<int>::min()) - 1 && number < double(std::numeric_limits<int>::max()) + 1))
        return std::nullopt;
    return int(number);
}

} // namespace qf
