/*
 * Handles a book's structure side: editing parts and chapters, and placing sheets into chapters.
 * Each edit changes the open book in memory, normalizes the outline or recomputes the order, and
 * redraws. Most edits also start a store write that is not awaited; its failure goes to the
 * onFailure hook. The coroutines note the open book's id before they await and give up if a
 * different book is open when they resume. Focus and expanded rows live in m_state and are set
 * before redraw, so the new drawing shows them.
 */
#include "book/book_session.h"

#include "book/book_screen.h"
#include "book/structure/sheet_picker.h"
#include "model/desk/outline_edits.h"
#include "model/desk/sheet_preview.h"
#include "model/desk/stacks.h"
#include "model/machine/sheet.h"
#include "shell/dialogs.h"

namespace qf {

namespace {

using OnFailure = std::function<void(std::exception_ptr)>;

// A write of the store, already under way, whose failure is reported; the store is kept until it ends.
QCoro::Task<void> reported(std::shared_ptr<WorkspaceStore> store, QCoro::Task<void> write, OnFailure onFailure) {
    try {
        co_await std::move(write);
    } catch (...) {
        // With no hook set, a failure is swallowed here.
        if (onFailure) onFailure(std::current_exception());
    }
}

// Linear search by id that returns the first match, or nullptr when no item has that id.
const StructureItem *itemOf(const Outline &structure, const QString &id) {
    for (const StructureItem &item : structure)
        if (item.id == id) return &item;
    return nullptr;
}

// A picker row's look of a sheet: its first lines without the margin before them, or "Blank sheet".
QString previewOf(const SheetRecord &record) {
    // SkipEmptyParts drops blank lines, so a sheet whose preview holds only whitespace lines falls
    // through to "Blank sheet".
    QStringList lines = firstLinesPreview(sheetText(record.sheet)).split(u'\n', Qt::SkipEmptyParts);
    for (QString &line : lines) line = line.trimmed();
    return lines.isEmpty() ? QStringLiteral("Blank sheet") : lines.join(u'\n');
}

// The groups a picker offers: the unsorted list in runs of one stack, or the desk's papers.
QList<QStringList> pickerGroups(const OpenBook &book, bool fromDesk, const QHash<QString, SheetRecord> &records) {
    QList<QStringList> groups;
    if (fromDesk) {
        for (const DeskItem &item : book.desk.items) {
            // Only paper items that have a sheet id count. A paper that carries sheetIds is
            // offered as one group of all of them; otherwise the group is its own sheet alone.
            if (item.kind != kindPaper || !item.sheetId) continue;
            groups << (item.sheetIds ? *item.sheetIds : QStringList{*item.sheetId});
        }
        return groups;
    }
    // A sheet missing from records counts as belonging to no stack. With the empty hash passed on
    // the first call, this holds for every sheet.
    const StackLookup stackOf = [&records](const QString &id) -> std::optional<QString> {
        return records.contains(id) ? records[id].stackId : std::nullopt;
    };
    for (const SheetGroup &group : groupStacks(book.order.unsorted, stackOf)) groups << group.sheetIds;
    return groups;
}

} // namespace

QCoro::Task<void> BookSession::pickSheets(QString source, QString chapterId) {
    if (!m_book || !m_store) co_return;
    const bool fromDesk = source == QStringLiteral("From the desk");
    const OpenBook book = *m_book;
    // The first grouping uses no records and only tells whether there is anything to offer before
    // any sheet is loaded.
    const QList<QStringList> plain = pickerGroups(book, fromDesk, {});
    if (plain.isEmpty()) {
        NativeDialogs(m_screen.window())
            .message(fromDesk ? QStringLiteral("No sheets on the desk.") : QStringLiteral("No sheets in Unsorted."));
        co_return;
    }
    // One after another, before the box opens; a sheet that cannot be read keeps "…".
    const QStringList wanted = fromDesk ? [&] {
        QStringList firsts;
        for (const QStringList &group : plain) firsts << group.first();
        return firsts;
    }() : book.order.unsorted;
    QHash<QString, SheetRecord> records;
    // The local shared pointer keeps the store alive across the awaits, even if m_store changes
    // meanwhile.
    std::shared_ptr<WorkspaceStore> store = m_store;
    for (const QString &id : wanted) {
        try {
            // Sheets load one at a time. A missing record or a thrown load leaves the id out of
            // records.
            std::optional<SheetRecord> record = co_await store->loadSheet(book.book.folderName, id);
            if (record) records.insert(id, *record);
        } catch (...) {
        }
    }
    // The book was closed or swapped while the sheets loaded, so the picker is not shown.
    if (!m_book || m_book->book.id != book.book.id) co_return;
    QList<PickerRow> rows;
    // Grouping is redone now that records supply stack ids, so the rows can differ from the plain
    // groups above.
    for (const QStringList &group : pickerGroups(book, fromDesk, records)) {
        const auto first = records.constFind(group.first());
        rows.append({group, first == records.cend() ? QStringLiteral("\u2026") : previewOf(*first)});
    }
    const QString line = fromDesk ? QStringLiteral("Pick sheets for the chapter. Objects stay on the desk.")
                                  : QStringLiteral("Pick sheets for the chapter.");
    auto *picker = new SheetPicker(source, line, rows, m_screen.window());
    picker->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(picker, &SheetPicker::picked, picker,
                     [this, chapterId](const QStringList &sheets) { assignSheets(sheets, chapterId); });
    picker->open();
}

void BookSession::focusStructure(const std::optional<QString> &partId, const std::optional<QString> &chapterId) {
    StructureFocus &focus = m_state.structureFocus;
    // Nothing is redrawn when the focus is unchanged.
    if (focus.partId == partId && focus.chapterId == chapterId) return;
    focus = {partId, chapterId};
    redraw();
}

void BookSession::toggleStructureRow(const QString &rowId, const std::optional<QString> &partId,
                                     const std::optional<QString> &chapterId) {
    // QSet::remove returns false when the id was absent, so this toggles the row: it collapses if
    // expanded, else expands.
    if (!m_state.expandedIds.remove(rowId)) m_state.expandedIds.insert(rowId);
    m_state.structureFocus = {partId, chapterId};
    redraw();
}

void BookSession::changeStructure(const Outline &structure) {
    if (!m_book) return;
    // The outline is normalized before it is stored, saved and drawn.
    m_book->structure = normalizeStructure(structure);
    markDirty();
    saveStructure();
    redraw();
}

void BookSession::retitleStructureItem(const QString &itemId, const QString &title) {
    if (!m_book) return;
    const StructureItem *item = itemOf(m_book->structure, itemId);
    // An unknown id or an unchanged title is a no-op. This path does not redraw.
    if (!item || item->title == title) return;
    for (StructureItem &each : m_book->structure)
        if (each.id == itemId) each.title = title;
    m_book->structure = normalizeStructure(m_book->structure);
    markDirty();
    saveStructure();
}

void BookSession::addPart() {
    if (!m_book) return;
    // The new part is built from the current outline and a fresh id, then appended and normalized.
    const StructureItem part = newPart(m_book->structure, m_hooks.newId());
    m_book->structure = normalizeStructure(m_book->structure << part);
    m_state.structureFocus = {part.id, std::nullopt};
    m_state.expandedIds.insert(part.id);
    markDirty();
    redraw(part.id);
}

void BookSession::addChapter(const std::optional<QString> &partId) {
    if (!m_book) return;
    const StructureItem chapter = newChapter(m_book->structure, partId, m_hooks.newId());
    m_book->structure = normalizeStructure(m_book->structure << chapter);
    // Focus moves to the new chapter. Its part, if any, is expanded as well, so the chapter is
    // visible.
    m_state.structureFocus = {partId, chapter.id};
    m_state.expandedIds.insert(chapter.id);
    if (partId) m_state.expandedIds.insert(*partId);
    markDirty();
    redraw(chapter.id);
}

void BookSession::addBlankSheet(const QString &chapterId) {
    if (!m_book || !m_store) return;
    // A fresh sheet record sized pageCols by sheetRows(), stamped with the hook's time and given a
    // new id.
    SheetRecord record = newSheetRecord(pageCols, sheetRows(), m_hooks.now(), m_hooks.newId);
    record.sceneId = chapterId;
    m_book->order = moveSheetToScene(m_book->order, record.id, chapterId, std::nullopt);
    // The sheet and the new order are written together by writeBlankSheet, not through saveOrder.
    writeBlankSheet(m_store, m_book->book.folderName, record, m_book->order, m_hooks.onFailure);
    focusChapter(chapterId);
    redraw();
}

QCoro::Task<void> BookSession::assignSheets(QStringList sheetIds, QString chapterId) {
    if (!m_book) co_return;
    const QString bookId = m_book->book.id;
    // Stacks are read fresh before assigning, so assignToScene groups by the current stack map.
    // The book is re-checked after the await.
    co_await readStacks();
    if (!m_book || m_book->book.id != bookId) co_return;
    m_book->order = assignToScene(m_book->order, sheetIds, chapterId, stackOf());
    saveOrder();
    focusChapter(chapterId);
    redraw();
}

void BookSession::moveSheets(const QStringList &sheetIds, const QString &chapterId,
                             const std::optional<QString> &beforeId) {
    if (!m_book || sheetIds.isEmpty()) return;
    QStringList moving = sheetIds;
    // A single sheet widens to its stack run, searched across Unsorted and every scene's list.
    // Several sheets move exactly as given.
    if (moving.size() == 1) {
        QList<QStringList> lists{m_book->order.unsorted};
        for (const SceneSheets &scene : m_book->order.byScene) lists.append(scene.sheetIds);
        moving = stackRunIn(lists, sheetIds.first(), stackOf());
    }
    m_book->order = moveSheetsToScene(m_book->order, moving, chapterId, beforeId);
    focusChapter(chapterId);
    saveOrder();
    redraw();
    restack();
}

void BookSession::focusChapter(const QString &chapterId) {
    // The chapter's parent is used only if that part still exists in the outline. An unknown
    // chapter id still becomes the focus, but with no part.
    const StructureItem *chapter = m_book ? itemOf(m_book->structure, chapterId) : nullptr;
    std::optional<QString> partId = chapter ? chapter->parentId : std::nullopt;
    if (partId && !itemOf(m_book->structure, *partId)) partId.reset();
    m_state.structureFocus = {partId, chapterId};
    m_state.expandedIds.insert(chapterId);
    if (partId) m_state.expandedIds.insert(*partId);
}

StackLookup BookSession::stackOf() const { return stackLookup(m_state.stackMap); }

void BookSession::saveStructure() {
    // Callers check m_book before calling this; the write runs only when a store is present.
    if (m_store)
        reported(m_store, m_store->saveStructure(m_book->book.folderName, m_book->structure), m_hooks.onFailure);
}

void BookSession::saveOrder() {
    if (m_store) reported(m_store, m_store->saveOrder(m_book->book.folderName, m_book->order), m_hooks.onFailure);
}

QCoro::Task<void> BookSession::writeBlankSheet(std::shared_ptr<WorkspaceStore> store, QString folder,
                                               SheetRecord record, Placement order, OnFailure onFailure) {
    try {
        // The order is written only after the sheet is saved, so a failed sheet save leaves the
        // stored order untouched.
        co_await store->saveSheet(folder, record);
        co_await store->saveOrder(folder, order);
    } catch (...) {
        if (onFailure) onFailure(std::current_exception());
    }
}

} // namespace qf
