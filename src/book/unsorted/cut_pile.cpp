/*
 * Groups cut records for display. groupCutPile sorts its copy of the records newest first, then
 * walks them once. Each record not yet taken starts an entry, and a sheet record also pulls in
 * every later sheet with the same origin and cut time. The entry helpers read ids back out of the
 * grouped records.
 */
#include "book/unsorted/cut_pile.h"

#include <algorithm>

namespace qf {

bool CutPileEntry::holdsSheets() const {
    // Only the first record is checked, because grouping puts sheets into an entry only alongside
    // other sheets.
    return !records.isEmpty() && std::holds_alternative<SheetRecord>(records.first().payload);
}

QStringList CutPileEntry::recordIds() const {
    QStringList ids;
    for (const CutRecord &record : records) ids.append(record.id);
    return ids;
}

QStringList CutPileEntry::sheetIds() const {
    QStringList ids;
    for (const CutRecord &record : records)
        if (const auto *sheet = std::get_if<SheetRecord>(&record.payload)) ids.append(sheet->id);
    return ids;
}

QList<CutPileEntry> groupCutPile(QList<CutRecord> records) {
    // Records of one cut share their time and were given ascending ids in the order they were cut.
    std::sort(records.begin(), records.end(), [](const CutRecord &a, const CutRecord &b) {
        // Equal times fall back to ascending id. Example: records (t=5, b), (t=9, c), (t=5, a)
        // sort to c, a, b.
        return a.cutAt != b.cutAt ? a.cutAt > b.cutAt : a.id < b.id;
    });
    QList<CutPileEntry> entries;
    // taken marks records already pulled into an earlier sheet entry, so that they do not start
    // entries of their own.
    QList<bool> taken(records.size(), false);
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (taken[i]) continue;
        CutPileEntry entry{{records[i]}};
        if (std::holds_alternative<SheetRecord>(records[i].payload)) {
            for (qsizetype j = i + 1; j < records.size(); ++j) {
                const bool together = std::holds_alternative<SheetRecord>(records[j].payload) &&
                                      records[j].origin == records[i].origin && records[j].cutAt == records[i].cutAt;
                if (together && !taken[j]) {
                    entry.records.append(records[j]);
                    taken[j] = true;
                }
            }
        }
        entries.append(std::move(entry));
    }
    return entries;
}

} // namespace qf
