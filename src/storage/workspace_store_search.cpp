#include "storage/workspace_store.h"

#include "storage/text_import.h"

namespace qf {

// Books are read one after another, in library order, until 40 hits are found. Searching is not
// opening: the open book stays the active one, and outside edits are taken back only when a book is
// opened.
QCoro::Task<QList<SearchHit>> WorkspaceStore::search(QString query) {
    const auto lease = shared_from_this();
    const QString needle = searchNeedle(query);
    QList<SearchHit> hits;
    if (needle.isEmpty()) co_return hits;
    const QList<LibraryEntry> entries = index_.books;
    for (const LibraryEntry &entry : entries) {
        if (hits.size() >= maxSearchHits) break;
        const std::optional<SearchableBook> book = co_await readSearchable(entry);
        if (book) hits += searchBook(*book, needle);
    }
    if (hits.size() > maxSearchHits) hits.resize(maxSearchHits);
    co_return hits;
}

QCoro::Task<std::optional<SearchableBook>> WorkspaceStore::readSearchable(LibraryEntry entry) {
    const QString folder = entry.folderName;
    co_await maybeMigrateBook(folder);
    const std::optional<Book> book = co_await readBook(folder);
    if (!book) co_return std::nullopt;
    SearchableBook searchable{*book, {}, {}, {}};
    searchable.structure = co_await readStructure(folder);
    const Placement order = co_await readPlacementFile(fs_, folder);
    searchable.desk = co_await loadDesk(folder);
    searchable.sheets = co_await loadSheetSummaries(folder, order);
    co_return searchable;
}

} // namespace qf
