#pragma once

#include "model/desk/desk.h"
#include "model/manuscript/book.h"
#include "model/manuscript/outline.h"
#include "model/manuscript/placement.h"
#include "shell/platform/json.h"
#include "storage/cut_record.h"
#include "storage/library_index.h"
#include "storage/sheet_record.h"

#include <QList>

#include <optional>

// The JSON form of every record kept in the workspace. Keys are written in the record's order, absent
// fields left out, none written as null; the text itself comes from writeJson.
//
// Reading is lenient with fields (a missing or mistyped field keeps its initial value) and strict with
// the whole: a value that is not the record throws std::invalid_argument. A file that is missing reads
// as null, and null reads as the record's empty or absent form, so a missing file and one holding null
// are treated alike.
namespace qf {

Json bookToJson(const Book &book);
std::optional<Book> bookFromJson(const Json &value); // null: no book record

Json outlineToJson(const Outline &items);
Outline outlineFromJson(const Json &value); // null: empty outline

Json placementToJson(const Placement &placement);
Placement placementFromJson(const Json &value); // null: empty placement

Json journalToJson(const QList<JournalEntry> &entries);
std::optional<QList<JournalEntry>> journalFromJson(const Json &value); // null or no entries list: none

Json deskToJson(const Desk &desk);
Desk deskFromJson(const Json &value); // null: empty desk
Json deskItemToJson(const DeskItem &item);
DeskItem deskItemFromJson(const Json &value);

std::optional<LegacyNote> legacyNoteFromJson(const Json &value); // null: skipped

Json sheetRecordToJson(const SheetRecord &record);
std::optional<SheetRecord> sheetRecordFromJson(const Json &value); // null: the sheet is absent

Json cutRecordToJson(const CutRecord &record);
std::optional<CutRecord> cutRecordFromJson(const Json &value); // null: skipped

Json libraryToJson(const LibraryIndex &library); // always of the present format
// Throws PersistError "library.json is corrupt: no book list" when the value holds no book list.
LibraryIndex libraryFromJson(const Json &value);

} // namespace qf
