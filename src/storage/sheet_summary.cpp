#include "storage/sheet_summary.h"

#include <simdjson.h>

#include <QHash>

#include <limits>
#include <string_view>

namespace qf {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Each reader answers false for a value the full reading would treat in any but the plain way.

bool readText(element value, QString &out) {
    std::string_view text;
    if (value.get(text)) return false;
    out = textFromUtf8(text);
    return true;
}

bool readOptionalText(element value, std::optional<QString> &out) {
    if (value.is_null()) {
        out.reset();
        return true;
    }
    QString text;
    if (!readText(value, text)) return false;
    out = std::move(text);
    return true;
}

bool readWhole(element value, qint64 &out) {
    int64_t whole = 0;
    if (value.type() != element_type::INT64 || value.get(whole)) return false;
    out = whole;
    return true;
}

bool readOptionalTime(element value, std::optional<qint64> &out) {
    if (value.is_null()) {
        out.reset();
        return true;
    }
    qint64 time = 0;
    if (!readWhole(value, time)) return false;
    out = time;
    return true;
}

bool readNumber(element value, double &out) {
    switch (value.type()) {
    case element_type::INT64: out = double(int64_t(value)); return true;
    case element_type::UINT64: out = double(uint64_t(value)); return true;
    case element_type::DOUBLE: out = double(value); return true;
    default: return false;
    }
}

// The fields of an object by name, the last of a repeated name winning, as the full reading has it.
template <size_t N>
bool readFields(element value, const std::array<std::string_view, N> &names, std::array<std::optional<element>, N> &found) {
    simdjson::dom::object object;
    if (value.get(object)) return false;
    for (auto [key, field] : object)
        for (size_t i = 0; i < N; ++i)
            if (key == names[i]) found[i] = field;
    return true;
}

// The last strike of a cell: all that its text needs.
bool readLastStrike(element strikes, std::optional<Strike> &out) {
    simdjson::dom::array list;
    if (strikes.get(list)) { // anything but a list holds no strikes
        out.reset();
        return true;
    }
    std::optional<element> last;
    for (element strike : list) {
        if (!strike.is_object()) return false;
        last = strike;
    }
    out.reset();
    if (!last) return true;
    std::array<std::optional<element>, 2> found;
    if (!readFields(*last, std::array<std::string_view, 2>{"char", "color"}, found)) return false;
    Strike strike;
    QString color;
    if (found[0]) readText(*found[0], strike.ch);
    if (found[1]) readText(*found[1], color);
    strike.color = ribbonFromKey(color);
    out = strike;
    return true;
}

// A grid holding only the last strike of every cell, a later entry of a cell replacing an earlier one.
bool readGrid(element value, Sheet &grid, Sheet &blank) {
    std::array<std::optional<element>, 3> found;
    if (!readFields(value, std::array<std::string_view, 3>{"cols", "rows", "cells"}, found)) return false;
    qint64 cols = 0;
    qint64 rows = 0;
    if (!found[0] || !found[1] || !readWhole(*found[0], cols) || !readWhole(*found[1], rows)) return false;
    if (cols < 1 || cols > maxSheetSide || rows < 1 || rows > maxSheetSide) return false;
    blank = Sheet(int(cols), int(rows));
    grid = blank;

    struct Cell {
        double row;
        int col;
        std::optional<Strike> last;
    };
    QList<Cell> cells;
    QHash<std::pair<double, int>, qsizetype> index;
    if (found[2]) {
        simdjson::dom::array list;
        if (found[2]->get(list)) return false;
        for (element entry : list) {
            std::array<std::optional<element>, 3> fields;
            if (!readFields(entry, std::array<std::string_view, 3>{"row", "col", "strikes"}, fields)) return false;
            double row = 0;
            qint64 col = 0;
            if (!fields[0] || !fields[1] || !readNumber(*fields[0], row) || !readWhole(*fields[1], col)) return false;
            if (col < std::numeric_limits<int>::min() || col > std::numeric_limits<int>::max()) return false;
            std::optional<Strike> last;
            if (fields[2] && !readLastStrike(*fields[2], last)) return false;
            const auto key = std::pair(row, int(col));
            if (const auto known = index.constFind(key); known != index.constEnd()) {
                cells[*known].last = last;
            } else {
                index.insert(key, cells.size());
                cells.append({row, int(col), last});
            }
        }
    }
    for (const Cell &cell : cells)
        if (cell.last) grid.imprint(cell.row, cell.col, *cell.last);
    return true;
}

} // namespace

SheetSummary summarize(const SheetRecord &record) { return summarize(record, sheetText(record.sheet)); }

SheetSummary summarize(const SheetRecord &record, QString text) {
    SheetSummary summary{record, std::move(text), {}};
    summary.searchText = summary.text.toLower();
    summary.head.sheet = Sheet(record.sheet.cols(), record.sheet.rows());
    summary.head.machine.reset();
    return summary;
}

std::optional<SheetSummary> quickSummary(const QByteArray &json) {
    thread_local simdjson::dom::parser parser;
    element root;
    if (parser.parse(json.constData(), size_t(json.size())).get(root)) return std::nullopt;

    static constexpr std::array<std::string_view, 8> names{"id",        "createdAt", "completedAt", "sheet",
                                                           "sceneId",   "variantOf", "ejectedAt",   "stackId"};
    std::array<std::optional<element>, 8> found;
    if (!readFields(root, names, found) || !found[3]) return std::nullopt;
    SheetSummary summary;
    SheetRecord &head = summary.head;
    Sheet grid;
    const bool plain = (!found[0] || readText(*found[0], head.id)) && (!found[1] || readWhole(*found[1], head.createdAt)) &&
                       (!found[2] || readOptionalTime(*found[2], head.completedAt)) &&
                       readGrid(*found[3], grid, head.sheet) && (!found[4] || readOptionalText(*found[4], head.sceneId)) &&
                       (!found[5] || readOptionalText(*found[5], head.variantOf)) &&
                       (!found[6] || readOptionalTime(*found[6], head.ejectedAt)) &&
                       (!found[7] || readOptionalText(*found[7], head.stackId));
    if (!plain) return std::nullopt;
    summary.text = sheetText(grid);
    summary.searchText = summary.text.toLower();
    return summary;
}

} // namespace qf
