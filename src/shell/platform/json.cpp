#include "shell/platform/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace qf {
namespace {

// Numbers as a script engine prints them: plain decimals from 1e-7 up to 1e21, exponent form outside.
void writeNumber(std::string &out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (value == 0) {
        out += '0';
        return;
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    bool negative = sci[0] == '-';
    if (negative) sci.erase(0, 1);
    auto e = sci.find('e');
    std::string digits = sci.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    int exponent = std::stoi(sci.substr(e + 1));
    int k = int(digits.size());
    int n = exponent + 1; // position of the decimal point relative to the digits

    if (negative) out += '-';
    if (k <= n && n <= 21) {
        out += digits;
        out.append(size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, size_t(n));
        out += '.';
        out += digits.substr(size_t(n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(size_t(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += (n - 1 >= 0) ? '+' : '-';
        out += std::to_string(std::abs(n - 1));
    }
}

// Runs of characters that need no escape are copied whole: record texts are long and seldom escaped.
void writeString(std::string &out, const std::string &text) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    size_t copied = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text, copied, i - copied);
        copied = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    out.append(text, copied);
    out += '"';
}

void write(std::string &out, const Json &value, bool indented, int depth) {
    auto newline = [&](int level) {
        if (!indented) return;
        out += '\n';
        out.append(size_t(level) * 2, ' ');
    };
    switch (value.type()) {
    case Json::value_t::object: {
        if (value.empty()) {
            out += "{}";
            return;
        }
        out += '{';
        bool first = true;
        for (const auto &[key, item] : value.items()) {
            if (!first) out += ',';
            first = false;
            newline(depth + 1);
            writeString(out, key);
            out += indented ? ": " : ":";
            write(out, item, indented, depth + 1);
        }
        newline(depth);
        out += '}';
        return;
    }
    case Json::value_t::array: {
        if (value.empty()) {
            out += "[]";
            return;
        }
        out += '[';
        bool first = true;
        for (const auto &item : value) {
            if (!first) out += ',';
            first = false;
            newline(depth + 1);
            write(out, item, indented, depth + 1);
        }
        newline(depth);
        out += ']';
        return;
    }
    case Json::value_t::string: writeString(out, value.get_ref<const std::string &>()); return;
    case Json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; return;
    case Json::value_t::number_integer: out += std::to_string(value.get<std::int64_t>()); return;
    case Json::value_t::number_unsigned: out += std::to_string(value.get<std::uint64_t>()); return;
    case Json::value_t::number_float: writeNumber(out, value.get<double>()); return;
    default: out += "null"; return;
    }
}

} // namespace

QByteArray writeJson(const Json &value, JsonLayout layout) {
    std::string out;
    write(out, value, layout == JsonLayout::Indented, 0);
    return QByteArray::fromStdString(out);
}

Json parseJson(const QByteArray &text) {
    return Json::parse(text.constData(), text.constData() + text.size());
}

std::optional<int> intOf(const Json &value) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    if (!(number > double(std::numeric_limits<int>::min()) - 1 && number < double(std::numeric_limits<int>::max()) + 1))
        return std::nullopt;
    return int(number);
}

} // namespace qf
