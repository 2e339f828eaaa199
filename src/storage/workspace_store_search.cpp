#include "storage/workspace_store.h"

#include "storage/search_source.h"
#include "storage/text_import.h"

#include <qcoro/qcorofuture.h>

namespace qf {

// Books are read one after another, in library order, until 40 hits are found. Searching is not
// opening: the open book stays the active one, and outside edits are taken back only when a book is
// opened.
QCoro::Task<QList<SearchHit>> WorkspaceStore::search(QString query) {
    const auto lease = shared_from_this();
    const QString needle = searchNeedle(query);
    QList<SearchHit> hits;
    if (needle.isEmpty()) co_return hits;
    const QList<LibraryEntry> entries = m_index.books;
    for (const LibraryEntry &entry : entries) {
        if (hits.size() >= maxSearchHits) break;
        const std::optional<SearchableBook> book = co_await readSearchable(entry);
        if (book) hits += searchBook(*book, needle);
    }
    if (hits.size() > maxSearchHits) hits.resize(maxSearchHits);
    co_return hits;
}

// A book searched before, whose files did not change, is answered from what was read then, after
// one look at its files' stamps.
QCoro::Task<std::optional<SearchableBook>> WorkspaceStore::readSearchable(LibraryEntry entry) {
    const QString folder = entry.folderName;
    std::optional<SearchRecords> known;
    if (const auto cached = m_searchRecords.constFind(folder); cached != m_searchRecords.constEnd()) known = *cached;
    const QFuture<SearchScan> scanning =
        m_worker.run([watch = m_sheets.watch(), root = m_fs.root(), folder, known, sheets = m_sheets.known(folder)] {
            return scanSearchable(*watch, root, folder, known, sheets);
        });
    const SearchScan scan = co_await scanning;
    if (scan.failure) std::rethrow_exception(scan.failure);
    if (!scan.records) {
        m_searchRecords.remove(folder);
        co_return co_await readSearchableAnew(folder);
    }
    m_searchRecords.insert(folder, *scan.records);
    SheetCache::Found found = m_sheets.take(folder, scan.sheetIds, scan.sheets);
    co_await tellDamaged(folder, found.damaged);
    const SearchRecords &records = *scan.records;
    co_return SearchableBook{records.book, records.structure, records.desk, std::move(found.sheets)};
}

// The way opening reads a book, which migrates an older folder and writes a missing desk.
QCoro::Task<std::optional<SearchableBook>> WorkspaceStore::readSearchableAnew(QString folder) {
    co_await maybeMigrateBook(folder);
    const std::optional<Book> book = co_await readBook(folder);
    if (!book) co_return std::nullopt;
    SearchableBook searchable{*book, {}, {}, {}};
    searchable.structure = co_await readStructure(folder);
    const Placement order = co_await readOrder(folder);
    searchable.desk = co_await loadDesk(folder);
    searchable.sheets = co_await loadSheetSummaries(folder, order);
    co_return searchable;
}

} // namespace qf
