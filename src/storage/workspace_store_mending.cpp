#include "storage/workspace_store.h"

#include "model/desk/desk_items.h"
#include "model/desk/unplaced_sheets.h"
#include "model/manuscript/journal.h"
#include "model/manuscript/record_rebuild.h"
#include "storage/checksum.h"
#include "storage/json_read.h"
#include "storage/last_good_copy.h"
#include "storage/mirror_traces.h"
#include "storage/record_json.h"
#include "storage/record_read.h"
#include "storage/workspace_paths.h"

#include <limits>

// A damaged small record never keeps a book closed: its bytes are kept aside, and the record is
// brought back from its last good copy or rebuilt from what the rest of the book says.
namespace qf {
namespace {

// GCC 12 miscompiles temporaries inside co_await expressions: whatever is handed to an awaited call is
// a named local.

QString mendedText(const QString &keptAs, const QString &how) {
    const QString keptName = keptAs.section(u'/', -1);
    return QStringLiteral("this file was damaged, so it was kept as %1 and %2").arg(keptName, how);
}

// Throws DamagedFile unless the bytes hold such a record.
void checkBytes(SmallRecord record, const QString &path, const std::optional<QByteArray> &bytes) {
    switch (record) {
    case SmallRecord::Book: bookFromText(path, bytes); return;
    case SmallRecord::Outline: outlineFromText(path, bytes); return;
    case SmallRecord::Order: placementFromText(path, bytes); return;
    case SmallRecord::Desk: deskFromText(path, bytes); return;
    case SmallRecord::Journal: journalFromText(path, bytes); return;
    }
}

QString unlistedText(qsizetype count) {
    return QStringLiteral("%1 sheet(s) that no list, desk paper or cut record held were found and put into Unsorted")
        .arg(count);
}

} // namespace

QCoro::Task<void> WorkspaceStore::keepLastGoodCopy(QString path, QString text) {
    const std::optional<QString> copy = lastGoodCopyOf(path);
    if (!copy) co_return;
    const QString hash = sha256Hex(text);
    if (m_lastGood.value(*copy) == hash) co_return;
    ensureOpen();
    co_await m_fs.write(*copy, text);
    m_lastGood.insert(*copy, hash);
}

QCoro::Task<std::optional<QByteArray>> WorkspaceStore::soundRecordBytes(QString folder, SmallRecord record) {
    const QString path = twRel(folder, smallRecordFile(record));
    const std::optional<QByteArray> stored = co_await readRecordBytes(m_fs, path);
    try {
        checkBytes(record, path, stored);
        co_return stored;
    } catch (const DamagedFile &) {
    }
    // One mending of a record at a time: a second reader finds the record mended by the first.
    const auto mend = [this, folder, record] { return mendInTurn(folder, record); };
    const std::optional<QByteArray> mended = co_await m_mendTurns[path].run(mend);
    co_return mended;
}

// The damaged file is renamed aside first, so nothing is ever written over it. Should the mending fail
// (a folder that cannot be written), the file goes back to its name, and the record reads as damaged.
QCoro::Task<std::optional<QByteArray>> WorkspaceStore::mendInTurn(QString folder, SmallRecord record) {
    const QString path = twRel(folder, smallRecordFile(record));
    const std::optional<QByteArray> stored = co_await readRecordBytes(m_fs, path);
    std::optional<DamagedFile> damage;
    try {
        checkBytes(record, path, stored);
        co_return stored;
    } catch (const DamagedFile &found) {
        damage = found;
    }
    ensureOpen();
    const QString keptAs = damagedCopyOf(path, nowMs());
    std::optional<Rebuilt> mended;
    bool aside = false;
    try {
        co_await m_fs.rename(path, keptAs);
        aside = true;
        mended = co_await lastGoodCopy(path, record);
        if (!mended) mended = co_await rebuilt(folder, record);
        co_await writeRecordText(path, mended->text, HistoryKind::Json);
    } catch (const StorageError &) {
        mended.reset();
    }
    if (!mended) {
        if (aside) co_await putBack(keptAs, path);
        throw *damage;
    }
    if (m_onError) m_onError(RepairNotice(path, mendedText(keptAs, mended->how)));
    co_return mended->text.toUtf8();
}

QCoro::Task<std::optional<WorkspaceStore::Rebuilt>> WorkspaceStore::lastGoodCopy(QString path, SmallRecord record) {
    const QString copy = *lastGoodCopyOf(path);
    try {
        const std::optional<QByteArray> good = co_await readRecordBytes(m_fs, copy);
        if (!good) co_return std::nullopt;
        checkBytes(record, path, good);
        co_return Rebuilt{QString::fromUtf8(*good), QStringLiteral("restored from its last good copy")};
    } catch (const DamagedFile &) {
    }
    co_return std::nullopt;
}

QCoro::Task<WorkspaceStore::Rebuilt> WorkspaceStore::rebuilt(QString folder, SmallRecord record) {
    switch (record) {
    case SmallRecord::Book: return rebuiltBook(std::move(folder));
    case SmallRecord::Outline: return rebuiltOutline(std::move(folder));
    case SmallRecord::Order: return rebuiltOrder(std::move(folder));
    case SmallRecord::Desk: return rebuiltDesk(std::move(folder));
    case SmallRecord::Journal: return rebuiltJournal(std::move(folder));
    }
    Q_UNREACHABLE();
}

QCoro::Task<void> WorkspaceStore::putBack(QString keptAs, QString path) {
    try {
        co_await m_fs.rename(keptAs, path);
    } catch (const StorageError &) {
    }
}

QCoro::Task<WorkspaceStore::Rebuilt> WorkspaceStore::rebuiltBook(QString folder) {
    std::optional<Book> copy = co_await newestArchivedBook(folder);
    if (copy) {
        copy->folderName = folder;
        co_return Rebuilt{recordText(bookToJson(*copy)), QStringLiteral("restored from the book's newest archive copy")};
    }
    const TitlePageTraces traces = co_await readTitlePageTraces(m_fs, folder);
    Book book = newBook(folder, traces.title);
    for (const LibraryEntry &entry : m_index.books)
        if (entry.folderName == folder) book.id = entry.id;
    book.workingTitle = traces.workingTitle;
    book.spark.text = traces.spark;
    book.promise = traces.promise;
    co_return Rebuilt{recordText(bookToJson(book)),
                      QStringLiteral("rebuilt from the title page; the book's sheets are untouched")};
}

QCoro::Task<WorkspaceStore::Rebuilt> WorkspaceStore::rebuiltOutline(QString folder) {
    const OutlineTraces traces = co_await readOutlineTraces(m_fs, folder);
    const QStringList ids = co_await sheetFileIds(folder);
    const QList<SheetTrace> sheets = co_await sheetTraces(folder, ids);
    const Outline outline = rebuildOutline(traces, sheets);
    co_return Rebuilt{recordText(outlineToJson(outline)),
                      QStringLiteral("the outline was rebuilt from the chapters the Markdown files and the sheets name")};
}

// Every sheet goes back into a list, but those that lie on the desk, in the cut pile or in the machine.
QCoro::Task<WorkspaceStore::Rebuilt> WorkspaceStore::rebuiltOrder(QString folder) {
    const Outline outline = co_await readStructure(folder);
    const OutlineTraces traces = co_await readOutlineTraces(m_fs, folder);
    const Desk desk = co_await loadDesk(folder);
    QStringList elsewhere = co_await heldElsewhere(folder);
    const QStringList ids = co_await sheetFileIds(folder);
    const QStringList free = unplacedSheets(ids, Placement(), desk, elsewhere);
    const QList<SheetTrace> sheets = co_await sheetTraces(folder, free);
    const Placement order = rebuildPlacement(outline, traces, sheets);
    co_return Rebuilt{recordText(placementToJson(order)),
                      QStringLiteral("the order was rebuilt: each of the %1 sheet(s) is back in the chapter the "
                                     "Markdown files or its own record name, or in Unsorted")
                          .arg(sheets.size())};
}

QCoro::Task<WorkspaceStore::Rebuilt> WorkspaceStore::rebuiltDesk(QString folder) {
    QList<LegacyNote> notes = co_await loadNotes(folder);
    const QStringList texts = co_await readDeskNoteTexts(m_fs, folder);
    const qint64 now = nowMs();
    for (const QString &text : texts) notes.append({QStringLiteral("note"), std::nullopt, text, {}, std::nullopt, now});
    const Desk desk = migrateNotesToDesk(notes, now);
    const QString how = notes.isEmpty()
                            ? QStringLiteral("replaced by an empty desk, as nothing else holds what lay on it")
                            : QStringLiteral("the desk was laid out again with the %1 note(s) the Markdown files hold")
                                  .arg(notes.size());
    co_return Rebuilt{recordText(deskToJson(desk)), how};
}

QCoro::Task<WorkspaceStore::Rebuilt> WorkspaceStore::rebuiltJournal(QString folder) {
    QStringList days = co_await readJournalDayTexts(m_fs, folder);
    const QString oldPath = bookRel(folder, oldJournalText);
    const bool old = co_await m_fs.exists(oldPath);
    if (old && days.isEmpty()) {
        const QString text = co_await m_fs.read(oldPath);
        days.append(text);
    }
    QList<JournalEntry> entries;
    for (const QString &day : days) entries += parseJournalText(day);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const JournalEntry &a, const JournalEntry &b) { return a.createdAt > b.createdAt; });
    const QString how = entries.isEmpty()
                            ? QStringLiteral("replaced by an empty journal, as nothing else holds its entries")
                            : QStringLiteral("the journal was rebuilt with the %1 entries its Markdown files hold")
                                  .arg(entries.size());
    co_return Rebuilt{recordText(journalToJson(entries)), how};
}

