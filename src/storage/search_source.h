#pragma once

#include "model/desk/desk.h"
#include "model/manuscript/book.h"
#include "model/manuscript/outline.h"
#include "model/manuscript/placement.h"
#include "shell/platform/workspace_commands.h"
#include "storage/sheet_cache.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

// A book as the search reads it, looked at in one job of the storage worker: its own records and its
// placed sheets are stamped together, and only the files whose stamp changed since the last search
// are read again.
namespace qf {

// The book's own records as read last, with the stamps their files had then.
struct SearchRecords {
    QList<std::optional<FileStamp>> stamps; // book record, outline, order, desk
    Book book;
    Outline structure;
    Placement order;
    Desk desk;
};

struct SearchScan {
    // None when a record file is missing, not a plain file, damaged, or holds no book: the book is then
    // read the ordinary way, which makes up for what is missing and mends what is damaged.
    std::optional<SearchRecords> records;
    QStringList sheetIds; // the placed sheets, in placement order
    SheetCache::Scan sheets;
    std::exception_ptr failure; // a record that cannot be read
};

// Runs on the storage worker. Reads and fails as reading each record on its own does.
SearchScan scanSearchable(FolderWatch &watch, const QString &root, const QString &folder,
                          const std::optional<SearchRecords> &known, const SheetCache::Known &sheets);

} // namespace qf
