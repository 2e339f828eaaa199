#include "storage/workspace_store.h"

#include "model/desk/desk_geometry.h"
#include "model/desk/desk_items.h"
#include "model/desk/desk_links.h"
#include "model/manuscript/journal.h"
#include "storage/json_read.h"
#include "storage/record_json.h"
#include "storage/record_read.h"
#include "storage/workspace_paths.h"

#include <algorithm>

namespace qf {
namespace {

constexpr QStringView legacyNotesFolder = u"material";

template <class Record, class Key>
void sortNewestFirst(QList<Record> &records, Key key) {
    std::stable_sort(records.begin(), records.end(),
                     [&](const Record &a, const Record &b) { return key(a) > key(b); });
}

// The records stored as ".json" files directly in a folder, in listing order; files holding null
// are skipped, and so is a folder that does not exist.
template <class Record, class FromText>
QCoro::Task<QList<Record>> readRecordFolder(FileAccess &fs, QString folder, FromText fromText) {
    QList<Record> records;
    const bool present = co_await fs.exists(folder);
    if (!present) co_return records;
    const QList<ListEntry> entries = co_await fs.list(folder);
    for (const ListEntry &entry : entries) {
        if (entry.is_dir || !entry.name.endsWith(QStringLiteral(".json"))) continue;
        const QString path = folder + u'/' + entry.name;
        const std::optional<QByteArray> stored = co_await readRecordBytes(fs, path);
        if (auto record = fromText(path, stored)) records.append(std::move(*record));
    }
    co_return records;
}

} // namespace

// A record of the book's bookkeeping folder, then the mirror when asked.
QCoro::Task<void> WorkspaceStore::saveBookRecord(QString folder, QStringView file, Json record, bool mirrors) {
    const QString path = twRel(folder, file);
    co_await writeRecord(path, record);
    if (mirrors) co_await writeMirrors(folder);
}

QCoro::Task<void> WorkspaceStore::saveStructure(QString folder, Outline structure, bool mirrors) {
    const auto lease = shared_from_this();
    const Json record = outlineToJson(structure);
    co_await saveBookRecord(folder, outlineFile, record, mirrors);
}

QCoro::Task<void> WorkspaceStore::saveOrder(QString folder, Placement order, bool mirrors) {
    const auto lease = shared_from_this();
    const Json record = placementToJson(order);
    co_await saveBookRecord(folder, placementFile, record, mirrors);
}

QCoro::Task<void> WorkspaceStore::saveDesk(QString folder, Desk desk, bool mirrors) {
    const auto lease = shared_from_this();
    const Json record = deskToJson(desk);
    co_await saveBookRecord(folder, deskFile, record, mirrors);
}

// The journal of older book folders was plain text at the top of the book folder; it is read when the
// journal file holds no list of entries, and written as the journal file from then on.
QCoro::Task<QList<JournalEntry>> WorkspaceStore::loadJournal(QString folder) {
    const auto lease = shared_from_this();
    const QString path = twRel(folder, journalFile);
    const std::optional<QByteArray> stored = co_await soundRecordBytes(folder, SmallRecord::Journal);
    if (std::optional<QList<JournalEntry>> entries = journalFromText(path, stored)) {
        sortNewestFirst(*entries, [](const JournalEntry &entry) { return entry.createdAt; });
        co_return *entries;
    }
    const QString oldPath = bookRel(folder, oldJournalText);
    const bool old = co_await m_fs.exists(oldPath);
    if (!old) co_return QList<JournalEntry>();
    const QString text = co_await m_fs.read(oldPath);
    const QList<JournalEntry> entries = parseJournalText(text);
    const Json record = journalToJson(entries);
    co_await writeRecord(path, record);
    co_return entries;
}

QCoro::Task<void> WorkspaceStore::saveJournal(QString folder, QList<JournalEntry> entries, bool mirrors) {
    const auto lease = shared_from_this();
    sortNewestFirst(entries, [](const JournalEntry &entry) { return entry.createdAt; });
    const Json record = journalToJson(entries);
    co_await saveBookRecord(folder, journalFile, record, mirrors);
}

QCoro::Task<QList<LegacyNote>> WorkspaceStore::loadNotes(QString folder) {
    const auto lease = shared_from_this();
    const QString notesFolder = bookRel(folder, legacyNotesFolder);
    QList<LegacyNote> notes = co_await readRecordFolder<LegacyNote>(m_fs, notesFolder, legacyNoteFromText);
    sortNewestFirst(notes, [](const LegacyNote &note) { return note.createdAt; });
    co_return notes;
}

// A book without a desk file gets one at once, laid out from the notes of its older folder. The tilts
// and thread sides filled in afterwards are for the screens only; they are not written here.
QCoro::Task<Desk> WorkspaceStore::loadDesk(QString folder, std::optional<QList<LegacyNote>> notes) {
    const auto lease = shared_from_this();
    const QString path = twRel(folder, deskFile);
    Desk desk;
    const bool present = co_await m_fs.exists(path);
    if (present) {
        const std::optional<QByteArray> stored = co_await soundRecordBytes(folder, SmallRecord::Desk);
        desk = deskFromText(path, stored);
    } else {
        QList<LegacyNote> legacy;
        if (notes) legacy = *notes;
        else legacy = co_await loadNotes(folder);
        if (!legacy.isEmpty()) desk = migrateNotesToDesk(legacy);
        const Json record = deskToJson(desk);
        co_await writeRecord(path, record);
    }
    for (DeskItem &item : desk.items)
        if (!item.rotation) item.rotation = tiltFromId(item.id);
    for (DeskLink &link : desk.links) link = normalizeLink(link, desk.items);
    co_return desk;
}

QCoro::Task<QList<CutRecord>> WorkspaceStore::loadCut(QString folder) {
    const auto lease = shared_from_this();
    const QString cutPath = twRel(folder, cutFolder);
    QList<CutRecord> cut = co_await readRecordFolder<CutRecord>(m_fs, cutPath, cutRecordFromText);
    sortNewestFirst(cut, [](const CutRecord &record) { return record.cutAt; });
    co_return cut;
}

QCoro::Task<void> WorkspaceStore::saveCut(QString folder, CutRecord record) {
    const auto lease = shared_from_this();
    ensureOpen();
    const QString cutPath = twRel(folder, cutFolder);
    co_await m_fs.mkdir(cutPath);
    const QString path = recordFile(folder, cutFolder, record.id);
    const Json stored = cutRecordToJson(record);
    co_await writeRecord(path, stored);
}

QCoro::Task<void> WorkspaceStore::removeCut(QString folder, QString cutId) {
    const auto lease = shared_from_this();
    ensureOpen();
    const QString path = recordFile(folder, cutFolder, cutId);
    co_await moveToTrash(m_fs, folder, path);
}

} // namespace qf
