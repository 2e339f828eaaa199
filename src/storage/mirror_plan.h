#pragma once

#include "model/desk/desk.h"
#include "model/manuscript/book.h"
#include "model/manuscript/outline.h"
#include "model/manuscript/placement.h"
#include "storage/markdown_book_pages.h"
#include "storage/sheet_record.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

namespace qf {

// Everything the mirror of a book is made from, as read from the book's files.
struct MirrorBook {
    QString folder; // the book's folder name
    Book book;
    Outline outline;
    Placement placement;
    QList<JournalEntry> journal;
    Desk desk;
    QList<SheetRecord> sheets; // the placed sheets that exist
    // Texts of those sheets already known, by id, so their grids need not be read again; a sheet
    // without one here has its text taken from its grid.
    SheetTexts texts;
};

// One Markdown file of the mirror, by path relative to the workspace root.
struct MirrorFile {
    QString path;
    QString content;
    std::optional<QString> sheetId; // only an unsorted sheet's file with a record, which is read back
};

// Files written into one folder. A folder set also owns the folder: any other ".md" file there goes
// to the trash, so a renamed or removed sheet, chapter or note leaves no stale file behind.
struct MirrorBatch {
    QString folder;
    bool folderSet = false;
    QList<MirrorFile> files;
};

// The whole mirror: the folders to make, then the batches in writing order.
struct MirrorPlan {
    QStringList folders;
    QList<MirrorBatch> batches;
};

MirrorPlan planMirror(const MirrorBook &book, const QTimeZone &zone = QTimeZone::systemTimeZone());

} // namespace qf
