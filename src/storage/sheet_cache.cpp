/*
 * Caches sheet summaries per book folder, each with the stamp its file had. `summaries` runs
 * `scan` on the storage worker with a copy of what is known and the shared watch. Then `take`
 * turns each file's outcome into cache updates and the sheets found. `scan` and `take` must be
 * given the same `ids` in the same order, because outcomes are matched to ids by position.
 * `remember` and `forget` keep the cache in step with sheets the store writes or drops.
 */
#include "storage/sheet_cache.h"

#include "storage/json_read.h"
#include "storage/sheet_record_read.h"
#include "storage/workspace_paths.h"

#include <qcoro/qcorofuture.h>

namespace qf {
namespace {

// The sheet file read and checked exactly as loading one sheet does, so both fail alike.
std::optional<SheetSummary> readSheetFile(const QString &root, const QString &path) {
    // A missing file is answered as none, not as an error; a failed existence check fails the
    // whole scan.
    const HostResult<bool> present = wsExists(root, path);
    if (!present) throw StorageError(present.error());
    if (!present.value()) return std::nullopt;
    const HostResult<QByteArray> bytes = wsReadBytes(root, path);
    if (!bytes) throw PersistError(path, unreadableFileText, bytes.error());
    return sheetSummaryFromText(path, bytes.value());
}

} // namespace

// Rejects empty ids, "." and "..", ids holding either slash, and ids holding a NUL character.
bool isFileId(QStringView id) {
    return !id.isEmpty() && id != u"." && id != u".." && !id.contains(u'/') && !id.contains(u'\\') &&
           !id.contains(QChar(0));
}

DamagedFile unusableSheetId(const QString &folder, const QString &id) {
    // Blames the placement file, because the bad id comes from the order and not from any sheet
    // file.
    return DamagedFile(twRel(folder, placementFile),
                       QStringLiteral("the order names a sheet \"%1\" that cannot be a file name, so it is left out")
                           .arg(id));
}

SheetCache::Scan SheetCache::scan(FolderWatch &watch, const QString &root, const QString &folder,
                                  const QStringList &ids, const Known &known) {
    Scan scan;
    try {
        QStringList names;
        names.reserve(ids.size());
        // Built in the order of `ids`, so stamp i belongs to ids[i].
        for (const QString &id : ids) names.append(id + QStringLiteral(".json"));
        const auto stamps = watch.stamps(root, twRel(folder, sheetsFolder), names);
        if (!stamps) throw StorageError(stamps.error());
        scan.files.reserve(ids.size());
        for (qsizetype i = 0; i < ids.size(); ++i) {
            Scan::File file;
            file.stamp = stamps.value()[i];
            // Only a DamagedFile is caught per file, marking just that sheet; any other error ends
            // the loop and fails the whole scan.
            try {
                const auto entry = known.constFind(ids[i]);
                if (!isFileId(ids[i])) {
                    throw unusableSheetId(folder, ids[i]);
                } else if (file.stamp && entry != known.constEnd() && entry->stamp == *file.stamp) {
                    file.outcome = Scan::File::Outcome::Unchanged;
                } else if (auto summary = readSheetFile(root, recordFile(folder, sheetsFolder, ids[i]))) {
                    file.outcome = Scan::File::Outcome::Read;
                    file.summary = std::move(*summary);
                }
            } catch (const DamagedFile &damage) {
                file.outcome = Scan::File::Outcome::Damaged;
                file.damage = damage;
            }
            scan.files.append(std::move(file));
        }
    } catch (...) {
        scan.failure = std::current_exception();
    }
    return scan;
}

SheetCache::Found SheetCache::take(const QString &folder, const QStringList &ids, const Scan &scan) {
    if (scan.failure) std::rethrow_exception(scan.failure);
    Known &known = m_books[folder];
    Found found;
    found.sheets.reserve(ids.size());
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const Scan::File &file = scan.files[i];
        switch (file.outcome) {
        // The summary comes from the cache, since an unchanged file was not read.
        case Scan::File::Outcome::Unchanged: found.sheets.append(known.value(ids[i]).summary); break;
        case Scan::File::Outcome::Absent: known.remove(ids[i]); break;
        case Scan::File::Outcome::Read:
            // A summary read without a stamp is returned but not cached, as there is nothing to
            // compare it with later.
            if (file.stamp) known.insert(ids[i], {*file.stamp, file.summary});
            else known.remove(ids[i]);
            found.sheets.append(file.summary);
            break;
        case Scan::File::Outcome::Damaged:
            known.remove(ids[i]);
            found.damaged.append({ids[i], *file.damage});
            break;
        }
    }
    return found;
}

QCoro::Task<SheetCache::Found> SheetCache::summaries(FileAccess &fs, StorageWorker &worker, QString folder,
                                                     QStringList ids) {
    const QFuture<Scan> scanning =
        worker.run([watch = m_watch, root = fs.root(), folder, ids, known = known(folder)] {
            return scan(*watch, root, folder, ids, known);
        });
    const Scan scanned = co_await scanning;
    // The cache is updated only once the scan has finished.
    co_return take(folder, ids, scanned);
}

void SheetCache::remember(const QString &folder, const QString &sheetId, const FileStamp &stamp,
                          SheetSummary summary) {
    m_books[folder].insert(sheetId, {stamp, std::move(summary)});
}

void SheetCache::forget(const QString &folder, const QString &sheetId) {
    // Uses find, so forgetting in an unknown book adds no empty entry.
    const auto book = m_books.find(folder);
    if (book != m_books.end()) book->remove(sheetId);
}

void SheetCache::clear() { m_books.clear(); }

} // namespace qf
