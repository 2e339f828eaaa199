#pragma once

#include "storage/sheet_record.h"

#include <QByteArray>

#include <optional>

namespace qf {

// The record of a text in the very form writeSheetRecord gives it (every field present, in its order,
// of its kind), read in one pass over the text without building the parser's document: the form of
// every page saved. None for any other text, damaged or only written otherwise; the full reader then
// reads that to its record or its error. What this reads, the full reader reads to the same record.
std::optional<SheetRecord> sheetRecordInWrittenForm(const QByteArray &text);

} // namespace qf
