#pragma once

#include "shell/platform/workspace_commands.h"
#include "storage/file_access.h"
#include "storage/sheet_summary.h"
#include "storage/storage_worker.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

namespace qf {

// Keeps the summaries of sheet files by path, each with the stamp its file had when it was read, so
// files that did not change are not read and parsed again; a file changed by anyone else gets a new
// stamp and is read afresh. The files stay the only truth. Lives on the thread of the store.
class SheetCache {
public:
    // The summaries of the book's sheets `ids` that exist, in that order. Fails as reading the sheet
    // files fails: with the first file that cannot be read or is not a sheet record.
    QCoro::Task<QList<SheetSummary>> summaries(FileAccess &fs, StorageWorker &worker, QString folder,
                                               QStringList ids);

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
