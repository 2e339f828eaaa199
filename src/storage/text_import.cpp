#include "storage/text_import.h"

#include "storage/integrity.h"
#include "storage/json_read.h"
#include "storage/markdown_text.h"
#include "storage/mirror_names.h"
#include "storage/record_json.h"
#include "storage/text_import_pages.h"
#include "storage/workspace_paths.h"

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
    const Json missing = nullptr;
    const Json stored = co_await readJson(fs, path, missing);
    co_return recordFromFile(path, stored, placementFromJson, "a sheet order");
}

QCoro::Task<void> writePlacementFile(FileAccess &fs, QString folder, Placement placement) {
    const QString path = twRel(folder, placementFile);
    const QString text = recordText(placementToJson(placement));
    co_await checkedWrite(fs, folder, path, text, HistoryKind::Json);
}

QCoro::Task<QStringList> importPlainText(FileAccess &fs, QString folder, QString fileName, QString text,
                                         std::optional<QString> chapterId, SaveSheet save, RewriteMirror rewriteMirror,
                                         qint64 now, IdSource newId) {
    const QString originals = bookRel(folder, importOriginalsFolder);
    const QString original = originals + u'/' + importOriginalFileName(fileName, text);
    co_await fs.mkdir(originals);
    co_await fs.write(original, text);

    const bool markdown = fileName.endsWith(u".md"_s, Qt::CaseInsensitive);
    const QList<Sheet> sheets = paginateText(markdown ? stripFrontMatter(text) : text);
    const std::optional<QString> stackId = sheets.size() >= 2 ? std::optional(newId()) : std::nullopt;
    const QList<SheetRecord> records = textSheetRecords(sheets, chapterId, stackId, now, newId);

    QStringList ids;
    for (const SheetRecord &record : records) {
        co_await save(record);
        ids << record.id;
    }

    Placement placement = co_await readPlacementFile(fs, folder);
    (chapterId ? placement.listOf(*chapterId) : placement.unsorted) += ids;
    co_await writePlacementFile(fs, folder, placement);

    co_await rewriteMirror();
    co_return ids;
}

} // namespace qf
