#pragma once

#include "storage/sheet_record.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace qf {

// A sheet file as the lists, the search, the statistics and the mirror need it: the record with its
// typed grid left blank and without the machine state, and the text of the grid.
struct SheetSummary {
    SheetRecord head;
    QString text;
    QString searchText; // the text lower-cased once, as the search compares it
};

// The summary of a whole record, and of one whose text is known.
SheetSummary summarize(const SheetRecord &record);
SheetSummary summarize(const SheetRecord &record, QString text);

// The summary read straight from a sheet file's JSON text, without building the record: a full page
// reads several times faster so. None for anything but a plainly well-formed sheet record (text that
// is not JSON, a field of an unusual type); such a file is read the full way, which decides how it
// reads or why it cannot be read, so both ways agree on every file.
std::optional<SheetSummary> quickSummary(const QByteArray &json);

} // namespace qf
