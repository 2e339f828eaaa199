#pragma once

#include "storage/sheet_record.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qf {

// The store's own sheet operations, through which the read-back and the import load and save sheets,
// so a sheet whose text changes keeps a revision of its old version.
using LoadSheet = std::function<QCoro::Task<std::optional<SheetRecord>>(QString sheetId)>;
using SaveSheet = std::function<QCoro::Task<void>(SheetRecord record)>; // without the mirror
// The store's mirror pass for the book: its records read from the files, then writeMirrors.
using RewriteMirror = std::function<QCoro::Task<void>()>;

} // namespace qf
