#include "storage/sheet_record_written.h"

#include "shell/platform/json.h"
#include "storage/strike_texts.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace qf {
namespace {

// The first thing outside the written form ends the reading.
struct NotWrittenForm {};

void require(bool holds) {
    if (!holds) throw NotWrittenForm{};
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A cursor through JSON text laid out as the writer lays it out: structure, names, order, line breaks
// and indentation exactly as written. Every value is checked as the full parse checks it, so what
// reads here is JSON that the full parse reads alike.
class WrittenText {
public:
    explicit WrittenText(std::string_view text) : m_at(text.data()), m_end(text.data() + text.size()) {}

    void open(char bracket) {
        take(bracket);
        ++m_depth;
        m_afterValue = false;
    }

    void close(char bracket) {
        --m_depth;
        newLine();
        take(bracket);
        m_afterValue = true;
    }

    // The field `name` is next, after the comma that ends the one before.
    void field(std::string_view name) {
        if (m_afterValue) take(',');
        newLine();
        take('"');
        for (const char c : name) take(c);
        take('"');
        take(':');
        take(' ');
        m_afterValue = false;
    }

    // Whether another entry follows in the list; the closing bracket is taken when none does.
    bool nextEntry() {
        if (!m_afterValue && m_at != m_end && *m_at == ']') { // an empty list is written "[]"
            ++m_at;
            --m_depth;
            m_afterValue = true;
            return false;
        }
        if (m_afterValue && (m_at == m_end || *m_at != ',')) {
            close(']');
            return false;
        }
        if (m_afterValue) ++m_at;
        newLine();
        return true;
    }

    bool takeNull() { return takeWord("null"); }

    bool flag() {
        if (takeWord("true")) return true;
        require(takeWord("false"));
        return false;
    }

    double number() {
        const char *digits = numberStart();
        double read = 0;
        const auto [stop, error] = std::from_chars(m_at, m_end, read);
        require(error == std::errc());
        m_at = stop;
        m_afterValue = true;
        if (std::all_of(digits, stop, isDigit)) {
            // A whole number is read as an integer by the full parse: -0 is 0, and one of 19 digits or
            // more may be beyond its range.
            require(stop - digits <= 18);
            return read == 0 ? 0.0 : read;
        }
        // The conversion takes what JSON does not: a point without digits after it.
        const char *point = std::find(digits, stop, '.');
        require(point == stop || isDigit(point[1]));
        return read;
    }

    qint64 whole() {
        numberStart();
        qint64 read = 0;
        const auto [stop, error] = std::from_chars(m_at, m_end, read);
        require(error == std::errc());
        m_at = stop;
        m_afterValue = true;
        return read;
    }

    // A string, unescaped; valid until the next string read.
    std::string_view text() {
        take('"');
        const char *start = m_at;
        while (m_at != m_end && *m_at != '"' && *m_at != '\\') require(static_cast<unsigned char>(*m_at++) >= 0x20);
        require(m_at != m_end);
        m_afterValue = true;
        if (*m_at == '"') return utf8({start, size_t(m_at++ - start)});
        m_unescaped.assign(start, m_at);
        while (*m_at != '"') {
            const char c = *m_at++;
            require(static_cast<unsigned char>(c) >= 0x20);
            if (c == '\\') {
                require(m_at != m_end);
                m_unescaped += escaped(*m_at++);
            } else {
                m_unescaped += c;
            }
            require(m_at != m_end);
        }
        ++m_at;
        return utf8(m_unescaped);
    }

    size_t left() const { return size_t(m_end - m_at); }

    bool atEnd() const { return m_depth == 0 && m_at == m_end; }

private:
    void take(char token) {
        require(m_at != m_end && *m_at == token);
        ++m_at;
    }

    // A line break and the indentation of the current depth: two spaces a level.
    void newLine() {
        take('\n');
        size_t indent = size_t(2 * m_depth);
        require(size_t(m_end - m_at) > indent);
        constexpr uint64_t spaces = 0x2020202020202020;
        for (; indent >= 8; indent -= 8, m_at += 8) {
            uint64_t eight = 0;
            std::memcpy(&eight, m_at, 8);
            require(eight == spaces);
        }
        for (; indent > 0; --indent) take(' ');
    }

    bool takeWord(std::string_view word) {
        if (size_t(m_end - m_at) < word.size() || std::memcmp(m_at, word.data(), word.size()) != 0) return false;
        m_at += word.size();
        m_afterValue = true;
        return true;
    }

    // The start of a number's digits, checked as JSON spells them: a sign only before, no other
    // digit after a leading zero; the conversion checks the rest.
    const char *numberStart() {
        const char *digits = m_at != m_end && *m_at == '-' ? m_at + 1 : m_at;
        require(digits != m_end && isDigit(*digits) && !(*digits == '0' && digits + 1 != m_end && isDigit(digits[1])));
        return digits;
    }

    // Outside its strings the written form is ASCII throughout, so checking each string checks the text.
    static std::string_view utf8(std::string_view text) {
        require(std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }) ||
                simdjson::validate_utf8(text));
        return text;
    }

