#include "storage/text_import.h"

#include "storage/integrity.h"
#include "storage/json_read.h"
#include "storage/markdown_text.h"
#include "storage/mirror_names.h"
#include "storage/record_json.h"
#include "storage/record_read.h"
#include "storage/text_import_pages.h"
#include "storage/workspace_paths.h"

#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

namespace qf {

// GCC 12 miscompiles temporaries inside co_await expressions: whatever is handed to an awaited call is
// a named local.

QList<SheetRecord> textSheetRecords(const QList<Sheet> &sheets, const std::optional<QString> &sceneId,
                                    const std::optional<QString> &stackId, qint64 now, const IdSource &newId) {
    QList<SheetRecord> records;
    for (const Sheet &sheet : sheets) {
        SheetRecord record;
        record.id = newId();
        record.createdAt = now;
        record.completedAt = now;
        record.sheet = sheet;
        record.sceneId = sceneId;
        record.ejectedAt = now;
        record.stackId = stackId;
        records.append(record);
    }
    return records;
}

QCoro::Task<Placement> readPlacementFile(FileAccess &fs, QString folder) {
    const QString path = twRel(folder, placementFile);
    const std::optional<QByteArray> stored = co_await readRecordBytes(fs, path);
    co_return placementFromText(path, stored);
}

QCoro::Task<void> writePlacementFile(FileAccess &fs, QString folder, Placement placement) {
    const QString path = twRel(folder, placementFile);
    const QString text = recordText(placementToJson(placement));
    co_await checkedWrite(fs, folder, path, text, HistoryKind::Json);
}

namespace {

struct LaidOut {
    QList<Sheet> sheets;
    std::exception_ptr failure;
};

LaidOut layOut(bool markdown, const QString &text) {
    try {
        return {paginateText(markdown ? stripFrontMatter(text) : text), nullptr};
    } catch (...) {
        return {{}, std::current_exception()};
    }
}

// Appends those of the sheets that no list holds yet.
QCoro::Task<void> appendToPlacement(FileAccess &fs, QString folder, std::optional<QString> chapterId,
                                    QStringList ids) {
    Placement placement = co_await readPlacementFile(fs, folder);
    ids.removeIf([&placement](const QString &id) { return isPlaced(placement, id); });
    if (ids.isEmpty()) co_return;
    (chapterId ? placement.listOf(*chapterId) : placement.unsorted) += ids;
    co_await writePlacementFile(fs, folder, placement);
}

// Takes the sheets out of the order again: those never saved, and the one whose save failed unless its
// file was written all the same.
QCoro::Task<void> unplaceUnwritten(FileAccess &fs, QString folder, QString failed, QStringList neverSaved) {
    const QString path = recordFile(folder, sheetsFolder, failed);
    const bool written = co_await fs.exists(path);
    if (!written) neverSaved.prepend(failed);
    if (neverSaved.isEmpty()) co_return;
    Placement placement = co_await readPlacementFile(fs, folder);
    for (const QString &id : neverSaved) unplace(placement, id);
    co_await writePlacementFile(fs, folder, placement);
}

} // namespace

QCoro::Task<QStringList> importPlainText(FileAccess &fs, QString folder, QString fileName, QString text,
                                         std::optional<QString> chapterId, SaveSheet save, RewriteMirror rewriteMirror,
                                         ImportProgress progress, qint64 now, IdSource newId) {
    const QString originals = bookRel(folder, importOriginalsFolder);
    const QString original = originals + u'/' + importOriginalFileName(fileName, text);
    co_await fs.mkdir(originals);
    co_await fs.write(original, text);

    // A long text takes seconds to lay out: done on the storage worker, away from the interface.
    const bool markdown = fileName.endsWith(u".md"_s, Qt::CaseInsensitive);
    const QFuture<LaidOut> layingOut = fs.worker().run([markdown, text] { return layOut(markdown, text); });
    const LaidOut laidOut = co_await layingOut;
    if (laidOut.failure) std::rethrow_exception(laidOut.failure);
    const QList<Sheet> &sheets = laidOut.sheets;
    const std::optional<QString> stackId = sheets.size() >= 2 ? std::optional(newId()) : std::nullopt;
    const QList<SheetRecord> records = textSheetRecords(sheets, chapterId, stackId, now, newId);

    // Each batch of sheets is placed before it is written: a program stopped in between leaves an entry
    // whose file is missing, which reads as absent, but never a sheet that no list holds.
    QStringList ids;
    std::exception_ptr failure;
    for (qsizetype start = 0; start < records.size() && !failure; start += importBatchSize) {
        QStringList batch;
        for (const SheetRecord &record : records.mid(start, importBatchSize)) batch << record.id;
        co_await appendToPlacement(fs, folder, chapterId, batch);
        for (const SheetRecord &record : records.mid(start, importBatchSize)) {
            try {
                co_await save(record);
            } catch (...) {
                failure = std::current_exception();
                break;
            }
            ids << record.id;
            if (progress) progress(int(ids.size()), int(records.size()));
        }
        if (!failure) continue;
        const qsizetype failedAt = ids.size() - start;
        const QString failed = batch.at(failedAt);
        const QStringList neverSaved = batch.mid(failedAt + 1);
        co_await unplaceUnwritten(fs, folder, failed, neverSaved);
    }
    if (failure) std::rethrow_exception(failure);
    // The book's order may have been saved from memory between two batches, without the sheets
    // placed before: they go back.
    co_await appendToPlacement(fs, folder, chapterId, ids);

    co_await rewriteMirror();
    co_return ids;
}

} // namespace qf
