/*
 * Carries out changes to sheets, stacks, the cut pile and desk papers as coroutines that write
 * each change to the store as they go. Each begins with a Flow that holds the store, book id and
 * folder of the book open at the start. After every suspension, bookOf checks that this same book
 * is still open and stops the work if not, while writes go to the flow's folder. A typical run
 * writes sheet records first, then the book's order, then the desk. It ends in finishSheetChange,
 * which reloads the cut pile if it changed, reads the stack map again and redraws. Any exception
 * goes to the frame's onFailure.
 */
#include "book/book_session.h"

#include "book/book_spaces.h"
#include "model/desk/desk_geometry.h"
#include "model/desk/desk_items.h"
#include "model/desk/stacks.h"
#include "typewriter/visit_stack_map.h"

#include <QSet>

namespace qf {

namespace {

// The first paper of the desk holding any of the sheets, other than `except`.
std::optional<QString> paperHolding(const Desk &desk, const QStringList &sheetIds, const QString &except = {}) {
    for (const DeskItem &item : desk.items) {
        // Only papers count, and `except` lets a second search skip the paper already found.
        if (item.kind != kindPaper || item.id == except) continue;
        for (const QString &id : paperSheetIds(item))
            if (sheetIds.contains(id)) return item.id;
    }
    return std::nullopt;
}

const CutRecord *loadedCut(const QList<CutRecord> &records, const QString &id) {
    // The pointer points into the list and stays valid only while the list is unchanged.
    for (const CutRecord &record : records)
        if (record.id == id) return &record;
    return nullptr;
}

bool onDesk(const Desk &desk, const QString &itemId) {
    return std::any_of(desk.items.begin(), desk.items.end(), [&](const DeskItem &item) { return item.id == itemId; });
}

// Threads whose two objects are still on the desk.
void dropLooseThreads(Desk &desk) {
    // A link is removed when either of its ends is missing from the desk.
    desk.links.removeIf([&](const DeskLink &link) { return !onDesk(desk, link.fromId) || !onDesk(desk, link.toId); });
}

} // namespace

struct BookSession::Flow {
    std::shared_ptr<WorkspaceStore> store;
    QString bookId;
    QString folder;
};

std::optional<BookSession::Flow> BookSession::beginFlow() const {
    // With no book or no store there is no flow, and the operation does nothing.
    if (!m_book || !m_store) return std::nullopt;
    return Flow{m_store, m_book->book.id, m_book->book.folderName};
}

// The open book while it is still the one the flow began on: the writer may leave it meanwhile.
OpenBook *BookSession::bookOf(const Flow &flow) {
    // Compared by book id, so after a close, or after another book opens, this yields null.
    return m_book && m_book->book.id == flow.bookId ? &*m_book : nullptr;
}

QCoro::Task<void> BookSession::glueSheets(QStringList draggedIds, QStringList targetIds) {
    const std::optional<Flow> flow = beginFlow();
    // Any sheet that is both dragged and a target stops the glue; for example, dragging [a] onto
    // [a, b] returns here.
    if (!flow || draggedIds.isEmpty() || targetIds.isEmpty()) co_return;
    for (const QString &id : draggedIds)
        if (targetIds.contains(id)) co_return;
    try {
        // The stack id is picked from the current map, before any record changes.
        const QString stackId = pickStackId(targetIds, draggedIds, stackLookup(m_state.stackMap), m_hooks.newId);
        const QStringList glued = targetIds + draggedIds;
        for (const QString &id : glued) {
            std::optional<SheetRecord> record = co_await flow->store->loadSheet(flow->folder, id);
            // A sheet whose record is missing is skipped here but is still joined in the order
            // below.
            if (!record) continue;
            record->stackId = stackId;
            co_await flow->store->saveSheet(flow->folder, *record);
            // The map follows each written record, so it matches what has been written so far if a
            // later write throws.
            m_state.stackMap.insert(id, stackId);
        }
        OpenBook *book = bookOf(*flow);
        if (!book) co_return;
        book->order = joinSheets(book->order, targetIds, draggedIds);
        // The order is copied into the coroutine frame, so the write does not depend on the open
        // book lasting through the suspension.
        const Placement order = book->order;
        co_await flow->store->saveOrder(flow->folder, order);
        // Checked again, because the book may have closed during the write.
        if (!(book = bookOf(*flow))) co_return;
        const std::optional<QString> kept = paperHolding(book->desk, targetIds);
        // When one paper holds a target and a different paper holds a dragged sheet, the second
        // merges into the first. With only one such paper, or none, the desk is left alone.
        const std::optional<QString> absorbed = kept ? paperHolding(book->desk, draggedIds, *kept) : std::nullopt;
        if (absorbed) {
            book->desk.items = mergePapers(book->desk.items, *kept, *absorbed);
            const Desk desk = book->desk;
            co_await flow->store->saveDesk(flow->folder, desk);
        }
        // False: the cut pile did not change.
        co_await finishSheetChange(*flow, false);
    } catch (...) {
        if (m_hooks.onFailure) m_hooks.onFailure(std::current_exception());
    }
}

QCoro::Task<void> BookSession::unstackSheets(QString stackId, QStringList sheetIds) {
    const std::optional<Flow> flow = beginFlow();
    if (!flow) co_return;
    try {
        for (const QString &id : sheetIds) {
            std::optional<SheetRecord> record = co_await flow->store->loadSheet(flow->folder, id);
            // Only sheets still in that stack are freed.
            if (!record || record->stackId != stackId) continue;
            record->stackId.reset();
            co_await flow->store->saveSheet(flow->folder, *record);
            m_state.stackMap.remove(id);
        }
        OpenBook *book = bookOf(*flow);
        if (!book) co_return;
        QList<DeskItem> &items = book->desk.items;
        const auto paper = std::find_if(items.begin(), items.end(), [&](const DeskItem &item) {
            // A paper is split only when it holds exactly these sheets, in this order.
            return item.kind == kindPaper && paperSheetIds(item) == sheetIds;
        });
        if (paper != items.end()) {
            const DeskItem removed = *paper;
            items.erase(paper);
            std::optional<DeskItem> previous;
            for (const QString &id : sheetIds) {
                const QPointF at =
                    previous ? placeNextTo(items, *previous, kindPaper) : QPointF(removed.x, removed.y);
                previous = newPaper(at, id, m_hooks.now(), m_hooks.newId);
                items.append(*previous);
            }
            const Desk desk = book->desk;
            co_await flow->store->saveDesk(flow->folder, desk);
        }
        co_await finishSheetChange(*flow, false);
    } catch (...) {
        if (m_hooks.onFailure) m_hooks.onFailure(std::current_exception());
    }
}

QCoro::Task<void> BookSession::cutSheets(QStringList sheetIds, QString origin) {
    const std::optional<Flow> flow = beginFlow();
    if (!flow || sheetIds.isEmpty()) co_return;
    try {
        const qint64 cutAt = m_hooks.now();
        // Records of one cut share their time; their ids, ascending in cut order, keep the sheets' order.
        QStringList cutIds;
        for (qsizetype i = 0; i < sheetIds.size(); ++i) cutIds.append(m_hooks.newId());
        // For example, new ids k, c and f sort to c, f, k, so the first sheet cut gets c.
        std::sort(cutIds.begin(), cutIds.end());
        QStringList cut;
        for (const QString &id : sheetIds) {
            std::optional<SheetRecord> record = co_await flow->store->loadSheet(flow->folder, id);
            if (!record) continue; // left where it is
            record->stackId.reset();
            // An unfinished sheet is marked finished at the moment it was cut.
            if (!record->completedAt) record->completedAt = cutAt;
            // An id is taken only for a sheet actually cut, so the ids handed out stay ascending
            // in cut order.
            const CutRecord cutRecord{cutIds.takeFirst(), origin, cutAt, *record};
            // The cut record is written before the sheet leaves the order, so a failure here
            // leaves the sheet where it was.
            co_await flow->store->saveCut(flow->folder, cutRecord);
            cut.append(id);
            OpenBook *book = bookOf(*flow);
            if (!book) co_return;
            unplace(book->order, id);
            m_state.stackMap.remove(id);
        }
        OpenBook *book = bookOf(*flow);
        if (!book || cut.isEmpty()) co_return;
        // Repeats until no paper holds any cut sheet, removing one paper each round.
        while (const std::optional<QString> paper = paperHolding(book->desk, cut))
            book->desk.items.removeIf([&](const DeskItem &item) { return item.id == *paper; });
        // Links to the removed papers go with them.
        dropLooseThreads(book->desk);
        const Placement order = book->order;
        const Desk desk = book->desk;
        // The order is written first, then the desk, both from the copies taken above.
        co_await flow->store->saveOrder(flow->folder, order);
        co_await flow->store->saveDesk(flow->folder, desk);
        // True: the pile gained records, so it is reloaded.
        co_await finishSheetChange(*flow, true);
    } catch (...) {
        if (m_hooks.onFailure) m_hooks.onFailure(std::current_exception());
    }
}

QCoro::Task<void> BookSession::cutDeskItem(QString itemId) {
    const std::optional<Flow> flow = beginFlow();
    // The item has to be on the desk now; otherwise nothing is cut.
    if (!flow || !onDesk(m_book->desk, itemId)) co_return;
    try {
        DeskItem item;
        for (const DeskItem &candidate : m_book->desk.items)
            if (candidate.id == itemId) item = candidate;
        const CutRecord cutRecord{m_hooks.newId(), originDesk, m_hooks.now(), item};
        co_await flow->store->saveCut(flow->folder, cutRecord);
        OpenBook *book = bookOf(*flow);
        if (!book) co_return;
        // The item leaves the desk only after its cut record is saved.
        book->desk.items.removeIf([&](const DeskItem &each) { return each.id == itemId; });
        dropLooseThreads(book->desk);
        const Desk desk = book->desk;
        co_await flow->store->saveDesk(flow->folder, desk);
        co_await finishSheetChange(*flow, true);
    } catch (...) {
        if (m_hooks.onFailure) m_hooks.onFailure(std::current_exception());
    }
}

QCoro::Task<void> BookSession::restoreCuts(QStringList cutIds) {
    const std::optional<Flow> flow = beginFlow();
    if (!flow) co_return;
    try {
        // Each record leaves the pile only once what it holds is back in the book.
        QStringList handled;
        QList<SheetRecord> sheets;
        bool deskChanged = false;
        for (const QString &id : cutIds) {
            // Only records in the loaded pile can be restored; unknown ids are skipped.
            const CutRecord *record = loadedCut(m_state.cutRecords, id);
            if (!record) continue;
            if (const auto *item = std::get_if<DeskItem>(&record->payload)) {
                // A desk item already on the desk is not added twice, yet its record still leaves
                // the pile.
                if (!onDesk(m_book->desk, item->id)) {
                    m_book->desk.items.append(*item);
                    deskChanged = true;
                }
                handled.append(id);
            } else if (const auto *sheet = std::get_if<SheetRecord>(&record->payload)) {
                sheets.append(*sheet);
                handled.append(id);
            }
        }
        if (deskChanged) {
            const Desk desk = m_book->desk;
            co_await flow->store->saveDesk(flow->folder, desk);
            if (!bookOf(*flow)) co_return;
        }
        const std::optional<QString> stackId =
            sheets.size() >= 2 ? std::optional(m_hooks.newId()) : std::nullopt;
        bool orderChanged = false;
        for (SheetRecord &sheet : sheets) {
            sheet.stackId = stackId;
            co_await flow->store->saveSheet(flow->folder, sheet);
            OpenBook *book = bookOf(*flow);
            if (!book) co_return;
            if (stackId) m_state.stackMap.insert(sheet.id, *stackId);
            else m_state.stackMap.remove(sheet.id);
            // A sheet not placed anywhere in the order goes to the end of the unsorted list.
            if (!isPlaced(book->order, sheet.id)) {
                book->order.unsorted.append(sheet.id);
                orderChanged = true;
            }
        }
        if (orderChanged) {
            // The loop above checked the book after its last write, with no suspension since, so
            // the book is still open here.
            const Placement order = bookOf(*flow)->order;
            co_await flow->store->saveOrder(flow->folder, order);
        }
        // Records are removed last, after everything they hold is written; a failure before this
        // point keeps them in the pile.
        for (const QString &id : handled) co_await flow->store->removeCut(flow->folder, id);
        co_await finishSheetChange(*flow, true);
    } catch (...) {
        if (m_hooks.onFailure) m_hooks.onFailure(std::current_exception());
    }
}

QCoro::Task<void> BookSession::addUnsortedSheet() {
    const std::optional<Flow> flow = beginFlow();
    if (!flow) co_return;
    try {
        // The blank sheet is pageCols wide and has the typewriter's page rows.
        const SheetRecord blank = newSheetRecord(pageCols, sheetRows(), m_hooks.now(), m_hooks.newId);
        co_await flow->store->saveSheet(flow->folder, blank);
        OpenBook *book = bookOf(*flow);
        if (!book) co_return;
        // This check keeps the same id from being listed twice.
        if (!book->order.unsorted.contains(blank.id)) book->order.unsorted.append(blank.id);
        const Placement order = book->order;
        co_await flow->store->saveOrder(flow->folder, order);
        if (!bookOf(*flow)) co_return;
        // The writer is taken to the unsorted leaf, where the new sheet is listed.
        m_state.space = spaceManuscript;
        m_state.leaf = leafUnsorted;
        markDirty();
        // No finishSheetChange: the pile and stacks are untouched, so a plain drawing is enough.
        redraw();
    } catch (...) {
        if (m_hooks.onFailure) m_hooks.onFailure(std::current_exception());
    }
}

QCoro::Task<void> BookSession::addDeskSheet(QPointF start) {
    const std::optional<Flow> flow = beginFlow();
    if (!flow) co_return;
    try {
        // A sheet of the desk alone: no list of the book's order holds it.
        const SheetRecord blank = newSheetRecord(pageCols, nominalRows, m_hooks.now(), m_hooks.newId);
        co_await flow->store->saveSheet(flow->folder, blank);
        OpenBook *book = bookOf(*flow);
        if (!book) co_return;
        QList<DeskItem> &items = book->desk.items;
        // The paper is placed at a free spot near start, and only once the blank record is
        // written.
        items.append(newPaper(findFreeSpot(items, start, kindPaper), blank.id, m_hooks.now(), m_hooks.newId));
        markDirty();
        redrawShowing(items.last().id);
    } catch (...) {
        if (m_hooks.onFailure) m_hooks.onFailure(std::current_exception());
    }
}

QCoro::Task<void> BookSession::finishSheetChange(Flow flow, bool cutsChanged) {
    if (cutsChanged) {
        QList<CutRecord> cuts = co_await flow.store->loadCut(flow.folder);
        if (!bookOf(flow)) co_return;
        // The pile is replaced only if the book is still open.
        m_state.cutRecords = std::move(cuts);
    }
    markDirty();
    co_await readStacks();
    // Drawn even when the stack map did not change, since the book itself did.
    redraw();
}

QCoro::Task<void> BookSession::restack() {
    const bool changed = co_await readStacks();
    // A space without sheets (the bound book loading its pages, a card being typed) is not drawn anew.
    const bool showsSheets = m_state.space == spaceManuscript || m_state.space == spaceStructure ||
                             m_state.space == spaceDesk || m_state.space == spaceCut;
    // Nothing is drawn when the map is unchanged.
    if (changed && showsSheets) redraw();
}

QCoro::Task<bool> BookSession::readStacks() {
    const std::optional<Flow> flow = beginFlow();
    if (!flow) co_return false;
    try {
        // Copies are held across the suspension, because the book may change or close while the
        // map loads.
        const Placement order = m_book->order;
        const Desk desk = m_book->desk;
        StackMap map = co_await loadStackMap(flow->store, flow->folder, order, desk);
        // Also false when the book was left meanwhile, so the caller draws nothing.
        if (!bookOf(*flow) || map == m_state.stackMap) co_return false;
        m_state.stackMap = std::move(map);
        co_return true;
    } catch (...) {
        if (m_hooks.onFailure) m_hooks.onFailure(std::current_exception());
    }
    // Reached only after a failure.
    co_return false;
}

void BookSession::loadSheetTexts(const QStringList &sheetIds, std::function<void(QHash<QString, QString>)> deliver) {
    const std::optional<Flow> flow = beginFlow();
    if (!flow) return;
    // A lambda with no captures: its arguments are copied into the coroutine frame, so the flow,
    // ids and deliver outlive this call, which does not await the task. Captures would instead
    // live in the temporary closure, which ends with this statement.
    [](Flow flow, QStringList ids, std::function<void(QHash<QString, QString>)> deliver) -> QCoro::Task<void> {
        QHash<QString, QString> texts;
        try {
            const QList<SheetSummary> sheets = co_await flow.store->loadSheetSummariesOf(flow.folder, ids);
            for (const SheetSummary &sheet : sheets) texts.insert(sheet.head.id, sheet.text);
        } catch (...) {
            // Previews of sheets that cannot be read keep their placeholder; the store told of the damage.
        }
        // deliver is called even after a failure, and then it gets an empty map.
        deliver(std::move(texts));
    }(*flow, sheetIds, std::move(deliver));
}

} // namespace qf
