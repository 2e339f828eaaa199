#pragma once

#include "model/desk/desk.h"
#include "model/manuscript/book.h"
#include "model/manuscript/outline.h"
#include "model/manuscript/placement.h"
#include "storage/cut_record.h"
#include "storage/library_index.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The records of a book read straight from their file's JSON text into the model, with no JSON tree on
// the way, to the same record or the same error as the …FromJson readers give for the parsed text.
// `text` none is a missing file, read as null. Text that is not JSON raises DamagedFile "file is
// corrupt and is not valid JSON", JSON of another shape DamagedFile "file is not a book record" (and so
// on for each record); both carry `path` and the cause.
namespace qf {

std::optional<Book> bookFromText(const QString &path, const std::optional<QByteArray> &text);
Outline outlineFromText(const QString &path, const std::optional<QByteArray> &text);
Placement placementFromText(const QString &path, const std::optional<QByteArray> &text);
std::optional<QList<JournalEntry>> journalFromText(const QString &path, const std::optional<QByteArray> &text);
Desk deskFromText(const QString &path, const std::optional<QByteArray> &text);
std::optional<LegacyNote> legacyNoteFromText(const QString &path, const std::optional<QByteArray> &text);
std::optional<CutRecord> cutRecordFromText(const QString &path, const std::optional<QByteArray> &text);
// A value without a book list raises DamagedFile "library.json is corrupt: no book list", as
// libraryFromJson does.
LibraryIndex libraryFromText(const QString &path, const std::optional<QByteArray> &text);

} // namespace qf
