#pragma once

#include "model/manuscript/fresh.h"
#include "model/manuscript/placement.h"
#include "storage/file_access.h"
#include "storage/mirror_sheet_hooks.h"
#include "storage/sheet_record.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qf {

// Finished sheet records for sheets made from a text: made, completed and ejected at `now`, in the
// chapter (or none) and the stack (or none) given.
QList<SheetRecord> textSheetRecords(const QList<Sheet> &sheets, const std::optional<QString> &sceneId,
                                    const std::optional<QString> &stackId, qint64 now, const IdSource &newId);

// The book's placement as stored; a missing file or null is the empty placement.
QCoro::Task<Placement> readPlacementFile(FileAccess &fs, QString folder);
// A checked write of the book's placement.
QCoro::Task<void> writePlacementFile(FileAccess &fs, QString folder, Placement placement);

// Told after each sheet written: how many are written, of how many.
using ImportProgress = std::function<void(int written, int total)>;

// Sheets placed by one write of the placement during an import.
constexpr int importBatchSize = 10;

// Turns a chosen text file into sheets: the original is kept untouched in "Импорт/Оригиналы", a ".md"
// file loses its front matter, the text is laid onto sheets (one stack when there are several) on the
// storage worker, and the sheets are appended to the chapter, or to the unsorted sheets, and written,
// in batches, each batch placed before its sheets are written; then the mirror is rewritten. Answers the new sheets' ids. A text too long to lay out
// fails before anything but the original is written.
QCoro::Task<QStringList> importPlainText(FileAccess &fs, QString folder, QString fileName, QString text,
                                         std::optional<QString> chapterId, SaveSheet save, RewriteMirror rewriteMirror,
                                         ImportProgress progress = {}, qint64 now = nowMs(),
                                         IdSource newId = randomId);

} // namespace qf
