#include "storage/workspace_store.h"

#include "storage/archive.h"
#include "storage/json_read.h"
#include "storage/record_json.h"
#include "storage/record_read.h"
#include "storage/workspace_paths.h"

#include <algorithm>

namespace qf {
namespace {


QString rebuiltText(const QString &keptAs, qsizetype books) {
    return QStringLiteral("the library list was damaged, so it was kept as %1 and rebuilt from the %2 book "
                          "folder(s) found in the workspace")
        .arg(keptAs)
        .arg(books);
}

QString damagedBookText(const DamagedFile &damage, bool restorable) {
    const QString what = damage.path() + QStringLiteral(" is damaged (") + damage.message() + u')';
    return what + (restorable ? QStringLiteral(": its last archive copy can be restored")
                              : QStringLiteral(" and has no archive copy: repair it by hand; the book's sheets are "
                                               "untouched"));
}

} // namespace

// Nothing of the damaged file is lost: it is renamed, never written over.
QCoro::Task<void> WorkspaceStore::rebuildLibrary(QString damaged) {
    const QString keptAs = QStringLiteral("library.damaged-%1.json").arg(nowMs());
    co_await m_fs.rename(damaged, keptAs);
    m_index = {};
    const QString root;
    const QList<ListEntry> entries = co_await m_fs.list(root);
    for (const ListEntry &entry : entries) {
        if (!entry.is_dir || entry.name.startsWith(u'.')) continue;
        const QString folder = entry.name;
        const QString record = twRel(folder, bookRecordFile);
        const QString oldRecord = bookRel(folder, oldBookRecord);
        const bool current = co_await m_fs.exists(record);
        const bool old = co_await m_fs.exists(oldRecord);
        if (!current && !old) continue;
        // A book whose record cannot be read either is listed by its folder name, marked damaged.
        LibraryEntry found{folder, folder, 0};
        try {
            const QString path = current ? record : oldRecord;
            const std::optional<Book> book = co_await readBookAt(path);
            if (book) found = {book->id, folder, book->updatedAt};
        } catch (const DamagedFile &) {
        }
        m_index.books.append(found);
    }
    co_await saveIndex();
    if (m_onError) m_onError(RepairNotice(damaged, rebuiltText(keptAs, m_index.books.size())));
}

QCoro::Task<std::optional<Book>> WorkspaceStore::readBookAt(QString path) {
    const std::optional<QByteArray> stored = co_await readRecordBytes(m_fs, path);
    co_return bookFromText(path, stored);
}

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
        if (!copy.is_dir || !copy.name.startsWith(folder + QStringLiteral("--"))) continue;
        try {
            const QString path = root + u'/' + copy.name + u'/' + twRel(folder, bookRecordFile);
            const std::optional<Book> book = co_await readBookAt(path);
            if (book) co_return book;
        } catch (const DamagedFile &) {
        }
    }
    co_return std::nullopt;
}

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
    copy->folderName = folder;
    // A library rebuilt while the record was damaged knew the book by its folder name only.
    for (LibraryEntry &listed : m_index.books)
        if (listed.id == bookId) listed.id = copy->id;
    if (m_index.lastBookId == bookId) m_index.lastBookId = copy->id;
    co_return co_await saveBook(*copy, true);
}

} // namespace qf