    // The short escapes the writer uses; the rarer \u form goes the full way.
    static char escaped(char c) {
        switch (c) {
        case '"': return '"';
        case '\\': return '\\';
        case '/': return '/';
        case 'b': return '\b';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        default: throw NotWrittenForm{};
        }
    }

    const char *m_at;
    const char *m_end;
    int m_depth = 0;
    bool m_afterValue = false;
    std::string m_unescaped;
};

template <class Read>
auto orNull(WrittenText &in, Read read) -> std::optional<decltype(read())> {
    if (in.takeNull()) return std::nullopt;
    return read();
}

int side(double length) {
    const std::optional<int> read = intOf(length);
    require(read && *read >= 1 && *read <= maxSheetSide);
    return *read;
}

Strike strikeIn(WrittenText &in, StrikeTexts &texts) {
    Strike strike;
    in.open('{');
    in.field("char");
    strike.ch = texts.ch(in.text());
    in.field("weight");
    strike.weight = in.number();
    in.field("dx");
    strike.dx = in.number();
    in.field("dy");
    strike.dy = in.number();
    in.field("rot");
    strike.rot = in.number();
    in.field("opacity");
    strike.opacity = in.number();
    in.field("color");
    strike.color = texts.color(in.text());
    in.close('}');
    return strike;
}

Sheet sheetIn(WrittenText &in, StrikeTexts &texts) {
    in.open('{');
    in.field("cols");
    const int cols = side(in.number());
    in.field("rows");
    Sheet sheet(cols, side(in.number()));
    // Room for as many cells as the rest of the text holds at one strike each, at most a cell per place.
    constexpr size_t leastWrittenCell = 256;
    sheet.reserve(qsizetype(std::min(size_t(cols) * size_t(sheet.rows()), in.left() / leastWrittenCell)));
    in.field("cells");
    in.open('[');
    // Each cell's strikes are read into one reused list, so that the cell's own is allocated once at its size.
    std::vector<Strike> struck;
    while (in.nextEntry()) {
        in.open('{');
        in.field("row");
        const double row = in.number();
        in.field("col");
        const std::optional<int> col = intOf(in.number());
        require(col.has_value());
        in.field("strikes");
        in.open('[');
        struck.clear();
        while (in.nextEntry()) struck.push_back(strikeIn(in, texts));
        in.close('}');
        sheet.restoreCell(row, *col, QList<Strike>(std::make_move_iterator(struck.begin()),
                                                   std::make_move_iterator(struck.end())));
    }
    in.close('}');
    return sheet;
}

// The machine's few settings go through the JSON tree and its one reading; its sheet does not.
MachineSnapshot machineIn(WrittenText &in, StrikeTexts &texts) {
    Json settings = Json::object();
    in.open('{');
    for (const char *name : {"row", "col", "leftMargin", "rightMargin", "lineSpacing"}) {
        in.field(name);
        settings[name] = in.number();
    }
    for (const char *name : {"shiftLocked", "marginReleased", "hasPaper"}) {
        in.field(name);
        settings[name] = in.flag();
    }
    in.field("paperFeed");
    settings["paperFeed"] = in.number();
    in.field("ribbonColor");
    settings["ribbonColor"] = std::string(in.text());
    for (const char *name : {"ribbonWear", "machineSeed"}) {
        in.field(name);
        settings[name] = in.number();
    }
    in.field("sheet");
    Sheet sheet = sheetIn(in, texts);
    in.close('}');
    return MachineSnapshot::fromJSON(settings, std::move(sheet));
}

SheetRecord recordIn(WrittenText &in) {
    StrikeTexts texts;
    const auto text = [&] { return textFromUtf8(in.text()); };
    const auto whole = [&] { return in.whole(); };
    SheetRecord record;
    in.open('{');
    in.field("id");
    record.id = text();
    in.field("createdAt");
    record.createdAt = whole();
    in.field("completedAt");
    record.completedAt = orNull(in, whole);
    in.field("sheet");
    record.sheet = sheetIn(in, texts);
    in.field("machine");
    record.machine = orNull(in, [&] { return machineIn(in, texts); });
    in.field("sceneId");
    record.sceneId = orNull(in, text);
    in.field("variantOf");
    record.variantOf = orNull(in, text);
    in.field("ejectedAt");
    record.ejectedAt = orNull(in, whole);
    in.field("stackId");
    record.stackId = orNull(in, text);
    in.close('}');
    require(in.atEnd());
    return record;
}

} // namespace

std::optional<SheetRecord> sheetRecordInWrittenForm(const QByteArray &text) {
    try {
        WrittenText in({text.constData(), size_t(text.size())});
        return recordIn(in);
    } catch (const NotWrittenForm &) {
        return std::nullopt;
    }
}

} // namespace qf
