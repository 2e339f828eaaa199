#pragma once

#include "storage/sheet_record.h"

#include <QList>
#include <QString>
#include <QStringList>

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

// The texts of the sheets, in their order, as the book's figures count them.
QStringList textsOf(const QList<SheetSummary> &sheets);

} // namespace qf
