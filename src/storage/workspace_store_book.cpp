/*
 * Opens a book and keeps its files in step: it migrates folders of the older layout, reads each
 * record, takes in outside edits of the Markdown mirror, and rewrites the mirror from the files.
 * loadBook runs these steps in order: migrate, read the records, make the book active, report an
 * unfinished save, read back mirror edits, then place unlisted sheets. Mirror passes and
 * read-backs both go through m_mirrorTurns, so only one runs at a time. Code already running in
 * its turn calls the in-turn variant directly. Public entry points take a shared_from_this lease
 * so the store survives their awaits.
 */
#include "storage/workspace_store.h"

#include "storage/archive.h"
#include "storage/json_read.h"
#include "storage/mirror_names.h"
#include "storage/mirror_read_back.h"
#include "storage/mirror_traces.h"
#include "storage/mirror_write.h"
#include "storage/record_json.h"
#include "storage/record_read.h"
#include "storage/text_import.h"
#include "storage/workspace_paths.h"

namespace qf {
namespace {

// Files of book folders written by an earlier version, at the top of the book folder.
constexpr QStringView oldPlacement = u"manuscript/order.json";
constexpr QStringView oldSheetsFolder = u"manuscript/sheets";
constexpr QStringView oldCutFolder = u"cut";

QString unfinishedSaveText(const QString &folder) {
    return folder + QStringLiteral(": unfinished save — check .typewriter/checksums.json and history/ops.jsonl");
}

RepairNotice legacyFileReport(const QString &file, const QString &kept) {
    return RepairNotice(file, QStringLiteral("this file was not saved as UTF-8, so it was read as Windows-1252 and its "
                                             "original is kept as %1; check that sheet's text")
                                  .arg(kept));
}

QString conflictsText(qsizetype count) {
    return QStringLiteral("Obsidian conflict: %1 file(s) in .typewriter/conflicts/").arg(count);
}

} // namespace

QCoro::Task<std::optional<OpenBook>> WorkspaceStore::loadBook(QString bookId) {
    // The lease keeps the store alive across every await of the opening.
    const auto lease = shared_from_this();
    const std::optional<LibraryEntry> entry = entryOf(bookId);
    // An unknown id answers none without touching the active book or the damage already told.
    if (!entry) co_return std::nullopt;
    const QString folder = entry->folderName;

    // Each opening names every damaged sheet again.
    m_damageTold.removeIf([prefix = folder + u'/'](const QString &told) { return told.startsWith(prefix); });
    // Migration runs first, so a book in the older layout is read from the copied records.
    co_await maybeMigrateBook(folder);
    const std::optional<Book> book = co_await readBook(folder);
    // An unreadable book record answers none, and the active book stays what it was.
    if (!book) co_return std::nullopt;
    OpenBook open{*entry, *book, {}, {}, {}, {}};
    open.structure = co_await readStructure(folder);
    open.order = co_await readOrder(folder);
    const QList<LegacyNote> notes = co_await loadNotes(folder);
    open.desk = co_await loadDesk(folder, notes);
    open.journal = co_await loadJournal(folder);
    // Set only once every record has been read; from here on, save passes write their pending
    // marker for this folder.
    m_activeBookFolder = folder;

    co_await reportUnfinishedSave(folder);
    const bool placementChanged = co_await readBackOutsideEdits(folder);
    // The read-back may have added sheets to the stored placement, so the order is read again.
    if (placementChanged) open.order = co_await readOrder(folder);
    open.order = co_await placeUnlistedSheets(folder, open.order, open.desk, open.book.lastPlace.sheetId);
    co_return open;
}

QCoro::Task<Outline> WorkspaceStore::readStructure(QString folder) {
    const QString path = twRel(folder, outlineFile);
    const std::optional<QByteArray> stored = co_await soundRecordBytes(folder, SmallRecord::Outline);
    // soundRecordBytes answers none for a missing file, and outlineFromText gets that none as
    // well.
    co_return outlineFromText(path, stored);
}

QCoro::Task<Placement> WorkspaceStore::readOrder(QString folder) {
    const QString path = twRel(folder, placementFile);
    const std::optional<QByteArray> stored = co_await soundRecordBytes(folder, SmallRecord::Order);
    co_return placementFromText(path, stored);
}

// What is found here is reported; it never stops the book from opening.
QCoro::Task<void> WorkspaceStore::reportUnfinishedSave(QString folder) {
    try {
        const bool unfinished = co_await checkUnfinishedSave(m_fs, folder);
        // m_onError is tested because close clears it.
        if (unfinished && m_onError) m_onError(StorageError(unfinishedSaveText(folder)));
    } catch (...) {
        // Failures here are reported, not rethrown, so loadBook goes on.
        report(std::current_exception());
    }
}

// Answers whether the placement changed: an outside edit longer than its sheet adds sheets after it.
QCoro::Task<bool> WorkspaceStore::readBackOutsideEdits(QString folder) {
    const auto readBack = [this, folder] { return readBackInTurn(folder); };
    // The read-back waits for any mirror pass under way, so it never reads files that are still
    // half written.
    const bool changed = co_await m_mirrorTurns.run(readBack);
    co_return changed;
}

QCoro::Task<bool> WorkspaceStore::readBackInTurn(QString folder) {
    // Sheets are read and saved through the store itself, so imported edits get the same checked
    // writes and revision keeping as edits made on screen.
    const LoadSheet load = [this, folder](QString sheetId) { return loadSheet(folder, std::move(sheetId)); };
    const SaveSheet save = [this, folder](SheetRecord record) { return saveSheetQuietly(folder, std::move(record)); };
    try {
        const ReadBackReport found = co_await importExternalEdits(m_fs, folder, load, save);
        if (!found.conflicts.isEmpty() && m_onError) m_onError(StorageError(conflictsText(found.conflicts.size())));
        for (const auto &[file, kept] : found.legacyFiles)
            if (m_onError) m_onError(legacyFileReport(file, kept));
        // The files kept aside are written anew, in UTF-8, from the sheets.
        if (!found.legacyFiles.isEmpty()) co_await writeMirrorsInTurn(folder);
        // True only when the edits added sheets; changed texts alone leave the placement as it
        // was.
        co_return !found.addedSheets.isEmpty();
    } catch (...) {
        // A failure is reported and answers false, so the book opens with the order as stored.
        report(std::current_exception());
    }
    co_return false;
}

QCoro::Task<void> WorkspaceStore::saveSheetQuietly(QString folder, SheetRecord record) {
    // Passing false means each imported sheet does not trigger a mirror rewrite of its own.
    co_await saveSheet(std::move(folder), std::move(record), false);
}

// A book folder of an earlier version keeps its records at its top; they are copied once into the
// bookkeeping folder, and the old files stay where they are.
QCoro::Task<void> WorkspaceStore::maybeMigrateBook(QString folder) {
    const QString record = twRel(folder, bookRecordFile);
    const bool current = co_await m_fs.exists(record);
    // The current book record exists, so the book is already migrated; migration therefore happens
    // at most once per folder.
    if (current) co_return;
    const QString oldRecord = bookRel(folder, oldBookRecord);
    const bool old = co_await m_fs.exists(oldRecord);
    // With neither record present there is nothing to migrate; the read that follows deals with
    // the missing record.
    if (!old) co_return;

    // The folders are made first so that every copy has its target.
    co_await ensureBookDirs(folder);
    const QList<std::pair<QString, QString>> records{
        {oldRecord, record},
        {bookRel(folder, outlineFile), twRel(folder, outlineFile)},
        {bookRel(folder, deskFile), twRel(folder, deskFile)},
        {bookRel(folder, journalFile), twRel(folder, journalFile)},
        {bookRel(folder, oldPlacement), twRel(folder, placementFile)},
    };
    for (const auto &[from, to] : records) co_await copyIfExists(from, to);
    const QList<std::pair<QString, QString>> recordFolders{
        {bookRel(folder, oldSheetsFolder), twRel(folder, sheetsFolder)},
        {bookRel(folder, oldCutFolder), twRel(folder, cutFolder)},
    };
    for (const auto &[from, to] : recordFolders) co_await copyRecordFolder(from, to);
    // The mirror is written from the records just copied.
    co_await writeMirrors(folder);
}

QCoro::Task<void> WorkspaceStore::copyIfExists(QString from, QString to) {
    const bool present = co_await m_fs.exists(from);
    if (!present) co_return;
    const QString text = co_await m_fs.read(from);
    // Checked after the read's await, since the store may have been closed meanwhile.
    ensureOpen();
    co_await m_fs.write(to, text);
}

// Every ".json" file, not folder, of `from`; the target folder is made first.
QCoro::Task<void> WorkspaceStore::copyRecordFolder(QString from, QString to) {
    ensureOpen();
    co_await m_fs.mkdir(to);
    const bool present = co_await m_fs.exists(from);
    if (!present) co_return;
    const QList<ListEntry> entries = co_await m_fs.list(from);
    for (const ListEntry &entry : entries) {
        // Subfolders and other files are skipped: "s1.json" is copied, while "s1.md" and a folder
        // named "x.json" are not.
        if (entry.is_dir || !entry.name.endsWith(QStringLiteral(".json"))) continue;
        const QString source = from + u'/' + entry.name;
        const QString target = to + u'/' + entry.name;
        co_await copyIfExists(source, target);
    }
}

QCoro::Task<void> WorkspaceStore::ensureBookDirs(QString folder) {
    ensureOpen();
    const QStringList folders{
        folder,
        twRel(folder, sheetsFolder),
        twRel(folder, cutFolder),
        twRel(folder, historyFolder),
        twRel(folder, revisionsFolder),
        twRel(folder, conflictsFolder),
        bookRel(folder, journalFolder),
        bookRel(folder, deskNotesFolder),
        bookRel(folder, unsortedFolder),
        bookRel(folder, importOriginalsFolder),
        bookRel(folder, trashFolder),
    };
    for (const QString &path : folders) co_await m_fs.mkdir(path);
}

// The mirror is made from the files, not from what a screen holds in memory.
QCoro::Task<void> WorkspaceStore::writeMirrors(QString folder) {
    const auto lease = shared_from_this();
    const auto pass = [this, folder] { return writeMirrorsInTurn(folder); };
    co_await m_mirrorTurns.run(pass);
}

QCoro::Task<void> WorkspaceStore::writeMirrorsInTurn(QString folder) {
    ensureOpen();
    const std::optional<Book> book = co_await readBook(folder);
    // Without a readable book record, no mirror is written at all.
    if (!book) co_return;
    MirrorBook source{folder, *book, {}, {}, {}, {}, {}, {}};
    source.outline = co_await readStructure(folder);
    source.placement = co_await readOrder(folder);
    source.journal = co_await loadJournal(folder);
    source.desk = co_await loadDesk(folder);
    QStringList damaged;
    // Ids of sheets that cannot be read are collected in damaged instead of failing the pass.
    const QList<SheetSummary> sheets = co_await readSummaries(folder, source.placement, &damaged);
    for (const SheetSummary &sheet : sheets) {
        source.sheets.append(sheet.head);
        source.texts.insert(sheet.head.id, sheet.text);
    }
    // The Markdown file of a damaged sheet keeps the text it holds, from which the sheet can be
    // restored; without one, the sheet is not written as an empty sheet, and its file goes to the trash.
    for (const QString &id : damaged) {
        const std::optional<MirroredSheet> mirrored = co_await readMirroredSheet(m_fs, folder, id);
        if (!mirrored) {
            // The sheet is dropped only from the mirror's copy of the placement; the stored order
            // is not changed.
            unplace(source.placement, id);
            continue;
        }
        SheetRecord head;
        head.id = id;
        // A mirror file without a creation time gives 0.
        head.createdAt = mirrored->createdAt.value_or(0);
        head.sceneId = mirrored->sceneId;
        head.stackId = mirrored->stackId;
        source.sheets.append(head);
        source.texts.insert(id, mirrored->text);
    }
    // Checked again because the reads above awaited, and the store may have been closed since.
    ensureOpen();
    const MirrorOptions options{m_gitMarkdownExport};
    co_await qf::writeMirrors(m_fs, std::move(source), options, m_mirrors);
}

QCoro::Task<QString> WorkspaceStore::backupBook(QString folder) {
    const auto lease = shared_from_this();
    ensureOpen();
    // The lease and the check run before archiving starts.
    co_return co_await archiveBook(m_fs, folder);
}

QCoro::Task<QStringList> WorkspaceStore::importPlainText(QString folder, QString fileName, QString text,
                                                         std::optional<QString> chapterId, ImportProgress progress) {
    const auto lease = shared_from_this();
    ensureOpen();
    const SaveSheet save = [this, folder](SheetRecord record) { return saveSheetQuietly(folder, std::move(record)); };
    // The rewrite goes through writeMirrors, so it waits its turn behind any pass or read-back.
    const RewriteMirror rewrite = [this, folder] { return writeMirrors(folder); };
    const QStringList ids = co_await qf::importPlainText(m_fs, folder, fileName, text, chapterId, save, rewrite, progress);
    // No sheets were made, so the order was not written and no copy is updated.
    if (ids.isEmpty()) co_return ids;
    // The import writes the order by itself: its last good copy follows, with the sheets placed.
    const QString order = twRel(folder, placementFile);
    const QString written = co_await m_fs.read(order);
    // The order is read back from disk so the last good copy matches exactly what the import
    // wrote.
    co_await keepLastGoodCopy(order, written);
    co_return ids;
}

} // namespace qf
