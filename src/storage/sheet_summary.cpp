/*
 * Builds the light form of a record: the grid's text, that text lower-cased once for search, and
 * the record with an empty grid of the same size and no machine.
 */
#include "storage/sheet_summary.h"

namespace qf {

SheetSummary summarize(const SheetRecord &record) { return summarize(record, sheetText(record.sheet)); }

SheetSummary summarize(const SheetRecord &record, QString text) {
    SheetSummary summary{record, std::move(text), {}};
    summary.searchText = summary.text.toLower();
    summary.head.sheet = Sheet(record.sheet.cols(), record.sheet.rows());
    summary.head.machine.reset();
    return summary;
}

QStringList textsOf(const QList<SheetSummary> &sheets) {
    QStringList texts;
    texts.reserve(sheets.size());
    for (const SheetSummary &sheet : sheets) texts.append(sheet.text);
    return texts;
}

} // namespace qf
