#pragma once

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

namespace qf {

// Whether a sheet id can name its file: an id such as "../x" would reach outside the sheets folder.
bool isFileId(QStringView id);
// What such an id in the book's order is reported as.
DamagedFile unusableSheetId(const QString &folder, const QString &id);

// Keeps the summaries of sheet files by path, each with the stamp its file had when it was read, so
// files that did not change are not read and parsed again; a file changed by anyone else gets a new
// stamp and is read afresh. The files stay the only truth. Lives on the thread of the store.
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
    // The summaries of the book's sheets `ids` that exist, in that order; a damaged sheet is left out
    // and named. Fails as reading the sheet files fails otherwise.
    QCoro::Task<Found> summaries(FileAccess &fs, StorageWorker &worker, QString folder, QStringList ids);

    // The record as just written to the file, which now has the stamp given.
    void remember(const QString &path, const FileStamp &stamp, SheetSummary summary);
    void forget(const QString &path);
    void clear();

private:
    struct Entry {
        FileStamp stamp;
        SheetSummary summary;
    };
    QHash<QString, Entry> entries_; // by path relative to the workspace root
};

} // namespace qf
