/*
 * Turns a book's model into a MirrorPlan: the folders to create and, in batches, every Markdown
 * file of the mirror with its full text. Sheet texts come from the given texts where present and
 * otherwise from each sheet record, and that one table feeds the unsorted sheets, the chapter
 * files and the whole manuscript alike. Batches follow the folder layout: top pages, unsorted
 * sheets, each part's chapters, loose chapters, the whole manuscript, journal days and desk notes;
 * the flag is true for the unsorted, chapter and notes batches.
 */
#include "storage/mirror_plan.h"

#include "storage/markdown_book_pages.h"
#include "storage/markdown_sheet_pages.h"
#include "storage/mirror_names.h"
#include "storage/workspace_paths.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

MirrorBatch unsortedBatch(const MirrorBook &source, const QHash<QString, const SheetRecord *> &records,
                          const SheetTexts &texts) {
    // Positions count from 1 in the placement's unsorted order. An id with no record still gets a
    // file name, but empty content and no sheet id.
    MirrorBatch batch{bookRel(source.folder, unsortedFolder), true, {}};
    int position = 0;
    for (const QString &id : source.placement.unsorted) {
        MirrorFile file{bookRel(batch.folder, unsortedSheetFileName(++position, id)), QString(), std::nullopt};
        if (const SheetRecord *record = records.value(id)) {
            file.content = unsortedSheetMarkdown(*record, texts.value(id));
            file.sheetId = id;
        }
        batch.files.append(file);
    }
    return batch;
}

MirrorBatch chapterBatch(const QString &folder, const Outline &chapters, const Placement &placement,
                         const SheetTexts &texts) {
    MirrorBatch batch{folder, true, {}};
    for (const StructureItem &chapter : chapters)
        batch.files.append({bookRel(folder, chapterFileName(chapter.title, chapter.id)),
                            chapterMarkdown(chapter, placement.sheetsOf(chapter.id), texts), std::nullopt});
    return batch;
}

} // namespace

MirrorPlan planMirror(const MirrorBook &source, const QTimeZone &zone) {
    const QString &folder = source.folder;
    QHash<QString, const SheetRecord *> records;
    // Given texts win; a record adds the text derived from its sheet only when its id has none.
    SheetTexts texts = source.texts;
    for (const SheetRecord &record : source.sheets) {
        // The pointers point into source.sheets and are used only during this call.
        records.insert(record.id, &record);
        if (!texts.contains(record.id)) texts.insert(record.id, sheetText(record.sheet));
    }

    MirrorPlan plan;
    plan.folders = {bookRel(folder, journalFolder), bookRel(folder, deskNotesFolder), bookRel(folder, unsortedFolder),
                    bookRel(folder, importOriginalsFolder), twRel(folder, sheetsFolder)};

    plan.batches.append({folder, false,
                         {{bookRel(folder, readmeFile), readmeMarkdown(source.book), std::nullopt},
                          {bookRel(folder, titlePageFile), titlePageMarkdown(source.book), std::nullopt}}});
    plan.batches.append(unsortedBatch(source, records, texts));

    const QString manuscript = bookRel(folder, manuscriptFolder);
    // Each part gets a folder named from its order and title, with one file per chapter of that
    // part; chapters outside any part go straight into the manuscript folder.
    for (const StructureItem &part : partsOf(source.outline))
        plan.batches.append(chapterBatch(bookRel(manuscript, partFolderName(part.order, part.title)),
                                         scenesOfPart(source.outline, part.id), source.placement, texts));
    plan.batches.append(chapterBatch(manuscript, looseScenes(source.outline), source.placement, texts));

    // This batch's folder is the manuscript folder, while the file's path is built from the book
    // folder and the file's nested path.
    plan.batches.append(
        {manuscript,
         false,
         {{bookRel(folder, wholeManuscriptFile),
           wholeManuscriptMarkdown(source.book, source.outline, source.placement, texts), std::nullopt}}});

    MirrorBatch journal{bookRel(folder, journalFolder), false, {}};
    // One file per local day, in the order days first appear; the zone decides which day an entry
    // near midnight falls on.
    for (const JournalDay &day : journalDays(source.journal, zone))
        journal.files.append(
            {bookRel(journal.folder, journalDayFileName(day.day)), journalDayMarkdown(day, zone), std::nullopt});
    plan.batches.append(journal);

    // Only sticker items with text become files, each named by the first eight characters of the
    // item's id.
    MirrorBatch notes{bookRel(folder, deskNotesFolder), true, {}};
    for (const DeskItem &item : source.desk.items)
        if (hasNoteFile(item))
            notes.files.append(
                {bookRel(notes.folder, deskNoteFileName(item.id)), deskNoteMarkdown(item), std::nullopt});
    plan.batches.append(notes);
    return plan;
}

} // namespace qf
