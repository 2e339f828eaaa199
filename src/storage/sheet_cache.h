#pragma once

#include "shell/platform/folder_watch.h"
#include "shell/platform/workspace_commands.h"
#include "storage/file_access.h"
#include "storage/json_read.h"
#include "storage/sheet_summary.h"
#include "storage/storage_worker.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace qf {

// Whether a sheet id can name its file: an id such as "../x" would reach outside the sheets folder.
bool isFileId(QStringView id);
// What such an id in the book's order is reported as.
DamagedFile unusableSheetId(const QString &folder, const QString &id);

// Keeps the summaries of sheet files, book by book, each with the stamp its file had when it was
// read, so files that did not change are not read and parsed again; a file changed by anyone else
// gets a new stamp and is read afresh. The files stay the only truth. Lives on the thread of the store.
class SheetCache {
public:
    struct Damage {
        QString sheetId;
        DamagedFile file;
    };
    struct Found {
        QList<SheetSummary> sheets; // in the order asked for
        QList<Damage> damaged;      // files that are not sheet records, and ids that can name no file
    };
    struct Entry {
        FileStamp stamp;
        SheetSummary summary;
    };
    using Known = QHash<QString, Entry>; // one book's sheets, by sheet id

    // What one look at a book's sheet files found: which are unchanged and which were read.
    struct Scan {
        struct File {
            enum class Outcome { Unchanged, Absent, Read, Damaged } outcome = Outcome::Absent;
            std::optional<FileStamp> stamp;
            SheetSummary summary;
            std::optional<DamagedFile> damage;
        };
        QList<File> files; // in the order of the ids
        std::exception_ptr failure;
    };
    // Runs on the storage worker: stamps the sheets `ids` of the book through `watch` and reads only
    // the files whose stamp is not the one `known` holds.
    static Scan scan(FolderWatch &watch, const QString &root, const QString &folder, const QStringList &ids,
                     const Known &known);

    // What is known of the book's sheets, to hand to a scan.
    Known known(const QString &folder) const { return m_books.value(folder); }
    // Takes in what a scan of `ids` found, and answers the sheets found. Fails as the scan failed.
    Found take(const QString &folder, const QStringList &ids, const Scan &scan);

    // The summaries of the book's sheets `ids` that exist, in that order; a damaged sheet is left out
    // and named. Fails as reading the sheet files fails otherwise.
    QCoro::Task<Found> summaries(FileAccess &fs, StorageWorker &worker, QString folder, QStringList ids);

    // The record as just written to its file, which now has the stamp given.
    void remember(const QString &folder, const QString &sheetId, const FileStamp &stamp, SheetSummary summary);
    void forget(const QString &folder, const QString &sheetId);
    void clear();

    // What vouches for the stamps of unchanged files; used on the storage worker only.
    const std::shared_ptr<FolderWatch> &watch() const { return m_watch; }

private:
    QHash<QString, Known> m_books; // by book folder
    std::shared_ptr<FolderWatch> m_watch = std::make_shared<FolderWatch>();
};

} // namespace qf
