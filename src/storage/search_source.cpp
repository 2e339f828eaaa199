/*
 * Reads a book's record files, its book record, outline, placement and desk, for the search in one
 * job on the storage worker. The files are stamped together first, and only those whose stamp
 * differs from `known` are read again; the others keep what `known` holds. The placed sheet ids
 * come from the placement and go to SheetCache::scan for their own stamped read. A missing file, a
 * damaged record or an absent book gives a scan without records; any other error is kept in
 * `failure`.
 */
#include "storage/search_source.h"

#include "storage/json_read.h"
#include "storage/persist_error.h"
#include "storage/record_read.h"
#include "storage/workspace_paths.h"

#include <array>

namespace qf {
namespace {

// Indexes `files` and the stamps alike, so its order must match the file list and
// SearchRecords::stamps: book record, outline, order, desk.
enum RecordFile { BookFile, OutlineFile, PlacementFile, DeskFile, RecordFileCount };

template <class FromText>
auto recordIn(const QString &root, const QString &path, FromText fromText) {
    const HostResult<QByteArray> bytes = wsReadBytes(root, path);
    if (!bytes) throw PersistError(path, unreadableFileText, bytes.error());
    return fromText(path, bytes.value());
}

} // namespace

SearchScan scanSearchable(FolderWatch &watch, const QString &root, const QString &folder,
                          const std::optional<SearchRecords> &known, const SheetCache::Known &sheets) {
    SearchScan scan;
    try {
        const std::array<QStringView, RecordFileCount> files{bookRecordFile, outlineFile, placementFile, deskFile};
        QStringList names;
        for (QStringView file : files) names.append(file.toString());
        const auto stamps = watch.stamps(root, twRel(folder), names);
        if (!stamps) throw StorageError(stamps.error());
        // A record file without a stamp leaves `records` none, so the book is read the ordinary
        // way.
        if (stamps.value().contains(std::nullopt)) return scan;
        // With no earlier records, every file counts as changed and all four are read.
        const auto changed = [&](RecordFile file) { return !known || known->stamps[file] != stamps.value()[file]; };
        const auto path = [&](RecordFile file) { return twRel(folder, files[file]); };

        // Starts from the earlier records so files with an unchanged stamp keep what was read
        // last.
        SearchRecords records = known.value_or(SearchRecords{});
        records.stamps = stamps.value();
        if (changed(BookFile)) {
            const std::optional<Book> book = recordIn(root, path(BookFile), bookFromText);
            // A book record that reads as null holds no book, so the search gets no records.
            if (!book) return scan;
            records.book = *book;
        }
        if (changed(OutlineFile)) records.structure = recordIn(root, path(OutlineFile), outlineFromText);
        if (changed(PlacementFile)) records.order = recordIn(root, path(PlacementFile), placementFromText);
        if (changed(DeskFile)) records.desk = recordIn(root, path(DeskFile), deskFromText);
        // The sheets follow the order just read or kept, so a changed placement changes which
        // sheets are scanned.
        scan.sheetIds = placedSheetIds(records.order);
        scan.sheets = SheetCache::scan(watch, root, folder, scan.sheetIds, sheets);
        scan.records = std::move(records);
    } catch (const DamagedFile &) {
        // A damaged record is mended as opening the book mends it, by reading the book anew.
        return SearchScan{};
    } catch (...) {
        // Kept rather than thrown, so the error is carried back with the scan instead of escaping
        // the worker job.
        scan.failure = std::current_exception();
    }
    return scan;
}

} // namespace qf
