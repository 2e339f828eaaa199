/*
 * Makes a timestamped copy of a book folder under the archive root through the asynchronous file
 * access. listFilesDeep collects the book's file paths recursively, archiveBook reads and rewrites
 * each one under the new folder while hashing it for the manifest, writes the manifest last and
 * then appends a backup entry to the book's history.
 */
#include "storage/archive.h"

#include "storage/checksum.h"
#include "storage/integrity.h"
#include "storage/json_read.h"
#include "storage/workspace_paths.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace qf {

// GCC 12 miscompiles temporaries inside co_await expressions: whatever is handed to an awaited call is
// a named local.

QString archiveFolderPath(const QString &bookFolder, qint64 now) {
    QString stamp = QDateTime::fromMSecsSinceEpoch(now, Qt::UTC).toString(Qt::ISODateWithMs);
    // The ':' and '.' of the ISO text become '-', and the first 19 characters keep date, hours,
    // minutes and seconds, dropping milliseconds and the zone mark.
    stamp.replace(u':', u'-').replace(u'.', u'-');
    return archiveRoot.toString() + u'/' + bookFolder + u"--"_s + stamp.left(19);
}

Json ArchiveManifest::toJson() const {
    Json list = Json::array();
    for (const ArchivedFile &file : files)
        list.push_back({{"path", jsonText(file.path)}, {"sha256", jsonText(file.sha256)}});
    return Json{{"createdAt", createdAt}, {"source", jsonText(source)}, {"files", std::move(list)}};
}

QCoro::Task<QStringList> listFilesDeep(FileAccess &fs, QString folder) {
    QStringList files;
    const bool present = co_await fs.exists(folder);
    if (!present) co_return files;
    const QList<ListEntry> entries = co_await fs.list(folder);
    for (const ListEntry &entry : entries) {
        const QString path = folder + u'/' + entry.name;
        if (!entry.is_dir) {
            files << path;
            continue;
        }
        // Each sub-folder is awaited in turn, so its files land in the listing at its own place.
        const QStringList inside = co_await listFilesDeep(fs, path);
        files += inside;
    }
    co_return files;
}

QCoro::Task<QString> archiveBook(FileAccess &fs, QString bookFolder, qint64 now) {
    const QString archive = archiveFolderPath(bookFolder, now);
    const QString root = archiveRoot.toString();
    co_await fs.mkdir(root);
    co_await fs.mkdir(archive);
    ArchiveManifest manifest{now, bookFolder, {}};
    const QStringList paths = co_await listFilesDeep(fs, bookFolder);
    for (const QString &path : paths) {
        const QString text = co_await fs.read(path);
        // The relative path already begins with the book folder, so copies sit under archive/<book
        // folder>/....
        const QString copy = archive + u'/' + path;
        co_await fs.write(copy, text);
        // The hash is of the very text just written, so the manifest describes the copy.
        manifest.files.append({path, sha256Hex(text)});
    }
    const QString manifestPath = archive + u"/manifest.json"_s;
    const QString manifestText = recordText(manifest.toJson());
    // The manifest comes only after every file, so its presence marks a finished copy.
    co_await fs.write(manifestPath, manifestText);
    // The history entry takes the current time, not `now`.
    const HistoryEntry backup{nowMs(), HistoryKind::Backup, archive, std::nullopt};
    co_await appendHistory(fs, bookFolder, backup);
    co_return archive;
}

} // namespace qf
