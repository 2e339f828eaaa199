#include "storage/workspace_store.h"

#include "storage/json_read.h"
#include "storage/record_json.h"
#include "storage/sheet_record_read.h"
#include "storage/sheet_record_write.h"
#include "storage/workspace_paths.h"

#include <qcoro/qcorofuture.h>

namespace qf {

QCoro::Task<std::optional<SheetRecord>> WorkspaceStore::loadSheet(QString folder, QString sheetId) {
    const auto lease = shared_from_this();
    std::optional<DamagedFile> damage;
    try {
        if (!isFileId(sheetId)) throw unusableSheetId(folder, sheetId);
        const QString path = recordFile(folder, sheetsFolder, sheetId);
        std::optional<SheetRecord> record = co_await readSheetRecordFile(m_fs, path);
        co_return record;
    } catch (const DamagedFile &found) {
        damage = found;
    }
    const QList<SheetCache::Damage> damaged{{sheetId, *damage}};
    co_await tellDamaged(folder, damaged);
    co_return std::nullopt;
}

// A save that changes the sheet's text first keeps the stored version as a revision, once per visit
// of the sheet in the machine; records whose texts are equal are saved without one.
QCoro::Task<SheetRecord> WorkspaceStore::saveSheet(QString folder, SheetRecord record, bool mirrors) {
    const auto lease = shared_from_this();
    ensureOpen();
    const QString path = recordFile(folder, sheetsFolder, record.id);
    const QString text = sheetText(record.sheet);
    const QStringList ids{record.id};
    const SheetCache::Found found = co_await m_sheets.summaries(m_fs, m_worker, folder, ids);
    // A damaged file is never written over: it is restored, through the trash, or left as it is.
    if (!found.damaged.isEmpty()) throw found.damaged.first().file;
    const QList<SheetSummary> &stored = found.sheets;
    if (!stored.isEmpty() && stored.first().text != text) {
        const SheetRecord &previous = stored.first().head;
        if (!record.variantOf) record.variantOf = previous.variantOf.value_or(previous.id);
        const auto visit = m_visits.constFind(record.id);
        if (visit == m_visits.constEnd() || !*visit) co_await keepRevisionOf(folder, record.id);
    }

    const QString sheets = twRel(folder, sheetsFolder);
    co_await m_fs.mkdir(sheets);
    const quint64 write = ++m_sheetWrites[path];
    // A full page is megabytes of JSON: laid out and hashed on the storage worker, away from the typing,
    // and handed to the file as the bytes it becomes.
    const QFuture<RecordBytes> layingOut = m_worker.run([record] { return recordBytes(sheetRecordText(record)); });
    const RecordBytes json = co_await layingOut;
    ensureOpen();
    co_await checkedWrite(m_fs, folder, path, json, HistoryKind::Sheet, &m_checksums);
    SheetSummary written = summarize(record, text);
    co_await rememberSheet(folder, record.id, write, std::move(written));
    if (mirrors) co_await writeMirrors(folder);
    co_return record;
}

QCoro::Task<void> WorkspaceStore::keepRevisionOf(QString folder, QString sheetId) {
    const std::optional<SheetRecord> stored = co_await loadSheet(folder, sheetId);
    if (!stored) co_return;
    ensureOpen();
    co_await writeRevision(m_fs, folder, *stored);
    if (m_visits.contains(sheetId)) m_visits.insert(sheetId, true);
}

// The file now holds the record, unless another save of it began meanwhile: then the file holds that
// save's text, which that save remembers.
QCoro::Task<void> WorkspaceStore::rememberSheet(QString folder, QString sheetId, quint64 write, SheetSummary summary) {
    const QString path = recordFile(folder, sheetsFolder, sheetId);
    const std::optional<FileStamp> stamp = co_await m_fs.stamp(path);
    if (m_sheetWrites.value(path) != write) co_return;
    if (stamp) m_sheets.remember(folder, sheetId, *stamp, std::move(summary));
    else m_sheets.forget(folder, sheetId);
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
    co_return co_await readSummaries(std::move(folder), std::move(order), nullptr);
}

QCoro::Task<QList<SheetSummary>> WorkspaceStore::loadSheetSummariesOf(QString folder, QStringList sheetIds) {
    const auto lease = shared_from_this();
    co_return co_await readSummariesOf(std::move(folder), std::move(sheetIds), nullptr);
}

QCoro::Task<QList<SheetSummary>> WorkspaceStore::readSummaries(QString folder, Placement order,
                                                               QStringList *damagedIds) {
    co_return co_await readSummariesOf(std::move(folder), placedSheetIds(order), damagedIds);
}

QCoro::Task<QList<SheetSummary>> WorkspaceStore::readSummariesOf(QString folder, QStringList ids,
                                                                 QStringList *damagedIds) {
    SheetCache::Found found = co_await m_sheets.summaries(m_fs, m_worker, folder, ids);
    if (damagedIds)
        for (const SheetCache::Damage &damage : found.damaged) damagedIds->append(damage.sheetId);
    co_await tellDamaged(folder, found.damaged);
    co_return std::move(found.sheets);
}

} // namespace qf
