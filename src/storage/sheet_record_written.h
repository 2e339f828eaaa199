#pragma once

#include "storage/sheet_record.h"

#include <QByteArray>

#include <optional>

namespace qf {

// The record of a text exactly as writeSheetRecord lays it out (every field, in its order, of its kind,
// with its line breaks and indentation), read in one pass over the text without building the parser's
// document: the form of every page the program saved. None for any other text, damaged or only laid
// out otherwise; the full reader then reads that to its record or its error. Whatever this reads, the
// full reader reads to the same record.
std::optional<SheetRecord> sheetRecordInWrittenForm(const QByteArray &text);

} // namespace qf
