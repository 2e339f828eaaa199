/*
 * Builds JSON text in a growing std::string. It keeps only the state needed to place commas, line
 * breaks and indentation: the depth, whether the container opened last is still empty, and whether
 * a key waits for its value. Every value writer calls beforeValue first, while key writes its own
 * separator and sets the flag that makes the next value skip one. Numbers are formatted from the
 * shortest round-trip scientific form, and strings are escaped by copying unescaped runs whole.
 */
#include "shell/platform/json_stream.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qf {
namespace {

// Numbers as a script engine prints them: plain decimals from 1e-7 up to 1e21, exponent form outside.
void writeNumber(std::string &out, double value) {
    // JSON has no form for NaN or infinity, so they are written as null.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // Negative zero also compares equal to 0, so it is written without a sign.
    if (value == 0) {
        out += '0';
        return;
    }
    char buf[64];
    // This gives the shortest digits that read back to the same double. For example, 1234.5 gives
    // "1.2345e+03": digits "12345", k = 5, exponent 3, n = 4.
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
    // The whole number is padded with zeros. For example, 1500 gives digits "15", k = 2, n = 4,
    // and "15" followed by "00".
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
        // Bytes of 0x20 and above pass through unchanged, other than the quote and the backslash.
        // Because c is unsigned, this includes every UTF-8 byte of a non-ASCII character.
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
    // The run after the last escaped byte, or the whole text if nothing needed escaping.
    out.append(text.substr(copied));
    out += '"';
}

} // namespace

JsonStream &JsonStream::key(std::string_view name) {
    // Only a key after an earlier item gets a comma. The key itself then starts a new line at the
    // current depth.
    if (!m_empty) m_out += ',';
    m_empty = false;
    newline();
    writeString(m_out, name);
    m_out += m_indented ? ": " : ":";
    m_afterKey = true;
    return *this;
}

JsonStream &JsonStream::text(std::string_view utf8) {
    beforeValue();
    writeString(m_out, utf8);
    return *this;
}

JsonStream &JsonStream::text(const QString &value) {
    const QByteArray utf8 = value.toUtf8();
    return text(std::string_view(utf8.constData(), size_t(utf8.size())));
}

JsonStream &JsonStream::number(double value) {
    beforeValue();
    writeNumber(m_out, value);
    return *this;
}

JsonStream &JsonStream::whole(qint64 value) {
    beforeValue();
    m_out += std::to_string(value);
    return *this;
}

JsonStream &JsonStream::unsignedWhole(quint64 value) {
    beforeValue();
    m_out += std::to_string(value);
    return *this;
}

JsonStream &JsonStream::flag(bool value) {
    beforeValue();
    m_out += value ? "true" : "false";
    return *this;
}

JsonStream &JsonStream::null() {
    beforeValue();
    m_out += "null";
    return *this;
}

JsonStream &JsonStream::open(char bracket) {
    beforeValue();
    m_out += bracket;
    ++m_depth;
    m_empty = true;
    return *this;
}

JsonStream &JsonStream::close(char bracket) {
    // The depth drops before the line break, so the closing bracket lines up with the line that
    // opened it. An empty container closes right after its opening bracket, as {} or [].
    --m_depth;
    if (!m_empty) newline();
    m_out += bracket;
    // The closed container now counts as an item of its parent, so the parent's next item gets a
    // comma.
    m_empty = false;
    return *this;
}

void JsonStream::beforeValue() {
    // A key's value follows on the key's own line, with no comma or line break.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    // A value at the top level has no siblings to separate. Under the depth constructor, m_empty
    // starts true, so the first item written gets no comma.
    if (m_depth == 0) return;
    if (!m_empty) m_out += ',';
    m_empty = false;
    newline();
}

void JsonStream::newline() {
    // In compact layout no line breaks or indentation are written at all.
    if (!m_indented) return;
    m_out += '\n';
    m_out.append(size_t(m_depth) * 2, ' ');
}

} // namespace qf
