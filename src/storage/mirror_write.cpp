#include "storage/mirror_write.h"

#include "storage/export_copies.h"
#include "storage/integrity.h"
#include "storage/mirror_names.h"
#include "storage/mirror_sync.h"
#include "storage/workspace_paths.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// GCC 12 miscompiles temporaries inside co_await expressions: whatever is handed to an awaited call is
// a named local.

// Makes a folder set's folder and moves every other ".md" file directly in it to the trash; the derived
// whole manuscript, which shares its folder with the loose chapters, is never one of them.
QCoro::Task<void> clearFolderFor(FileAccess &fs, QString bookFolder, MirrorBatch batch) {
    co_await fs.mkdir(batch.folder);
    QSet<QString> written;
    for (const MirrorFile &file : batch.files) written.insert(file.path);
    written.insert(bookRel(bookFolder, wholeManuscriptFile));
    const QList<ListEntry> entries = co_await fs.list(batch.folder);
    for (const ListEntry &entry : entries) {
        const QString path = batch.folder + u'/' + entry.name;
        if (!entry.is_dir && entry.name.endsWith(u".md"_s) && !written.contains(path))
            co_await moveToTrash(fs, bookFolder, path);
    }
}

} // namespace

QCoro::Task<void> writeMirrors(FileAccess &fs, MirrorBook book, MirrorOptions options) {
    MirrorMemo nothingKnown;
    co_await writeMirrors(fs, std::move(book), std::move(options), nothingKnown);
}

QCoro::Task<void> writeMirrors(FileAccess &fs, MirrorBook book, MirrorOptions options, MirrorMemo &memo) {
    const MirrorPlan plan = planMirror(book, options.zone);
    for (const QString &folder : plan.folders) co_await fs.mkdir(folder);

    QList<std::pair<QString, MirrorSyncEntry>> entries;
    for (const MirrorBatch &batch : plan.batches) {
        if (batch.folderSet) co_await clearFolderFor(fs, book.folder, batch);
        const QList<MirrorSyncEntry> synced = co_await memo.write(fs, batch.files);
        for (qsizetype i = 0; i < synced.size(); ++i) entries.append({batch.files[i].path, synced[i]});
    }
    co_await memo.updateSync(fs, book.folder, entries, options.now);

    if (options.exportCopies) co_await writeExportCopies(fs, book.folder);
}

} // namespace qf
