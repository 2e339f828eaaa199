#include "shell/platform/json_stream.h"

#include <algorithm>
#include <charconv>
#include <cmath>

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
void writeString(std::string &out, std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    size_t copied = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text.substr(copied, i - copied));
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
    out.append(text.substr(copied));
    out += '"';
}

} // namespace

JsonStream &JsonStream::key(std::string_view name) {
    if (!empty_) out_ += ',';
    empty_ = false;
    newline();
    writeString(out_, name);
    out_ += indented_ ? ": " : ":";
    afterKey_ = true;
    return *this;
}

JsonStream &JsonStream::text(std::string_view utf8) {
    beforeValue();
    writeString(out_, utf8);
    return *this;
}

JsonStream &JsonStream::text(const QString &value) {
    const QByteArray utf8 = value.toUtf8();
    return text(std::string_view(utf8.constData(), size_t(utf8.size())));
}

JsonStream &JsonStream::number(double value) {
    beforeValue();
    writeNumber(out_, value);
    return *this;
}

JsonStream &JsonStream::whole(qint64 value) {
    beforeValue();
    out_ += std::to_string(value);
    return *this;
}

JsonStream &JsonStream::unsignedWhole(quint64 value) {
    beforeValue();
    out_ += std::to_string(value);
    return *this;
}

JsonStream &JsonStream::flag(bool value) {
    beforeValue();
    out_ += value ? "true" : "false";
    return *this;
}

JsonStream &JsonStream::null() {
    beforeValue();
    out_ += "null";
    return *this;
}

JsonStream &JsonStream::open(char bracket) {
    beforeValue();
    out_ += bracket;
    ++depth_;
    empty_ = true;
    return *this;
}

JsonStream &JsonStream::close(char bracket) {
    --depth_;
    if (!empty_) newline();
    out_ += bracket;
    empty_ = false;
    return *this;
}

void JsonStream::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (depth_ == 0) return;
    if (!empty_) out_ += ',';
    empty_ = false;
    newline();
}

void JsonStream::newline() {
    if (!indented_) return;
    out_ += '\n';
    out_.append(size_t(depth_) * 2, ' ');
}

} // namespace qf
