#pragma once

#include "shell/platform/json_stream.h"
#include "storage/sheet_record.h"

#include <QByteArray>

// A sheet record written straight from the model: a full page is megabytes of JSON, and no JSON tree
// is built for it on the way. The bytes are exactly those of writeJson(sheetRecordToJson(record)).
namespace qf {

QByteArray sheetRecordText(const SheetRecord &record);
// The record as the next value of `out`, inside a larger record.
void writeSheetRecord(JsonStream &out, const SheetRecord &record);

} // namespace qf
