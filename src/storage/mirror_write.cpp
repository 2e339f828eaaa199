#include "storage/mirror_write.h"

#include "storage/checksum.h"
#include "storage/export_copies.h"
#include "storage/integrity.h"
#include "storage/markdown_text.h"
#include "storage/mirror_names.h"
#include "storage/mirror_sync.h"
#include "storage/workspace_paths.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// GCC 12 miscompiles temporaries inside co_await expressions: whatever is handed to an awaited call is
// a named local.

// A sheet file's agreed text is its body, so that edits of the front matter alone change nothing.
MirrorSyncEntry syncEntryFor(const MirrorFile &file) {
    return {sha256Hex(file.content), file.sheetId,
            file.sheetId ? parseSheetMarkdown(file.content).body : file.content};
}

// Every other ".md" file directly in the folder goes to the trash first; the derived whole
// manuscript, which shares its folder with the loose chapters, is never one of them.
QCoro::Task<void> writeFolderSet(FileAccess &fs, QString bookFolder, MirrorBatch batch) {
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
    for (const MirrorFile &file : batch.files) co_await fs.write(file.path, file.content);
}

} // namespace

QCoro::Task<void> writeMirrors(FileAccess &fs, MirrorBook book, MirrorOptions options) {
    const MirrorPlan plan = planMirror(book, options.zone);
    for (const QString &folder : plan.folders) co_await fs.mkdir(folder);

    QList<std::pair<QString, MirrorSyncEntry>> entries;
    for (const MirrorBatch &batch : plan.batches) {
        if (batch.folderSet)
            co_await writeFolderSet(fs, book.folder, batch);
        else
            for (const MirrorFile &file : batch.files) co_await fs.write(file.path, file.content);
        for (const MirrorFile &file : batch.files) entries.append({file.path, syncEntryFor(file)});
    }
    co_await updateMirrorSync(fs, book.folder, entries, options.now);

    if (options.exportCopies) co_await writeExportCopies(fs, book.folder);
}

} // namespace qf
