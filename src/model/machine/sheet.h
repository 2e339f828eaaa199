#pragma once

#include "model/machine/page_geometry.h"
#include "shell/platform/json.h"

#include <QHash>
#include <QList>
#include <QString>

namespace qf {

// What made a strike: one of the two ribbon halves or the correction tape.
enum class Ribbon { Black, Red, Correction };

QString ribbonKey(Ribbon ribbon);
Ribbon ribbonFromKey(const QString &key); // unknown keys read as black

// A stored grid wider or longer than this is damage, not a page: its text alone would fill the memory.
inline constexpr int maxSheetSide = 1000;

struct Strike {
    QString ch; // the stored "char": one 16-bit code unit
    double weight = 0;
    double dx = 0;
    double dy = 0;
    double rot = 0;
    double opacity = 1;
    Ribbon color = Ribbon::Black;

    bool operator==(const Strike &) const = default;
};

struct SheetCell {
    double row = 0; // whole, or a multiple of 0.25 between lines
    int col = 0;
    QList<Strike> strikes; // oldest first

    bool operator==(const SheetCell &) const = default;
};

// One typed page: a fixed grid whose cells keep every strike made into them, in the order in which each
// cell was first struck (the drawing order). A plain value: copies are independent.
class Sheet {
public:
    explicit Sheet(int cols = pageCols, int rows = nominalRows);

    int cols() const { return m_cols; }
    int rows() const { return m_rows; }

    // Positions outside the grid are ignored.
    void imprint(double row, int col, const Strike &strike);
    QList<Strike> get(double row, int col) const;
    const QList<SheetCell> &entries() const { return m_cells; }
    Sheet clone() const { return *this; }
    bool isBlank() const { return m_cells.isEmpty(); }
    // A stored cell put back as it stands: no bounds test; a later call for a cell replaces its strikes.
    void restoreCell(double row, int col, QList<Strike> strikes);
    void reserve(qsizetype cells); // room for that many cells, for a page about to be restored

    Json toJSON() const;
    // Takes the stored cells as they stand: no bounds test; a later entry for a cell replaces an earlier one.
    // Throws std::invalid_argument when the value is not a sheet: its size is not whole numbers from 1
    // to maxSheetSide, or a cell lacks its row or a column within int's range.
    static Sheet fromJSON(const Json &value);

    bool operator==(const Sheet &other) const {
        return m_cols == other.m_cols && m_rows == other.m_rows && m_cells == other.m_cells;
    }

private:
    struct CellKey {
        double row;
        int col;
        bool operator==(const CellKey &) const = default;
    };
    friend size_t qHash(const CellKey &key, size_t seed) { return qHashMulti(seed, key.row, key.col); }

    QList<Strike> &cellAt(double row, int col);

    int m_cols;
    int m_rows;
    QList<SheetCell> m_cells;
    QHash<CellKey, qsizetype> m_index;
};

Json strikeToJson(const Strike &strike);
Strike strikeFromJson(const Json &value);

// The one plain-text form of a sheet: the last strike of every cell, corrections read as blanks,
// lines trimmed at the end, trailing empty lines dropped. Rows between lines form lines of their own,
// in row order, so nothing typed at spacing 1½ is lost from the text.
QString sheetText(const Sheet &sheet);

} // namespace qf
