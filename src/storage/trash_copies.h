#pragma once

#include "storage/file_access.h"
#include "storage/mirror_traces.h"
#include "storage/sheet_record.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace qf {

// A sheet as the book's trash still holds it: a whole record (a sheet file, or a cut record that held
// the sheet), or the text of one of its Markdown files.
struct TrashedSheet {
    std::optional<SheetRecord> record;
    std::optional<MirroredSheet> mirrored;
};

// The newest copy of the sheet in the book's trash that can be read; none when there is none.
QCoro::Task<std::optional<TrashedSheet>> newestTrashedSheet(FileAccess &fs, QString folder, QString sheetId);

} // namespace qf
