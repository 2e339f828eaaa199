/*
 * Keeps a typed page as a list of cells in the order each cell was first struck, with a hash from
 * row and column to the cell's list index. imprint checks the grid bounds, while restoreCell and
 * fromJSON do not. toJSON and fromJSON convert the sheet to and from an object with cols, rows,
 * and cells, where each cell has its row, col and strikes. sheetText feeds each cell's last
 * non-correction character into PageText.
 */
#include "model/machine/sheet.h"

#include "model/machine/page_text.h"

#include <cmath>
#include <stdexcept>

namespace qf {

QString ribbonKey(Ribbon ribbon) {
    switch (ribbon) {
    case Ribbon::Red: return QStringLiteral("red");
    case Ribbon::Correction: return QStringLiteral("correction");
    case Ribbon::Black: break;
    }
    return QStringLiteral("black");
}

Ribbon ribbonFromKey(const QString &key) {
    if (key == u"red") return Ribbon::Red;
    if (key == u"correction") return Ribbon::Correction;
    return Ribbon::Black;
}

Sheet::Sheet(int cols, int rows) : m_cols(cols), m_rows(rows) {}

QList<Strike> &Sheet::cellAt(double row, int col) {
    // One look into the index, which finds the cell or makes its entry: a page read back makes thousands.
    const qsizetype known = m_index.size();
    // operator[] inserts a zero for a new key, so a change in the hash's size shows that the cell
    // is new. Its index is then set to the next list position.
    qsizetype &at = m_index[CellKey{row, col}];
    if (m_index.size() != known) {
        at = m_cells.size();
        m_cells.append(SheetCell{row, col, {}});
    }
    return m_cells[at].strikes;
}

void Sheet::imprint(double row, int col, const Strike &strike) {
    // A NaN row fails the row >= 0 test and is ignored.
    if (!(row >= 0 && row < m_rows) || col < 0 || col >= m_cols) return;
    cellAt(row, col).append(strike);
}

// Replaces the strikes but keeps the cell at the list position where it was first made.
void Sheet::restoreCell(double row, int col, QList<Strike> strikes) { cellAt(row, col) = std::move(strikes); }

void Sheet::reserve(qsizetype cells) {
    m_cells.reserve(cells);
    m_index.reserve(cells);
}

QList<Strike> Sheet::get(double row, int col) const {
    auto found = m_index.constFind(CellKey{row, col});
    // Returns a copy; a cell never struck gives an empty list.
    return found == m_index.constEnd() ? QList<Strike>{} : m_cells[*found].strikes;
}

Json strikeToJson(const Strike &s) {
    return Json{{"char", s.ch.toStdString()}, {"weight", s.weight}, {"dx", s.dx},           {"dy", s.dy},
                {"rot", s.rot},               {"opacity", s.opacity}, {"color", ribbonKey(s.color).toStdString()}};
}

namespace {

double numberOr(const Json &object, const char *key, double fallback) {
    auto it = object.find(key);
    // A present value that is not a number also falls back: "weight":"3" reads as 0.
    return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

} // namespace

Strike strikeFromJson(const Json &value) {
    if (!value.is_object()) throw std::invalid_argument("a strike is not an object");
    Strike s;
    // A missing "char" or "color" is passed on as JSON null. A colour text that is not a known key
    // reads as black.
    s.ch = textOf(value.value("char", Json()));
    s.weight = numberOr(value, "weight", 0);
    s.dx = numberOr(value, "dx", 0);
    s.dy = numberOr(value, "dy", 0);
    s.rot = numberOr(value, "rot", 0);
    s.opacity = numberOr(value, "opacity", 1);
    s.color = ribbonFromKey(textOf(value.value("color", Json())));
    return s;
}

Json Sheet::toJSON() const {
    Json cells = Json::array();
    for (const auto &cell : m_cells) {
        Json strikes = Json::array();
        for (const auto &strike : cell.strikes) strikes.push_back(strikeToJson(strike));
        cells.push_back(Json{{"row", cell.row}, {"col", cell.col}, {"strikes", std::move(strikes)}});
    }
    return Json{{"cols", m_cols}, {"rows", m_rows}, {"cells", std::move(cells)}};
}

Sheet Sheet::fromJSON(const Json &value) {
    const auto side = [&value](const char *key) -> std::optional<int> {
        const std::optional<int> length = value.contains(key) ? intOf(value[key]) : std::nullopt;
        // The size must come out of intOf as a whole number from 1 to 1000: cols 1001 or 0 is
        // rejected.
        return length && *length >= 1 && *length <= maxSheetSide ? length : std::nullopt;
    };
    const std::optional<int> cols = value.is_object() ? side("cols") : std::nullopt;
    const std::optional<int> rows = value.is_object() ? side("rows") : std::nullopt;
    if (!cols || !rows) throw std::invalid_argument("a sheet needs whole-number \"cols\" and \"rows\" of a page");
    Sheet sheet(*cols, *rows);
    // A sheet without "cells" loads as a blank sheet of its size.
    const Json &cells = value.contains("cells") ? value["cells"] : Json::array();
    if (!cells.is_array()) throw std::invalid_argument("a sheet's \"cells\" is not a list");
    for (const auto &entry : cells) {
        const std::optional<int> col = entry.is_object() && entry.contains("col") ? intOf(entry["col"]) : std::nullopt;
        if (!col || !entry.contains("row") || !entry["row"].is_number())
            throw std::invalid_argument("a sheet cell needs a \"row\" and a \"col\"");
        QList<Strike> strikes;
        // A "strikes" value that is not a list gives an empty cell, but any list element that is
        // not an object throws.
        if (entry.contains("strikes") && entry["strikes"].is_array())
            for (const auto &strike : entry["strikes"]) strikes.append(strikeFromJson(strike));
        // The row is taken as any JSON number, unchecked against the grid.
        sheet.restoreCell(entry["row"].get<double>(), *col, std::move(strikes));
    }
    return sheet;
}

QString sheetText(const Sheet &sheet) {
    PageText page(sheet.cols(), sheet.rows());
    for (const auto &cell : sheet.entries()) {
        if (cell.strikes.isEmpty()) continue;
        const Strike &last = cell.strikes.last();
        // A cell whose last strike is correction tape or has no character stays blank in the text.
        if (last.color == Ribbon::Correction || last.ch.isEmpty()) continue;
        // Only the first 16-bit code unit of the stored character is used.
        page.put(cell.row, cell.col, last.ch.at(0).unicode());
    }
    return page.text();
}

} // namespace qf
