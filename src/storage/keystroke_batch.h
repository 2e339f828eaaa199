#pragma once

#include "storage/sheet_record.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace qf {

// One strike as the machine imprinted it: `index` is its place among the strikes of its cell, which
// makes replaying it a second time a no-op.
struct JournalStrike {
    double row = 0;
    int col = 0;
    qsizetype index = 0;
    Strike strike;

    bool operator==(const JournalStrike &) const = default;
};

// One routed batch of typing on the live sheet: the strikes it imprinted and where the carriage stood
// after it. `sequence` grows with every batch of the run.
struct KeystrokeBatch {
    quint64 sequence = 0;
    QList<JournalStrike> strikes;
    double row = 0;
    int col = 0;

    bool operator==(const KeystrokeBatch &) const = default;
};

// A batch as one line of the journal, line feed included.
QByteArray journalLine(const KeystrokeBatch &batch);
// The batches of a journal's text. A line that does not read (the last one cut off by a crash) is
// passed over: what the journal cannot say is simply not replayed.
QList<KeystrokeBatch> readJournal(const QByteArray &text);
// The sequence number a line starts with; 0 when it has none.
quint64 lineSequence(const QByteArray &line);

// Imprints onto the record every journaled strike it does not hold yet and leaves the machine where
// the last batch left it. Answers the number of characters recovered (blanks and corrections not
// counted).
int replayJournal(SheetRecord &record, const QList<KeystrokeBatch> &batches);

} // namespace qf
