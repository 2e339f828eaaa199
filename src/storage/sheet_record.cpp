/*
 * Makes a blank record with a fresh id, its creation time and an empty grid.
 */
#include "storage/sheet_record.h"

namespace qf {

SheetRecord newSheetRecord(int cols, int rows, qint64 now, const IdSource &newId) {
    SheetRecord record;
    record.id = newId();
    record.createdAt = now;
    record.sheet = Sheet(cols, rows);
    return record;
}

} // namespace qf
