#pragma once

#include "model/manuscript/fresh.h"
#include "storage/checksum_index.h"
#include "storage/file_access.h"
#include "storage/sheet_record.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <optional>

// What keeps a book's files honest, inside its bookkeeping folder: the SHA-256 of every record
// written ("checksums.json"), an operation history that only grows ("history/ops.jsonl"), a marker
// while a timed save runs ("pending.json"), earlier versions of changed sheets ("revisions"), and
// the trash into which a removed file is first copied ("Корзина", at the top of the book folder).
// `folder` is always the book's folder name; paths are relative to the workspace root.
namespace qf {

enum class HistoryKind {
    Json,       // a checked write of a record other than a sheet
    Sheet,      // a checked write of a sheet record
    Revision,   // a revision file was stored
    Trash,      // a file was moved to the trash
    MdConflict, // a Markdown sheet file edited outside conflicted with the application's text
    Backup,     // an archive copy of the book was made
};

QString historyKindKey(HistoryKind kind); // "json", "sheet", "revision", "trash", "md-conflict", "backup"

struct HistoryEntry {
    qint64 at = 0;
    HistoryKind kind = HistoryKind::Json;
    QString path;
    std::optional<QString> sha256; // only for json and sheet
};

// One compact line of the history, with its line feed.
QString historyLine(const HistoryEntry &entry);

// "1700000000000-Роман_.typewriter_cut_1a2b.json": the time of removal, "-", and the former path
// with "_" for every "/" and "\".
QString trashName(const QString &path, qint64 now);

// A record's text in UTF-8 with its SHA-256, hashed once for the checksum index and the history alike.
struct RecordBytes {
    QByteArray utf8;
    QString sha256;
};
RecordBytes recordBytes(QByteArray utf8);

// Writes a record inside a book: the file, then its checksum, then a history line. A failure ends the
// write there; the steps before it stay done, which is what checkUnfinishedSave finds later. `memo`,
// when given, keeps the book's checksum index between writes.
QCoro::Task<void> checkedWrite(FileAccess &fs, QString folder, QString path, QString text, HistoryKind kind,
                               ChecksumMemo *memo = nullptr);
QCoro::Task<void> checkedWrite(FileAccess &fs, QString folder, QString path, RecordBytes record, HistoryKind kind,
                               ChecksumMemo *memo = nullptr);

QCoro::Task<void> appendHistory(FileAccess &fs, QString folder, HistoryEntry entry);

// True unless the file exists, has a recorded checksum, and its text no longer matches it.
QCoro::Task<bool> isIntact(FileAccess &fs, QString folder, QString path);

QCoro::Task<void> writePendingMarker(FileAccess &fs, QString folder, QStringList paths);
QCoro::Task<void> clearPendingMarker(FileAccess &fs, QString folder);

// Run when a book is loaded: true when a save that was cut off left a file that no longer matches its
// checksum. The marker is removed only when every file it names is intact, so the report repeats
// until a later save succeeds.
QCoro::Task<bool> checkUnfinishedSave(FileAccess &fs, QString folder);

// Keeps a full copy of the stored record before a save changes its text; answers the revision's path.
QCoro::Task<QString> writeRevision(FileAccess &fs, QString folder, SheetRecord stored, IdSource newId = randomId);

// Moves the file into the book's trash and notes it in the history; a missing file is
// left alone. Only files are moved, never folders.
QCoro::Task<void> moveToTrash(FileAccess &fs, QString folder, QString path);

} // namespace qf
