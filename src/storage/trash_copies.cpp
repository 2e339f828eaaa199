#include "storage/trash_copies.h"

#include "storage/json_read.h"
#include "storage/record_read.h"
#include "storage/sheet_record_read.h"
#include "storage/workspace_paths.h"

#include <algorithm>

namespace qf {
namespace {

// GCC 12 miscompiles temporaries inside co_await expressions: whatever is handed to an awaited call is
// a named local.

// Trash files are named by the time they were removed, then "-" and their former path.
qint64 removedAt(const QString &name) { return name.section(u'-', 0, 0).toLongLong(); }

QString flatPath(const QString &path) {
    QString flat = path;
    return flat.replace(u'/', u'_');
}

QCoro::Task<std::optional<TrashedSheet>> readTrashed(FileAccess &fs, QString path, QString name, QString folder,
                                                    QString sheetId) {
    try {
        if (name.endsWith(u'-' + flatPath(recordFile(folder, sheetsFolder, sheetId)))) {
            std::optional<SheetRecord> record = co_await readSheetRecordFile(fs, path);
            if (record && record->id == sheetId) co_return TrashedSheet{std::move(record), std::nullopt};
        } else if (name.contains(u'-' + flatPath(twRel(folder, cutFolder)) + u'_') && name.endsWith(u".json")) {
            const std::optional<QByteArray> bytes = co_await readRecordBytes(fs, path);
            const std::optional<CutRecord> cut = cutRecordFromText(path, bytes);
            const auto *sheet = cut ? std::get_if<SheetRecord>(&cut->payload) : nullptr;
            if (sheet && sheet->id == sheetId) co_return TrashedSheet{*sheet, std::nullopt};
        } else if (name.endsWith(u".md")) {
            const QString content = co_await readMarkdownText(fs, path);
            std::optional<MirroredSheet> mirrored = mirroredSheetIn(content, sheetId);
            if (mirrored) co_return TrashedSheet{std::nullopt, std::move(mirrored)};
        }
    } catch (const DamagedFile &) {
    }
    co_return std::nullopt;
}

} // namespace

QCoro::Task<std::optional<TrashedSheet>> newestTrashedSheet(FileAccess &fs, QString folder, QString sheetId) {
    const QString trash = bookRel(folder, trashFolder);
    const bool present = co_await fs.exists(trash);
    if (!present) co_return std::nullopt;
    QList<ListEntry> entries = co_await fs.list(trash);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ListEntry &a, const ListEntry &b) { return removedAt(a.name) > removedAt(b.name); });
    // Only the files that can hold the sheet are read: its own file, cut records, and Markdown files
    // of unsorted sheets named by its id or of chapters.
    const QString prefix = sheetId.left(8);
    for (const ListEntry &entry : entries) {
        const bool candidate = entry.name.contains(sheetId) || entry.name.contains(u"_.typewriter_cut_") ||
                               (entry.name.endsWith(u".md") && (entry.name.contains(prefix) || entry.name.contains(u" -- ")));
        if (entry.is_dir || !candidate) continue;
        const QString path = trash + u'/' + entry.name;
        std::optional<TrashedSheet> found = co_await readTrashed(fs, path, entry.name, folder, sheetId);
        if (found) co_return found;
    }
    co_return std::nullopt;
}

} // namespace qf
