#include "storage/sheet_cache.h"

#include "storage/json_read.h"
#include "storage/sheet_record_read.h"
#include "storage/workspace_paths.h"

#include <qcoro/qcorofuture.h>

#include <exception>

namespace qf {
namespace {

struct ScannedSheet {
    enum class Outcome { Unchanged, Absent, Read, Damaged } outcome = Outcome::Absent;
    std::optional<FileStamp> stamp;
    SheetSummary summary;
    std::optional<DamagedFile> damage;
};

struct Scan {
    QList<ScannedSheet> sheets;
    std::exception_ptr failure;
};

// The sheet file read and checked exactly as loading one sheet does, so both fail alike.
std::optional<SheetSummary> readSheetFile(const QString &root, const QString &path) {
    const HostResult<bool> present = wsExists(root, path);
    if (!present) throw StorageError(present.error());
    if (!present.value()) return std::nullopt;
    const HostResult<QByteArray> bytes = wsReadBytes(root, path);
    if (!bytes) throw PersistError(path, unreadableFileText, bytes.error());
    const QByteArray &json = bytes.value();
    if (std::optional<SheetSummary> quick = quickSummary(json)) return quick;
    const std::optional<SheetRecord> record = sheetRecordFromText(path, json);
    return record ? std::optional(summarize(*record)) : std::nullopt;
}

// Runs on the storage worker: one job for all the book's sheets, reading only files whose stamp is
// not the one already known.
Scan scanSheets(const QString &root, const QString &folder, const QStringList &ids,
                const QList<std::optional<FileStamp>> &known) {
    Scan scan;
    try {
        QStringList names;
        for (const QString &id : ids) names.append(id + QStringLiteral(".json"));
        const auto stamps = wsStamps(root, twRel(folder, sheetsFolder), names);
        if (!stamps) throw StorageError(stamps.error());
        for (qsizetype i = 0; i < ids.size(); ++i) {
            ScannedSheet sheet;
            sheet.stamp = stamps.value()[i];
            try {
                if (!isFileId(ids[i])) {
                    throw unusableSheetId(folder, ids[i]);
                } else if (sheet.stamp && sheet.stamp == known[i]) {
                    sheet.outcome = ScannedSheet::Outcome::Unchanged;
                } else if (auto summary = readSheetFile(root, recordFile(folder, sheetsFolder, ids[i]))) {
                    sheet.outcome = ScannedSheet::Outcome::Read;
                    sheet.summary = std::move(*summary);
                }
            } catch (const DamagedFile &damage) {
                sheet.outcome = ScannedSheet::Outcome::Damaged;
                sheet.damage = damage;
            }
            scan.sheets.append(std::move(sheet));
        }
    } catch (...) {
        scan.failure = std::current_exception();
    }
    return scan;
}

} // namespace

bool isFileId(QStringView id) {
    return !id.isEmpty() && id != u"." && id != u".." && !id.contains(u'/') && !id.contains(u'\\') &&
           !id.contains(QChar(0));
}

DamagedFile unusableSheetId(const QString &folder, const QString &id) {
    return DamagedFile(twRel(folder, placementFile),
                       QStringLiteral("the order names a sheet \"%1\" that cannot be a file name, so it is left out")
                           .arg(id));
}

QCoro::Task<SheetCache::Found> SheetCache::summaries(FileAccess &fs, StorageWorker &worker, QString folder,
                                                     QStringList ids) {
    QList<std::optional<FileStamp>> known;
    for (const QString &id : ids) {
        const auto found = entries_.constFind(recordFile(folder, sheetsFolder, id));
        known.append(found == entries_.constEnd() ? std::nullopt : std::optional(found->stamp));
    }
    const QFuture<Scan> scanning =
        worker.run([root = fs.root(), folder, ids, known] { return scanSheets(root, folder, ids, known); });
    const Scan scan = co_await scanning;
    if (scan.failure) std::rethrow_exception(scan.failure);

    Found found;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QString path = recordFile(folder, sheetsFolder, ids[i]);
        const ScannedSheet &sheet = scan.sheets[i];
        switch (sheet.outcome) {
        case ScannedSheet::Outcome::Unchanged: found.sheets.append(entries_.value(path).summary); break;
        case ScannedSheet::Outcome::Absent: forget(path); break;
        case ScannedSheet::Outcome::Read:
            if (sheet.stamp) remember(path, *sheet.stamp, sheet.summary);
            else forget(path);
            found.sheets.append(sheet.summary);
            break;
        case ScannedSheet::Outcome::Damaged:
            forget(path);
            found.damaged.append({ids[i], *sheet.damage});
            break;
        }
    }
    co_return found;
}

void SheetCache::remember(const QString &path, const FileStamp &stamp, SheetSummary summary) {
    entries_.insert(path, {stamp, std::move(summary)});
}

void SheetCache::forget(const QString &path) { entries_.remove(path); }

void SheetCache::clear() { entries_.clear(); }

} // namespace qf
