#pragma once

#include "storage/cut_record.h"

#include <QList>
#include <QStringList>

namespace qf {

// One thing on the cut pile as drawn: a sticker, an old note, or all sheets cut by one action.
struct CutPileEntry {
    QList<CutRecord> records; // one for a sticker or note; the sheets in pile order

    bool holdsSheets() const;
    QStringList recordIds() const;
    QStringList sheetIds() const;
};

// The pile newest first (records of one time by id): each sticker and note on its own, and sheets cut
// together (same origin, same time) as one entry, in the order they were cut.
QList<CutPileEntry> groupCutPile(QList<CutRecord> records);

} // namespace qf
