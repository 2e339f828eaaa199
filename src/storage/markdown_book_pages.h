#pragma once

#include "model/desk/desk.h"
#include "model/manuscript/book.h"
#include "model/manuscript/outline.h"
#include "model/manuscript/placement.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QTimeZone>

namespace qf {

// The text of each sheet that has a record, by sheet id.
using SheetTexts = QHash<QString, QString>;

// The note for people at the top of the book folder.
QString readmeMarkdown(const Book &book);

// Working title, spark and promise.
QString titlePageMarkdown(const Book &book);

// Every part and chapter with the texts of its sheets, in outline order; derived, never read back.
QString wholeManuscriptMarkdown(const Book &book, const Outline &outline, const Placement &placement,
                                const SheetTexts &texts);

// The journal entries of one local day, in journal order.
struct JournalDay {
    QDate day;
    QList<JournalEntry> entries;
};
// Days in the order in which they first occur in the journal.
QList<JournalDay> journalDays(const QList<JournalEntry> &entries, const QTimeZone &zone);
QString journalDayMarkdown(const JournalDay &day, const QTimeZone &zone);

// Only note cards with text get a file of their own.
bool hasNoteFile(const DeskItem &item);
QString deskNoteMarkdown(const DeskItem &item);

} // namespace qf
