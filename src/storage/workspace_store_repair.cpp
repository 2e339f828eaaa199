/*
 * Rebuilds the library list from the book folders when its file is damaged, and lists a book whose
 * record is damaged alongside an offer to restore it from the newest readable archive copy. A
 * damaged sheet is restored from its newest readable revision, else its Markdown mirror, else its
 * newest trash copy. restoreSourceOf checks the sources in the same order as restoreSheet, so the
 * advice tellDamaged sends names the source that restoreSheet will use. Damaged files are renamed
 * aside or moved to the trash before anything is written in their place. Findings reach the
 * screens through m_onError, and m_damageTold keeps one damaged sheet file from being told twice.
 */
#include "storage/workspace_store.h"

#include "storage/archive.h"
#include "storage/json_fields.h"
#include "storage/json_read.h"
#include "storage/mirror_read_back.h"
#include "storage/mirror_traces.h"
#include "storage/record_json.h"
#include "storage/record_read.h"
#include "storage/trash_copies.h"
#include "storage/workspace_paths.h"

#include <algorithm>

namespace qf {
namespace {

// GCC 12 miscompiles temporaries inside co_await expressions: whatever is handed to an awaited call is
// a named local.

QString rebuiltText(const QString &keptAs, qsizetype books) {
    return QStringLiteral("the library list was damaged, so it was kept as %1 and rebuilt from the %2 book "
                          "folder(s) found in the workspace")
        .arg(keptAs)
        .arg(books);
}

// Gives the advice appended to a damaged sheet's message; None, and any value outside the enum,
// fall through to the last text.
QString sheetAdvice(SheetRestore from) {
    switch (from) {
    case SheetRestore::Revision: return QStringLiteral("; the sheet is left out and its last revision can be restored");
    case SheetRestore::Mirror:
        return QStringLiteral("; the sheet is left out and its text can be restored from its Markdown file");
    case SheetRestore::Trash: return QStringLiteral("; the sheet is left out and its copy in the trash can be restored");
    case SheetRestore::None: break;
    }
    return QStringLiteral("; the sheet is left out, and nothing holds its text to restore it from");
}

// restorable chooses between offering the archive copy and asking for a repair by hand.
QString damagedBookText(const DamagedFile &damage, bool restorable) {
    const QString what = damage.path() + QStringLiteral(" is damaged (") + damage.message() + u')';
    return what + (restorable ? QStringLiteral(": its last archive copy can be restored")
                              : QStringLiteral(" and has no archive copy: repair it by hand; the book's sheets are "
                                               "untouched"));
}

} // namespace

// Nothing of the damaged file is lost: it is renamed, never written over.
QCoro::Task<void> WorkspaceStore::rebuildLibrary(QString damaged) {
    // The millisecond stamp gives each rebuild its own kept name unless two rebuilds run in the
    // same millisecond.
    const QString keptAs = QStringLiteral("library.damaged-%1.json").arg(nowMs());
    co_await m_fs.rename(damaged, keptAs);
    // Emptying the index also clears lastBookId; the index is then filled only from what lies on
    // disk.
    m_index = {};
    const QString root;
    const QList<ListEntry> entries = co_await m_fs.list(root);
    for (const ListEntry &entry : entries) {
        // Only directories whose names do not start with a dot are looked at as books.
        if (!entry.is_dir || entry.name.startsWith(u'.')) continue;
        const QString folder = entry.name;
        const QString record = twRel(folder, bookRecordFile);
        const QString oldRecord = bookRel(folder, oldBookRecord);
        const bool current = co_await m_fs.exists(record);
        const bool old = co_await m_fs.exists(oldRecord);
        // A folder with neither a current nor an old book record is not taken for a book.
        if (!current && !old) continue;
        // A book whose record cannot be read either is listed by its folder name, marked damaged.
        LibraryEntry found{folder, folder, 0};
        try {
            // The current record is read in preference to the old one.
            const QString path = current ? record : oldRecord;
            const std::optional<Book> book = co_await readBookAt(path);
            // A record that reads but holds no book leaves the folder-name entry, with lastOpened
            // 0.
            if (book) found = {book->id, folder, book->updatedAt};
        } catch (const DamagedFile &) {
        }
        m_index.books.append(found);
    }
    // The rebuilt index is saved before the notice is sent.
    co_await saveIndex();
    if (m_onError) m_onError(RepairNotice(damaged, rebuiltText(keptAs, m_index.books.size())));
}

QCoro::Task<std::optional<Book>> WorkspaceStore::readBookAt(QString path) {
    const std::optional<QByteArray> stored = co_await readRecordBytes(m_fs, path);
    co_return bookFromText(path, stored);
}

// A readable book is listed with no message; a missing record gives nullopt so the book is left
// out; a DamagedFile lists a placeholder holding only id and folder, plus the damage text and
// whether an archive copy exists; any other failure is reported and the book left out.
QCoro::Task<std::optional<ListedBook>> WorkspaceStore::listedBook(LibraryEntry entry) {
    std::optional<DamagedFile> damage;
    try {
        co_await maybeMigrateBook(entry.folderName);
        const std::optional<Book> book = co_await readBook(entry.folderName);
        if (!book) co_return std::nullopt;
        co_return ListedBook{entry, *book, std::nullopt, false};
    } catch (const DamagedFile &found) {
        damage = found;
    } catch (...) {
        report(std::current_exception());
        co_return std::nullopt;
    }
    Book unread;
    unread.id = entry.id;
    unread.folderName = entry.folderName;
    // The archive copy is looked up only to say whether it can be restored; nothing is restored
    // here.
    const std::optional<Book> copy = co_await newestArchivedBook(entry.folderName);
    co_return ListedBook{entry, unread, damagedBookText(*damage, copy.has_value()), copy.has_value()};
}

// The newest archive copy of the book folder whose book record reads.
QCoro::Task<std::optional<Book>> WorkspaceStore::newestArchivedBook(QString folder) {
    const QString root = archiveRoot.toString();
    const bool present = co_await m_fs.exists(root);
    if (!present) co_return std::nullopt;
    QList<ListEntry> copies = co_await m_fs.list(root);
    std::reverse(copies.begin(), copies.end()); // named by the time of the copy: the newest last
    for (const ListEntry &copy : copies) {
        // The "--" after the folder name keeps a folder "Moby" from matching the copies of a
        // folder "Moby Dick".
        if (!copy.is_dir || !copy.name.startsWith(folder + QStringLiteral("--"))) continue;
        try {
            // Inside a copy the book record lies at the same relative path as in the workspace.
            const QString path = root + u'/' + copy.name + u'/' + twRel(folder, bookRecordFile);
            const std::optional<Book> book = co_await readBookAt(path);
            // The first copy that reads wins; an unreadable or damaged copy passes on to the next
            // older one.
            if (book) co_return book;
        } catch (const DamagedFile &) {
        }
    }
    co_return std::nullopt;
}

// Throws if the book has left the library or no archive copy reads; the damaged record goes to the
// trash before the copy is written in its place.
QCoro::Task<Book> WorkspaceStore::restoreBookRecord(QString bookId) {
    const auto lease = shared_from_this();
    ensureOpen();
    const std::optional<LibraryEntry> entry = entryOf(bookId);
    if (!entry) throw PersistError(QString(), QStringLiteral("this book is no longer in the library"));
    const QString folder = entry->folderName;
    const QString path = twRel(folder, bookRecordFile);
    std::optional<Book> copy = co_await newestArchivedBook(folder);
    if (!copy) throw PersistError(path, QStringLiteral("this book record has no archive copy to restore"));
    co_await moveToTrash(m_fs, folder, path);
    // The copy may name the folder the book had when it was archived, so the current folder
    // replaces it.
    copy->folderName = folder;
    // A library rebuilt while the record was damaged knew the book by its folder name only.
    for (LibraryEntry &listed : m_index.books)
        if (listed.id == bookId) listed.id = copy->id;
    // lastBookId follows the id change, so the restored book stays the last one opened.
    if (m_index.lastBookId == bookId) m_index.lastBookId = copy->id;
    co_return co_await saveBook(*copy, true);
}

QCoro::Task<void> WorkspaceStore::tellDamaged(QString folder, QList<SheetCache::Damage> damaged) {
    for (const SheetCache::Damage &damage : damaged) {
        // The key joins the file path and the sheet id; restoreSheet removes the same key, so
        // damage found again after a restore is told again.
        const QString told = damage.file.path() + u'\n' + damage.sheetId;
        if (m_damageTold.contains(told)) continue;
        m_damageTold.insert(told);
        // An id that can name no file is an entry of the order, not a sheet: nothing restores it.
        if (!isFileId(damage.sheetId)) {
            if (m_onError) m_onError(damage.file);
            continue;
        }
        // The restore source is looked up for each damaged sheet and goes both into the advice and
        // into the notice.
        const SheetRestore from = co_await restoreSourceOf(folder, damage.sheetId);
        if (m_onError)
            m_onError(DamagedSheet(folder, damage.sheetId, damage.file.path(), damage.file.message() + sheetAdvice(from),
                                   damage.file.cause(), from));
    }
}

// Same order as restoreSheet: revision, then mirror, then trash.
QCoro::Task<SheetRestore> WorkspaceStore::restoreSourceOf(QString folder, QString sheetId) {
    const std::optional<SheetRecord> revision = co_await newestRevision(folder, sheetId);
    if (revision) co_return SheetRestore::Revision;
    const std::optional<MirroredSheet> mirrored = co_await readMirroredSheet(m_fs, folder, sheetId);
    if (mirrored) co_return SheetRestore::Mirror;
    const std::optional<TrashedSheet> trashed = co_await newestTrashedSheet(m_fs, folder, sheetId);
    co_return trashed ? SheetRestore::Trash : SheetRestore::None;
}

// The sheet as the revision saved last holds it; revisions that cannot be read are passed over.
QCoro::Task<std::optional<SheetRecord>> WorkspaceStore::newestRevision(QString folder, QString sheetId) {
    const QString revisions = twRel(folder, revisionsFolder, sheetId);
    const bool present = co_await m_fs.exists(revisions);
    if (!present) co_return std::nullopt;
    const QList<ListEntry> entries = co_await m_fs.list(revisions);
    std::optional<SheetRecord> newest;
    // A revision with no savedAt counts as 0; with >=, among equal times the one listed later
    // wins.
    qint64 newestAt = 0;
    for (const ListEntry &entry : entries) {
        if (entry.is_dir || !entry.name.endsWith(QStringLiteral(".json"))) continue;
        try {
            const QString path = revisions + u'/' + entry.name;
            const Json stored = co_await readJsonRequired(m_fs, path);
            const qint64 savedAt = stored.is_object() ? json_fields::time(stored, "savedAt") : 0;
            const Json *sheet = stored.is_object() ? json_fields::field(stored, "sheet") : nullptr;
            std::optional<SheetRecord> record = sheet ? sheetRecordFromJson(*sheet) : std::nullopt;
            // A revision is taken only if it holds a sheet record of this very sheet.
            if (record && record->id == sheetId && (!newest || savedAt >= newestAt)) {
                newest = std::move(record);
                newestAt = savedAt;
            }
        } catch (const std::exception &) {
            continue;
        }
    }
    co_return newest;
}

// Restores the sheet from the best source there is. A text is laid onto the sheet as an import lays
// it; a text longer than one sheet continues on new sheets after it, in one stack.
QCoro::Task<SheetRecord> WorkspaceStore::restoreSheet(QString folder, QString sheetId) {
    const auto lease = shared_from_this();
    ensureOpen();
    const QString path = recordFile(folder, sheetsFolder, sheetId);
    // The mirror is read only when no revision reads; a trash copy may supply a whole record, a
    // mirrored text, or both.
    std::optional<SheetRecord> whole = co_await newestRevision(folder, sheetId);
    std::optional<MirroredSheet> text;
    if (!whole) text = co_await readMirroredSheet(m_fs, folder, sheetId);
    if (!whole && !text) {
        std::optional<TrashedSheet> trashed = co_await newestTrashedSheet(m_fs, folder, sheetId);
        if (trashed) {
            whole = std::move(trashed->record);
            text = std::move(trashed->mirrored);
        }
    }
    if (!whole && !text) throw PersistError(path, QStringLiteral("nothing holds this sheet's text to restore it from"));

    // The damaged file goes to the trash first; the cached sheet and the told key are dropped so
    // the sheet is read and told afresh.
    co_await moveToTrash(m_fs, folder, path);
    m_sheets.forget(folder, sheetId);
    m_damageTold.remove(path + u'\n' + sheetId);
    // A whole record is saved as it stands, with its mirrors.
    if (whole) co_return co_await saveSheet(folder, *whole, true);

    SheetRecord made = newSheetRecord();
    made.id = sheetId;
    // The mirrored text's creation time is kept when it has one, else the new record's; ejectedAt
    // is set to the same time.
    made.createdAt = text->createdAt.value_or(made.createdAt);
    made.sceneId = text->sceneId;
    made.stackId = text->stackId;
    made.ejectedAt = made.createdAt;
    // Each sheet the text is laid onto is saved quietly; the mirrors are written once afterwards.
    const SaveSheet save = [this, folder](SheetRecord record) { return saveSheetQuietly(folder, std::move(record)); };
    const qint64 now = nowMs();
    co_await remakeSheetFromText(m_fs, folder, made, text->text, save, now, randomId);
    co_await writeMirrors(folder);
    // The sheet is read back so the caller gets what was stored; if it cannot be read,
    // PersistError is thrown.
    const std::optional<SheetRecord> restored = co_await loadSheet(folder, sheetId);
    if (!restored) throw PersistError(path, QStringLiteral("the restored sheet could not be read back"));
    co_return *restored;
}

} // namespace qf