// The ids of the book's sheet files.
QCoro::Task<QStringList> WorkspaceStore::sheetFileIds(QString folder) {
    const QString sheets = twRel(folder, sheetsFolder);
    QStringList ids;
    const bool present = co_await m_fs.exists(sheets);
    if (!present) co_return ids;
    const QList<ListEntry> entries = co_await m_fs.list(sheets);
    for (const ListEntry &entry : entries) {
        if (entry.is_dir || !entry.name.endsWith(QStringLiteral(".json"))) continue;
        const QString id = entry.name.chopped(5);
        if (isFileId(id)) ids.append(id);
    }
    co_return ids;
}

// What the sheet files of `ids` say of where they belong. A file whose record names another sheet is
// a copy of that sheet, not a sheet of its own, and is left out; a damaged file stands for its sheet,
// made last, so that it is placed and offered for restoring.
QCoro::Task<QList<SheetTrace>> WorkspaceStore::sheetTraces(QString folder, QStringList ids) {
    const SheetCache::Found found = co_await m_sheets.summaries(m_fs, m_worker, folder, ids);
    QHash<QString, SheetTrace> read;
    for (const SheetSummary &sheet : found.sheets)
        read.insert(sheet.head.id, {sheet.head.id, sheet.head.sceneId, sheet.head.createdAt});
    for (const SheetCache::Damage &damage : found.damaged)
        read.insert(damage.sheetId, {damage.sheetId, std::nullopt, std::numeric_limits<qint64>::max()});
    QList<SheetTrace> traces;
    for (const QString &id : ids)
        if (read.contains(id)) traces.append(read.value(id));
    co_return traces;
}

