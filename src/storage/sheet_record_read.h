#pragma once

#include "storage/file_access.h"
#include "storage/sheet_record.h"
#include "storage/sheet_summary.h"

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>
#include <simdjson.h>

#include <optional>

// A sheet record read straight from its file's JSON text into the model: a full page is megabytes of
// JSON, and no JSON tree is built for it on the way. Reads as sheetRecordFromJson reads the parsed
// text, to the same record or the same error.
namespace qf {

// The record in a parsed value, as sheetRecordFromJson reads it: none for null; a value of another
// shape throws std::invalid_argument with the same cause.
std::optional<SheetRecord> sheetRecordFromValue(simdjson::dom::element value);

// None for null. Text that is not JSON raises DamagedFile "file is corrupt and is not valid JSON",
// JSON of another shape DamagedFile "file is not a sheet record"; both carry `path` and the cause.
std::optional<SheetRecord> sheetRecordFromText(const QString &path, const QByteArray &text);

// The summary of the record in the text, read as sheetRecordFromText reads it, to the same fields
// and text or the same error, without building its grid.
std::optional<SheetSummary> sheetSummaryFromText(const QString &path, const QByteArray &text);

// The sheet record in the file; none when the file is missing or holds null. A failed read raises
// PersistError "could not read the file".
QCoro::Task<std::optional<SheetRecord>> readSheetRecordFile(FileAccess &fs, QString path);

} // namespace qf
