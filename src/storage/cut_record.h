#pragma once

#include "model/desk/desk.h"
#include "storage/sheet_record.h"

#include <QString>
#include <QtGlobal>

#include <variant>

namespace qf {

// Stored values of `CutRecord::origin`.
inline constexpr QLatin1String originDesk("Desk");
inline constexpr QLatin1String originStructure("Structure");
inline constexpr QLatin1String originUnsorted("Unsorted");
inline constexpr QLatin1String originManuscript("Manuscript");

// What lies on the cut pile: a sheet, a sticker, or a note of an earlier version (read, never written).
using CutPayload = std::variant<SheetRecord, DeskItem, LegacyNote>;

// One item moved to the cut pile, stored in the book's "cut" folder, named by its own id.
struct CutRecord {
    QString id; // the cut item's own identity, not the sheet's
    QString origin;
    qint64 cutAt = 0; // all sheets cut together share one time
    CutPayload payload;
};

// The stored kind of a cut item: "sheet", "sticker" or "note".
QString cutKind(const CutRecord &record);

} // namespace qf
