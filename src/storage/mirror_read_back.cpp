/*
 * Takes back unsorted sheet files edited outside the application. importExternalEdits walks the
 * sync record's entries that carry a sheet id and passes each to readBackFile. readBackFile
 * compares the file's hash with the recorded one, three-way merges the file's body with the
 * sheet's text over the recorded base, and then either re-makes the sheet through
 * remakeSheetFromText or writes a conflict copy. Agreed entries are collected and written in one
 * updateMirrorSync call at the end. A conflicting file therefore keeps its old entry and is met
 * again at the next read-back.
 */
#include "storage/mirror_read_back.h"

#include "storage/checksum.h"
#include "storage/integrity.h"
#include "storage/legacy_text.h"
#include "storage/markdown_sheet_pages.h"
#include "storage/markdown_text.h"
#include "storage/mirror_names.h"
#include "storage/mirror_sync.h"
#include "storage/text_import.h"
#include "storage/text_import_pages.h"
#include "storage/workspace_paths.h"

namespace qf {
namespace {

// GCC 12 miscompiles temporaries inside co_await expressions: whatever is handed to an awaited call is
// a named local.

QCoro::Task<QString> writeConflictCopy(FileAccess &fs, QString folder, QString markdownPath, QString sheetId,
                                       QString ours, QString theirs) {
    // The conflicts folder is made before the copy is written into it. The history line names the
    // edited Markdown file, not the copy.
    const QString conflicts = twRel(folder, conflictsFolder);
    const QString path = conflicts + u'/' + conflictCopyFileName(sheetId);
    const QString copy = conflictCopyMarkdown(ours, theirs);
    co_await fs.mkdir(conflicts);
    co_await fs.write(path, copy);
    const HistoryEntry conflict{nowMs(), HistoryKind::MdConflict, markdownPath, std::nullopt};
    co_await appendHistory(fs, folder, conflict);
    co_return path;
}

// Moved, not copied: the bytes stay exactly as the other editor saved them.
QCoro::Task<QString> keepOriginal(FileAccess &fs, QString folder, QString markdownPath, QString sheetId, qint64 now) {
    // After the rename nothing lies at markdownPath, so the mirror's next pass writes the file
    // anew.
    const QString kept = twRel(folder, conflictsFolder, originalCopyFileName(sheetId, now));
    co_await fs.rename(markdownPath, kept);
    const HistoryEntry conflict{now, HistoryKind::MdConflict, markdownPath, std::nullopt};
    co_await appendHistory(fs, folder, conflict);
    co_return kept;
}

// What reading back one recorded file came to.
struct FileReadBack {
    std::optional<MirrorSyncEntry> agreed; // the entry's new state; none leaves it as it is
    std::optional<QString> conflictCopy;
    std::optional<QString> originalCopy; // where a file that was not UTF-8 now lies
    QStringList addedSheets;
    bool imported = false;
};

QCoro::Task<FileReadBack> readBackFile(FileAccess &fs, QString folder, QString path, MirrorSyncEntry entry,
                                       LoadSheet load, SaveSheet save, qint64 now, IdSource newId) {
    FileReadBack outcome;
    // A missing file leaves the outcome empty, so its sync entry stays as it is.
    const bool present = co_await fs.exists(path);
    if (!present) co_return outcome;
    const QByteArray bytes = co_await fs.readBytes(path);
    const DecodedText decoded = decodeLenient(bytes);
    const QString &content = decoded.text;
    const QString hash = sha256Hex(content);
    // The hash is taken over the decoded text, so an unchanged file is skipped here before any
    // sheet is loaded.
    if (hash == entry.sha256) co_return outcome;

    const SheetMarkdown file = parseSheetMarkdown(content);
    // An id in the file's front matter wins over the recorded one. entry.sheetId is set here
    // because importExternalEdits skips entries without one.
    const QString sheetId = file.id.value_or(*entry.sheetId);
    const std::optional<SheetRecord> record = co_await load(sheetId);
    // A sheet no longer in the store is passed over, and its entry is left unchanged.
    if (!record) co_return outcome;
    // The original bytes are moved away before the merge, so they are kept even when the merge
    // then conflicts; the text is already in memory.
    if (decoded.legacy) {
        const QString kept = co_await keepOriginal(fs, folder, path, sheetId, now);
        outcome.originalCopy = kept;
    }

    // A typed sheet's text starts with blank lines and indentation; the file's body is trimmed.
    const QString fullText = sheetText(record->sheet);
    const QString ours = fullText.trimmed();
    // With no recorded base, ours is passed as both the base and the application's side.
    const std::optional<QString> merged = mergeText(entry.baseText.value_or(ours), ours, file.body);
    // On a conflict the copy gets the untrimmed sheet text. No agreed entry is set, so the old
    // hash stays and the edit is found again at the next opening.
    if (!merged) {
        const QString copy = co_await writeConflictCopy(fs, folder, path, sheetId, fullText, file.body);
        outcome.conflictCopy = copy;
        co_return outcome;
    }
    // The sheet is re-made only when the merge changed its text. Either way the new hash and the
    // merged text are recorded as agreed.
    if (*merged != ours) {
        const QStringList added = co_await remakeSheetFromText(fs, folder, *record, *merged, save, now, newId);
        outcome.addedSheets = added;
        outcome.imported = true;
    }
    outcome.agreed = MirrorSyncEntry{hash, entry.sheetId, *merged};
    co_return outcome;
}

} // namespace

QCoro::Task<QStringList> remakeSheetFromText(FileAccess &fs, QString folder, SheetRecord record, QString text,
                                             SaveSheet save, qint64 now, IdSource newId) {
    const QList<Sheet> pages = paginateText(text);
    // The first page replaces the sheet. variantOf keeps an existing value, or else points at the
    // sheet's own id.
    record.sheet = pages.first();
    record.variantOf = record.variantOf.value_or(record.id);
    record.completedAt = now;
    // A new stack is made only when the text spills over and the sheet has none yet.
    if (pages.size() > 1 && !record.stackId) record.stackId = newId();
    co_await save(record);

    // The extra pages become new sheets in the same scene and stack.
    const QList<SheetRecord> more = textSheetRecords(pages.mid(1), record.sceneId, record.stackId, now, newId);
    QStringList ids;
    for (const SheetRecord &sheet : more) {
        co_await save(sheet);
        ids << sheet.id;
    }
    // The placement file is read and written only when sheets were added. New sheets follow a
    // placed sheet; otherwise they go to the end of the unsorted list.
    if (!ids.isEmpty()) {
        Placement placement = co_await readPlacementFile(fs, folder);
        if (isPlaced(placement, record.id))
            placement = joinSheets(placement, {record.id}, ids);
        else
            placement.unsorted += ids;
        co_await writePlacementFile(fs, folder, placement);
    }
    co_return ids;
}

QCoro::Task<ReadBackReport> importExternalEdits(FileAccess &fs, QString folder, LoadSheet load, SaveSheet save,
                                                qint64 now, IdSource newId) {
    const MirrorSyncIndex index = co_await readMirrorSync(fs, folder);
    const QString wholeManuscript = bookRel(folder, wholeManuscriptFile);
    ReadBackReport report;
    QList<std::pair<QString, MirrorSyncEntry>> agreed;
    for (const std::pair<QString, MirrorSyncEntry> &recorded : index.paths()) {
        // The whole-manuscript file and entries with no sheet id are never read back.
        if (recorded.first == wholeManuscript || !recorded.second.sheetId) continue;
        const FileReadBack outcome =
            co_await readBackFile(fs, folder, recorded.first, recorded.second, load, save, now, newId);
        if (outcome.conflictCopy) report.conflicts << *outcome.conflictCopy;
        if (outcome.originalCopy) report.legacyFiles.append({recorded.first, *outcome.originalCopy});
        if (outcome.agreed) agreed.append({recorded.first, *outcome.agreed});
        report.addedSheets += outcome.addedSheets;
        report.imported += outcome.imported ? 1 : 0;
    }
    // All agreed entries go into the record in one update.
    co_await updateMirrorSync(fs, folder, agreed, now);
    co_return report;
}

} // namespace qf