// The sheets a book holds outside its lists and its desk: the sheet in the machine, and cut sheets. A
// sheet fed in just now is in the machine before the book record names it.
QCoro::Task<QStringList> WorkspaceStore::heldElsewhere(QString folder) {
    QStringList held = m_visits.keys();
    const std::optional<Book> book = co_await readBook(folder);
    if (book && book->lastPlace.sheetId) held.append(*book->lastPlace.sheetId);
    const QList<CutRecord> cut = co_await loadCut(folder);
    for (const CutRecord &record : cut)
        if (const auto *sheet = std::get_if<SheetRecord>(&record.payload)) held.append(sheet->id);
    co_return held;
}

// A sheet file that nothing names is out of the writer's reach: it is put into Unsorted, and the
// writer told how many were found.
QCoro::Task<Placement> WorkspaceStore::placeUnlistedSheets(QString folder, Placement order, Desk desk,
                                                           std::optional<QString> liveSheet) {
    const QStringList ids = co_await sheetFileIds(folder);
    QStringList unplaced = unplacedSheets(ids, order, desk, liveSheet ? QStringList{*liveSheet} : QStringList());
    if (unplaced.isEmpty()) co_return order;
    const QStringList elsewhere = co_await heldElsewhere(folder);
    unplaced = unplacedSheets(unplaced, order, desk, elsewhere);
    const QList<SheetTrace> found = co_await sheetTraces(folder, unplaced);
    if (found.isEmpty()) co_return order;

    order = placeInUnsorted(order, found);
    const QString path = twRel(folder, placementFile);
    const Json record = placementToJson(order);
    co_await writeRecord(path, record);
    co_await writeMirrors(folder);
    if (m_onError) m_onError(RepairNotice(path, unlistedText(found.size())));
    co_return order;
}

} // namespace qf
