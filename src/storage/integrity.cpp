/*
 * Keeps a book's integrity records beside its writes. checkedWrite writes the file, records its
 * SHA-256 in the checksum index through one worker update, then appends a history line. The
 * checksum memo lets successive writes reuse the index already parsed and the bytes last written,
 * for as long as the file keeps that write's stamp. The pending marker lists the files a save is
 * about to touch, and checkUnfinishedSave compares each of them with its recorded checksum at
 * load.
 */
#include "storage/integrity.h"

#include "shell/platform/json.h"
#include "storage/checksum.h"
#include "storage/json_fields.h"
#include "storage/json_read.h"
#include "storage/sheet_record_write.h"
#include "storage/workspace_paths.h"

namespace qf {
namespace {

QString checksumsPath(const QString &folder) { return twRel(folder, checksumsFile); }
QString pendingPath(const QString &folder) { return twRel(folder, pendingFile); }

// The checksum index with one path's checksum set, as `written`; runs on the storage worker inside one
// update. An index that records that checksum already is left as it is, so rewriting an unchanged record
// does not rewrite and flush the index too. `last` spares reading and parsing the file while it holds
// exactly that text.
HostResult<QByteArray> withChecksum(const std::optional<QByteArray> &current, const std::optional<ChecksumSnapshot> &last,
                                    const QString &path, const QString &hash, qint64 now, ChecksumSnapshot &written) {
    // With no file this default index is used, so the first write of a book creates the index with
    // one entry.
    ChecksumIndex index;
    // The memo's parsed index is reused only when the bytes in hand, read or held, equal those it
    // was made from.
    if (current && last && *current == last->file.bytes) {
        index = *last->index;
    } else if (current) {
        try {
            index = ChecksumIndex::fromBytes(*current);
        } catch (const std::invalid_argument &error) {
            // A parse failure becomes the update's failure: nothing is written, and the caller
            // gets a thrown error.
            return HostError{QString::fromUtf8(error.what())};
        }
    }
    // A file that already records this checksum is answered unchanged, so the update does not
    // write it; a new file is always written.
    if (current && index.records(path, hash)) {
        written.file.bytes = *current;
    } else {
        index.set(path, hash, now);
        written.file.bytes = index.toBytes();
    }
    written.index = std::make_shared<const ChecksumIndex>(std::move(index));
    return written.file.bytes;
}

} // namespace

QString historyKindKey(HistoryKind kind) {
    switch (kind) {
    case HistoryKind::Json: return QStringLiteral("json");
    case HistoryKind::Sheet: return QStringLiteral("sheet");
    case HistoryKind::Revision: return QStringLiteral("revision");
    case HistoryKind::Trash: return QStringLiteral("trash");
    case HistoryKind::MdConflict: return QStringLiteral("md-conflict");
    case HistoryKind::Backup: return QStringLiteral("backup");
    }
    return {};
}

QString historyLine(const HistoryEntry &entry) {
    // A sheet write gives a line with at, kind "sheet", path and sha256; revision and trash lines
    // have no sha256.
    Json line = {{"at", entry.at}, {"kind", jsonText(historyKindKey(entry.kind))}, {"path", jsonText(entry.path)}};
    if (entry.sha256) line["sha256"] = jsonText(*entry.sha256);
    return QString::fromUtf8(writeJson(line, JsonLayout::Compact)) + u'\n';
}

QString trashName(const QString &path, qint64 now) {
    QString flat = path;
    flat.replace(u'/', u'_').replace(u'\\', u'_');
    // "Book/a/b.md" removed at 5 becomes "5-Book_a_b.md"; the time keeps two removals of one path
    // apart.
    return QString::number(now) + u'-' + flat;
}

// GCC 12 miscompiles some co_await expressions: temporaries handed to an awaited call, and co_await
// inside a condition. Every value handed over and every awaited answer is a named local here.

namespace {

// The steps of a checked write after the file: its checksum, then the history line.
QCoro::Task<void> recordChecksum(FileAccess &fs, QString folder, QString path, QString hash, HistoryKind kind,
                                 ChecksumMemo *memo) {
    // One time for both the index's "updatedAt" and the history line, so they agree.
    const qint64 now = nowMs();
    const QString index = checksumsPath(folder);
    std::optional<ChecksumSnapshot> last;
    if (memo && memo->contains(folder)) last = memo->value(folder);
    // Removed before the update, so that if it throws, no memo entry claims bytes the file may no
    // longer hold.
    if (memo) memo->remove(folder); // until this write tells what the file holds
    // Filled by withChecksum inside the worker's job; shared, because the closure holding it is
    // copied into the BytesChange and into the job.
    auto written = std::make_shared<ChecksumSnapshot>();
    FileAccess::BytesChange setChecksum = [path, hash, now, last, written](const std::optional<QByteArray> &current) {
        return withChecksum(current, last, path, hash, now, *written);
    };
    const std::optional<FileAccess::HeldBytes> held = last ? std::optional(last->file) : std::nullopt;
    const std::optional<FileStamp> stamp = co_await fs.update(index, std::move(setChecksum), held);
    // Kept only when the file has a stamp afterwards; otherwise the next write reads and parses
    // the index again.
    if (memo && stamp) {
        written->file.stamp = *stamp;
        memo->insert(folder, std::move(*written));
    }
    HistoryEntry entry{now, kind, path, hash};
    co_await appendHistory(fs, folder, std::move(entry));
}

} // namespace

RecordBytes recordBytes(QByteArray utf8) {
    QString hash = sha256HexOfUtf8(utf8);
    return {std::move(utf8), std::move(hash)};
}

QCoro::Task<void> checkedWrite(FileAccess &fs, QString folder, QString path, QString text, HistoryKind kind,
                               ChecksumMemo *memo) {
    // The file first: if this throws, neither a checksum nor a history line is recorded.
    co_await fs.write(path, text);
    const QString hash = sha256Hex(text);
    co_await recordChecksum(fs, folder, path, hash, kind, memo);
}

QCoro::Task<void> checkedWrite(FileAccess &fs, QString folder, QString path, RecordBytes record, HistoryKind kind,
                               ChecksumMemo *memo) {
    co_await fs.writeBytes(path, record.utf8);
    co_await recordChecksum(fs, folder, path, record.sha256, kind, memo);
}

QCoro::Task<void> appendHistory(FileAccess &fs, QString folder, HistoryEntry entry) {
    const QString path = twRel(folder, historyFolder, historyFile);
    const QString line = historyLine(entry);
    co_await fs.append(path, line);
}

QCoro::Task<bool> isIntact(FileAccess &fs, QString folder, QString path) {
    const QString indexPath = checksumsPath(folder);
    // Read in full on each call, not through the memo; an index that is not an object records
    // nothing, so the file counts as intact.
    const Json index = co_await readJson(fs, indexPath, nullptr);
    const Json *files = index.is_object() ? json_fields::field(index, "files") : nullptr;
    const std::optional<QString> recorded =
        files && files->is_object() ? json_fields::optionalText(*files, path.toStdString().c_str()) : std::nullopt;
    if (!recorded) co_return true;
    const bool present = co_await fs.exists(path);
    if (!present) co_return true;
    const QString text = co_await fs.read(path);
    // The text as read back is hashed, so a file changed since its checked write no longer
    // matches.
    co_return sha256Hex(text) == *recorded;
}

QCoro::Task<void> writePendingMarker(FileAccess &fs, QString folder, QStringList paths) {
    const QString path = pendingPath(folder);
    const QString text = recordText({{"at", nowMs()}, {"paths", json_fields::textList(paths)}});
    co_await fs.write(path, text);
}

QCoro::Task<void> clearPendingMarker(FileAccess &fs, QString folder) {
    const QString path = pendingPath(folder);
    const bool present = co_await fs.exists(path);
    if (present) co_await fs.remove(path);
}

QCoro::Task<bool> checkUnfinishedSave(FileAccess &fs, QString folder) {
    const QString markerPath = pendingPath(folder);
    const bool present = co_await fs.exists(markerPath);
    if (!present) co_return false;
    const Json marker = co_await readJsonRequired(fs, markerPath);
    // A marker that is not an object names no files, so it is removed at once and no unfinished
    // save is reported.
    const QStringList paths = marker.is_object() ? json_fields::textList(marker, "paths") : QStringList();
    for (const QString &path : paths) {
        const bool intact = co_await isIntact(fs, folder, path);
        // Stops at the first damaged file and leaves the marker in place.
        if (!intact) co_return true;
    }
    co_await fs.remove(markerPath);
    co_return false;
}

QCoro::Task<QString> writeRevision(FileAccess &fs, QString folder, SheetRecord stored, IdSource newId) {
    const QString id = newId();
    const qint64 now = nowMs();
    const QString path = twRel(folder, revisionsFolder, stored.id, id + QStringLiteral(".json"));
    JsonStream revision;
    revision.beginObject();
    revision.key("id").text(id);
    revision.key("sheetId").text(stored.id);
    revision.key("variantOf").text(stored.variantOf.value_or(stored.id));
    revision.key("savedAt").whole(now);
    writeSheetRecord(revision.key("sheet"), stored);
    revision.endObject();
    const QString text = QString::fromUtf8(revision.take());
    // A plain write, not checkedWrite: the revision gets no checksum entry.
    co_await fs.write(path, text);
    HistoryEntry entry{now, HistoryKind::Revision, path, std::nullopt};
    co_await appendHistory(fs, folder, std::move(entry));
    co_return path;
}

QCoro::Task<void> moveToTrash(FileAccess &fs, QString folder, QString path) {
    const bool present = co_await fs.exists(path);
    if (!present) co_return;
    const qint64 now = nowMs();
    // Renamed, not read and written again, so a damaged file keeps its bytes whatever they hold.
    co_await fs.rename(path, bookRel(folder, trashFolder, trashName(path, now)));
    // The history names the former path, not the name in the trash.
    HistoryEntry entry{now, HistoryKind::Trash, path, std::nullopt};
    co_await appendHistory(fs, folder, std::move(entry));
}

} // namespace qf
