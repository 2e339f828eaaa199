/*
 * Creates, renames, saves, shelves and lists the books of the workspace library, whose list of
 * books is kept in m_index. Each change to a book's folder, its last-opened time or the last book
 * opened is written back with saveIndex. The public coroutines hold a shared_from_this lease so
 * the store stays alive while they are suspended. Reading a book first runs maybeMigrateBook, then
 * reads through soundRecordBytes, which hands back either bytes that hold a book record or a
 * mended record.
 */
#include "storage/workspace_store.h"

#include "model/manuscript/folder_name.h"
#include "storage/json_read.h"
#include "storage/record_json.h"
#include "storage/record_read.h"
#include "storage/workspace_paths.h"

#include <algorithm>

namespace qf {
namespace {

// Surrounding whitespace is trimmed; a blank title such as "  " throws PersistError with no path
// before any folder name is chosen from it.
QString requiredTitle(const QString &title) {
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty()) throw PersistError(QString(), QStringLiteral("Enter a book title"));
    return trimmed;
}

} // namespace

// Gives nullopt for an id the index does not hold, and also after any failure, which goes to
// report instead of the caller.
QCoro::Task<std::optional<Book>> WorkspaceStore::loadBookMeta(QString bookId) {
    const auto lease = shared_from_this();
    const std::optional<LibraryEntry> entry = entryOf(bookId);
    if (!entry) co_return std::nullopt;
    try {
        co_await maybeMigrateBook(entry->folderName);
        co_return co_await readBook(entry->folderName);
    } catch (...) {
        report(std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<Book>> WorkspaceStore::readBook(QString folder) {
    const QString path = twRel(folder, bookRecordFile);
    // A damaged book record is mended here from its last good copy or rebuilt; if mending fails,
    // DamagedFile is thrown.
    const std::optional<QByteArray> stored = co_await soundRecordBytes(folder, SmallRecord::Book);
    co_return bookFromText(path, stored);
}

// Names a new book folder must not take: those of the other books, and whatever else already lies at
// the top of the workspace, so a folder left by a book the library no longer lists is never written over.
QCoro::Task<QStringList> WorkspaceStore::takenFolderNames(QString ownFolder) {
    QStringList taken;
    for (const LibraryEntry &entry : m_index.books)
        if (entry.folderName != ownFolder) taken.append(entry.folderName);
    // The empty path lists the top of the workspace.
    const QString root;
    const QList<ListEntry> present = co_await m_fs.list(root);
    for (const ListEntry &entry : present)
        if (entry.name != ownFolder) taken.append(entry.name);
    co_return taken;
}

QCoro::Task<Book> WorkspaceStore::createBook(QString title) {
    const auto lease = shared_from_this();
    ensureOpen();
    const QString trimmed = requiredTitle(title);
    const QString none;
    // With an empty own folder nothing is excluded, so every listed book folder and every root
    // entry counts as taken.
    const QStringList taken = co_await takenFolderNames(none);
    const Book book = newBook(uniqueFolderName(trimmed, taken), trimmed);
    const QString &folder = book.folderName;

    // The folders come first, then the five records, each empty except the book record, then the
    // mirrors; the index entry is added only after all of them are written, so a failed write
    // leaves the library unchanged.
    co_await ensureBookDirs(folder);
    const QList<std::pair<QString, Json>> records{
        {twRel(folder, bookRecordFile), bookToJson(book)},
        {twRel(folder, outlineFile), outlineToJson({})},
        {twRel(folder, placementFile), placementToJson({})},
        {twRel(folder, deskFile), deskToJson({})},
        {twRel(folder, journalFile), journalToJson({})},
    };
    for (const auto &[path, record] : records) co_await writeRecord(path, record);
    co_await writeMirrors(folder);

    // The new book's lastOpened is now and it becomes the last book, so listBooks puts it first.
    m_index.books.append({book.id, folder, nowMs()});
    m_index.lastBookId = book.id;
    co_await saveIndex();
    co_return book;
}

QCoro::Task<Book> WorkspaceStore::renameBookFolder(Book book, QString title) {
    const auto lease = shared_from_this();
    ensureOpen();
    const QString trimmed = requiredTitle(title);
    co_await flush(); // pending edits go to the old folder first

    const QString old = book.folderName;
    // The book's own folder is left out of taken, so a title that still yields the same name can
    // leave renamed equal to old, and then nothing is moved.
    const QStringList taken = co_await takenFolderNames(old);
    const QString renamed = uniqueFolderName(trimmed, taken);
    if (renamed != old) {
        // If the old folder is gone from disk, empty book folders are made under the new name
        // instead of renaming.
        const bool present = co_await m_fs.exists(old);
        if (present) co_await m_fs.rename(old, renamed);
        else co_await ensureBookDirs(renamed);
        for (LibraryEntry &entry : m_index.books)
            if (entry.id == book.id) entry.folderName = renamed;
        if (m_activeBookFolder == old) m_activeBookFolder = renamed;
        book.folderName = renamed;
        // These caches were filled under the old folder name, so they are emptied.
        m_sheets.clear();
        m_searchRecords.clear();
        m_mirrors.clear();
        co_await saveIndex();
    }
    book.title = trimmed;
    // A renamed book is set to statusBook whatever its status was, shelved or not.
    book.status = statusBook;
    co_return co_await saveBook(book, true);
}

// Stamps updatedAt and, for a book in the index, the same time as its lastOpened, and makes it the
// last book; a book missing from the index is still written, but the index is not saved.
QCoro::Task<Book> WorkspaceStore::saveBook(Book book, bool mirrors) {
    const auto lease = shared_from_this();
    const qint64 now = nowMs();
    book.updatedAt = now;
    const QString path = twRel(book.folderName, bookRecordFile);
    const Json record = bookToJson(book);
    co_await writeRecord(path, record);
    const auto entry = std::find_if(m_index.books.begin(), m_index.books.end(),
                                    [&](const LibraryEntry &candidate) { return candidate.id == book.id; });
    if (entry != m_index.books.end()) {
        entry->folderName = book.folderName;
        entry->lastOpened = now;
        m_index.lastBookId = book.id;
        co_await saveIndex();
    }
    if (mirrors) co_await writeMirrors(book.folderName);
    co_return book;
}

QCoro::Task<void> WorkspaceStore::setShelved(QString bookId, bool shelve) {
    const auto lease = shared_from_this();
    std::optional<Book> book = co_await loadBookMeta(bookId);
    if (!book) co_return;
    if (shelve) book->status = statusShelved;
    else book->status = !book->title.isEmpty() || book->sheetCount > 0 ? statusBook : statusSpark;
    co_await saveBook(*book, true);
}

QCoro::Task<QList<ListedBook>> WorkspaceStore::listForHome() {
    const auto lease = shared_from_this();
    co_return co_await listBooks(false);
}

QCoro::Task<QList<ListedBook>> WorkspaceStore::listShelved() {
    const auto lease = shared_from_this();
    co_return co_await listBooks(true);
}

QCoro::Task<QList<ListedBook>> WorkspaceStore::listBooks(bool shelved) {
    // The entries are copied because the loop suspends at each book, and m_index.books can change
    // meanwhile.
    const QList<LibraryEntry> entries = m_index.books;
    QList<ListedBook> listed;
    for (const LibraryEntry &entry : entries) {
        const std::optional<ListedBook> book = co_await listedBook(entry);
        // A book whose record is missing comes back as nullopt and is dropped.
        if (book && (book->book.status == statusShelved) == shelved) listed.append(*book);
    }
    // Most recently opened first; the stable sort keeps index order for equal times.
    std::stable_sort(listed.begin(), listed.end(), [](const ListedBook &a, const ListedBook &b) {
        return a.entry.lastOpened > b.entry.lastOpened;
    });
    co_return listed;
}

// The preview is refreshed from the sheets in the given order, and the book is saved without
// writing mirrors.
QCoro::Task<Book> WorkspaceStore::refreshBookStats(Book book, Placement order) {
    const auto lease = shared_from_this();
    const QList<SheetSummary> sheets = co_await loadSheetSummaries(book.folderName, order);
    refreshPreview(book, textsOf(sheets), book.spark.text);
    co_return co_await saveBook(book, false);
}

} // namespace qf
