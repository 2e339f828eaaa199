#include "storage/workspace_store.h"

#include "storage/json_read.h"
#include "storage/record_json.h"
#include "storage/workspace_paths.h"

#include <qcoro/qcorofuture.h>

namespace qf {

QCoro::Task<std::optional<SheetRecord>> WorkspaceStore::loadSheet(QString folder, QString sheetId) {
    const auto lease = shared_from_this();
    const QString path = recordFile(folder, sheetsFolder, sheetId);
    const Json missing;
    const Json stored = co_await readJson(fs_, path, missing);
    co_return recordFromFile(path, stored, sheetRecordFromJson);
}

// A save that changes the sheet's text first keeps the stored version as a revision, once per visit
// of the sheet in the machine; records whose texts are equal are saved without one.
QCoro::Task<SheetRecord> WorkspaceStore::saveSheet(QString folder, SheetRecord record, bool mirrors) {
    const auto lease = shared_from_this();
    ensureOpen();
    const QString path = recordFile(folder, sheetsFolder, record.id);
    const QString text = sheetText(record.sheet);
    const QStringList ids{record.id};
    const QList<SheetSummary> stored = co_await sheets_.summaries(fs_, worker_, folder, ids);
    if (!stored.isEmpty() && stored.first().text != text) {
        const SheetRecord &previous = stored.first().head;
        if (!record.variantOf) record.variantOf = previous.variantOf.value_or(previous.id);
        const auto visit = visits_.constFind(record.id);
        if (visit == visits_.constEnd() || !*visit) co_await keepRevisionOf(folder, record.id);
    }

    const QString sheets = twRel(folder, sheetsFolder);
    co_await fs_.mkdir(sheets);
    const quint64 write = ++sheetWrites_[path];
    // A full page is megabytes of JSON: laid out on the storage worker, away from the typing.
    const QFuture<QString> layingOut = worker_.run([record] { return recordText(sheetRecordToJson(record)); });
    const QString json = co_await layingOut;
    co_await writeRecordText(path, json, HistoryKind::Sheet);
    SheetSummary written = summarize(record, text);
    co_await rememberSheet(path, write, std::move(written));
    if (mirrors) co_await writeMirrors(folder);
    co_return record;
}

QCoro::Task<void> WorkspaceStore::keepRevisionOf(QString folder, QString sheetId) {
    const std::optional<SheetRecord> stored = co_await loadSheet(folder, sheetId);
    if (!stored) co_return;
    ensureOpen();
    co_await writeRevision(fs_, folder, *stored);
    if (visits_.contains(sheetId)) visits_.insert(sheetId, true);
}

// The file now holds the record, unless another save of it began meanwhile: then the file holds that
// save's text, which that save remembers.
QCoro::Task<void> WorkspaceStore::rememberSheet(QString path, quint64 write, SheetSummary summary) {
    const std::optional<FileStamp> stamp = co_await fs_.stamp(path);
    if (sheetWrites_.value(path) != write) co_return;
    if (stamp) sheets_.remember(path, *stamp, std::move(summary));
    else sheets_.forget(path);
}

QCoro::Task<QList<SheetRecord>> WorkspaceStore::loadAllSheets(QString folder, Placement order) {
    const auto lease = shared_from_this();
    QList<SheetRecord> records;
    const QStringList ids = placedSheetIds(order);
    for (const QString &id : ids) {
        std::optional<SheetRecord> record = co_await loadSheet(folder, id);
        if (record) records.append(std::move(*record));
    }
    co_return records;
}

QCoro::Task<QList<SheetSummary>> WorkspaceStore::loadSheetSummaries(QString folder, Placement order) {
    const auto lease = shared_from_this();
    const QStringList ids = placedSheetIds(order);
    co_return co_await sheets_.summaries(fs_, worker_, folder, ids);
}

} // namespace qf
