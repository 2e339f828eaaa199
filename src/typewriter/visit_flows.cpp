/*
 * Runs the storage side of a typewriter visit: opening a sheet record into the machine, filing
 * ejected sheets, feeding the stack's next sheet or a blank one, timed writes of the live sheet,
 * and leaving. The store, book, journal and stack map come through hooks on each call, and after
 * each co_await the flows check again that the visit's book is open. m_filing keeps filing,
 * inserting, opening and writing from overlapping. m_liveWrite chains live writes and lets an
 * eject wait for them. m_liveSheetFiled stops journaling and writing until a new live id is taken.
 */
#include "typewriter/visit_flows.h"

#include "model/desk/desk_items.h"
#include "model/machine/machine_settings.h"
#include "storage/keystroke_journal.h"
#include "storage/workspace_store.h"
#include "typewriter/typing_loop.h"
#include "typewriter/visit_stack_map.h"

#include <QPromise>
#include <qcoro/qcorofuture.h>

namespace qf {

namespace {

// Sheet ids of the desk item whose id equals paperId; an empty list when paperId is empty, because
// an empty optional never equals a QString, or when no item matches.
QStringList paperSheets(const Desk &desk, const std::optional<QString> &paperId) {
    for (const DeskItem &item : desk.items)
        if (item.id == paperId) return paperSheetIds(item);
    return {};
}

// A one-event batch that makes the paper view rebuild from the machine; the eject flow routes it
// after putting a sheet it could not file back in.
MachineEvents paperInsertedEvent() {
    MachineEvent inserted;
    inserted.type = MachineEvent::Type::PaperInserted;
    return {inserted};
}

} // namespace

VisitFlows::VisitFlows(Machine &machine, TypingLoop &loop, const MachineSettings &settings, TypewriterHooks hooks)
    : m_machine(machine), m_loop(loop), m_settings(settings), m_hooks(std::move(hooks)) {}

// Non-null only when the open book is the book of the current session; null without a session or
// hook, or after the frame opened another book.
OpenBook *VisitFlows::bookOfVisit() const {
    OpenBook *book = m_hooks.openBook ? m_hooks.openBook() : nullptr;
    return book && m_session && book->book.id == m_session->bookId ? book : nullptr;
}

std::shared_ptr<WorkspaceStore> VisitFlows::store() const { return m_hooks.store ? m_hooks.store() : nullptr; }

void VisitFlows::report(std::exception_ptr failure) const {
    if (m_hooks.onError) m_hooks.onError(failure);
}

KeystrokeJournal *VisitFlows::journal() const { return m_hooks.journal ? m_hooks.journal() : nullptr; }

// Records the machine's position after the batch and every strike that landed on paper; nothing is
// recorded once the live sheet is filed, because the filed record then holds the final text.
void VisitFlows::journalBatch(const MachineEvents &events) {
    KeystrokeJournal *journal = this->journal();
    if (!journal || !m_session || m_liveSheetFiled) return;
    KeystrokeBatch batch{.row = m_machine.row(), .col = m_machine.col()};
    for (const MachineEvent &e : events)
        if (e.type == MachineEvent::Type::Struck && !e.noPaper) batch.strikes.append({e.row, e.col, 0, e.strike});
    // Each strike's place in its cell, counted back from the cell as the batch left it.
    for (qsizetype i = 0; i < batch.strikes.size(); ++i) {
        // Example: a cell already holding one glyph gets "a" then "b" in one batch and ends with
        // three; for "a" one later strike shares the cell, so its index is 3 - 1 - 1 = 1, and "b"
        // gets 2.
        JournalStrike &s = batch.strikes[i];
        qsizetype later = 0;
        for (qsizetype j = i + 1; j < batch.strikes.size(); ++j)
            later += batch.strikes[j].row == s.row && batch.strikes[j].col == s.col;
        s.index = m_machine.sheet().get(s.row, s.col).size() - 1 - later;
    }
    const std::pair<double, int> at{batch.row, batch.col};
    // A strikeless batch that leaves the position unchanged, such as a refused key, is not
    // recorded; a pure move is recorded once per new position.
    if (batch.strikes.isEmpty() && at == m_journaledAt) return;
    m_journaledAt = at;
    journal->record(m_session->bookId, m_session->liveSheetId, std::move(batch));
}

QCoro::Task<void> VisitFlows::cutJournal(QString sheetId, quint64 through) {
    KeystrokeJournal *journal = this->journal();
    // Callers pass the journal's last sequence read when they took the sheet they saved, so the
    // cut reaches only entries that the saved record already contains.
    if (journal && m_session) co_await journal->cutBack(m_session->bookId, sheetId, through);
}

// A sheet with a stack id is mapped to that stack and one without is removed from the map; without
// a shared map this does nothing.
void VisitFlows::enterInStackMap(const QString &sheetId, const std::optional<QString> &stackId) const {
    StackMap *map = m_hooks.stackMap ? m_hooks.stackMap() : nullptr;
    if (!map) return;
    if (stackId)
        map->insert(sheetId, *stackId);
    else
        map->remove(sheetId);
}

// The sheet goes in as stored; a sheet taller than the page keeps its lower lines aside.
void VisitFlows::restoreMachine(MachineSnapshot snapshot) {
    m_machine.restore(snapshot);
    m_machine.setPageRows(m_machine.pageRows());
}

QCoro::Task<bool> VisitFlows::openTypewriter(std::optional<QString> sceneId, QString mode,
                                             std::optional<QString> sheetId, VisitOrigin origin) {
    std::shared_ptr<WorkspaceStore> store = this->store();
    OpenBook *book = m_hooks.openBook ? m_hooks.openBook() : nullptr;
    // No visit opens while a sheet is being filed or without a store and an open book; the caller
    // gets false.
    if (!store || !book || m_filing) co_return false;
    const QString bookId = book->book.id;
    const QString folder = book->book.folderName;
    if (m_heldAfterLeaving) {
        // The sheet left unwritten goes to the folder before any sheet is read from it.
        try {
            co_await writeLiveSheet();
        } catch (...) {
            report(std::current_exception());
            co_return false;
        }
        // The pending write can take long enough for the frame to open another book; the visit
        // then gives up.
        if (!(book = m_hooks.openBook ? m_hooks.openBook() : nullptr) || book->book.id != bookId) co_return false;
    }
    // A session from another book is dropped, so its live sheet is not ended as this visit's
    // previous sheet below.
    if (m_session && m_session->bookId != bookId) m_session.reset();
    // The book is fetched again from the hook after each await and matched by the id captured
    // before the first one.
    const auto stillOpen = [this, bookId]() -> OpenBook * {
        OpenBook *open = m_hooks.openBook ? m_hooks.openBook() : nullptr;
        return open && open->book.id == bookId ? open : nullptr;
    };

    try {
        std::optional<SheetRecord> record;
        std::optional<QString> stackId;
        StackNeighbours neighbours;
        // A named sheet is loaded, given its stack neighbours when it belongs to a stack, taken
        // out of the order and made live again by clearing its completed and ejected times. Desk
        // paper orders the neighbours only when the visit came from the desk.
        if (sheetId) {
            record = co_await store->loadSheet(folder, *sheetId);
            if (!record || !(book = stillOpen())) co_return false;
            if (record->stackId) {
                const StackMap map = co_await loadStackMap(store, folder, book->order, book->desk);
                if (!(book = stillOpen())) co_return false;
                if (StackMap *shared = m_hooks.stackMap ? m_hooks.stackMap() : nullptr) *shared = map;
                const QStringList paper = origin.fromDesk ? paperSheets(book->desk, origin.deskItemId) : QStringList();
                neighbours = stackNeighbours(book->order, paper, *sheetId, stackLookup(map));
                stackId = record->stackId;
            }
            unplace(book->order, *sheetId); // it is in the machine now
            co_await store->saveOrder(folder, book->order);
            if (!(book = stillOpen())) co_return false;
            record->completedAt.reset();
            record->ejectedAt.reset();
            const VisitScene scene = visitSceneForSheet(sceneId, record->sceneId, origin.fromChapter);
            sceneId = scene.sceneId;
            mode = scene.mode;
        } else {
            book->book.lastPlace.sceneId = sceneId;
            book->book.lastPlace.mode = mode;
            const std::optional<QString> lastSheet = book->book.lastPlace.sheetId;
            if (lastSheet) record = co_await store->loadSheet(folder, *lastSheet);
            if (!(book = stillOpen())) co_return false;
            if (!record || (record->completedAt && mode == modeScene)) {
                SheetRecord fresh = newSheetRecord(pageCols, m_machine.pageRows());
                fresh.sceneId = sceneId;
                co_await store->saveSheet(folder, fresh);
                if (!(book = stillOpen())) co_return false;
                record = fresh;
            }
        }

        record->sceneId = sceneId;
        LastPlace &place = book->book.lastPlace;
        // The last place keeps whole rows; a record without machine state keeps the place's
        // previous row and column.
        place = {sceneId, record->id, record->machine ? int(record->machine->row) : place.row,
                 record->machine ? record->machine->col : place.col, mode};
        // The stored row may lie on a quarter line; the machine takes it as stored.
        const double row = record->machine ? record->machine->row : place.row;

        // The previous session's live sheet ends its visit before the new session takes its place.
        if (m_session) store->endSheetVisit(m_session->liveSheetId);
        m_session = TypewriterSession{
            .bookId = bookId,
            .mode = mode,
            .sceneId = sceneId,
            .liveSheetId = record->id,
            .deskItemId = origin.deskItemId,
            .fromDesk = origin.fromDesk,
            .fromChapter = origin.fromChapter,
            .sessionStackId = stackId,
            .sessionStackSheetIds = neighbours.before,
            .upcomingStackSheetIds = neighbours.after,
        };
        m_liveSheetFiled = false;
        store->beginSheetVisit(record->id);

        // A record without machine state starts from the machine's current snapshot, carrying this
        // record's sheet with paper in at the place's row and column.
        MachineSnapshot snapshot = record->machine ? *record->machine : m_machine.snapshot();
        snapshot.sheet = record->sheet;
        snapshot.hasPaper = true;
        snapshot.row = row;
        snapshot.col = place.col;
        restoreMachine(snapshot);
        // Applied after the restore, so current settings win over any the stored snapshot carries.
        applySettingsToMachine(m_machine, m_settings);
        emit began();

        // began is emitted before this write, so the screen shows while the book is still saving.
        book->book = co_await store->saveBook(book->book);
        store->markDirty();
    } catch (...) {
        report(std::current_exception());
        // A failure still counts as opened when a session for this book exists, for example when
        // only the book save after began failed.
        co_return m_session && m_session->bookId == bookId;
    }
    co_return true;
}

QCoro::Task<void> VisitFlows::ejectSheet() {
    std::shared_ptr<WorkspaceStore> store = this->store();
    // Without the book to file it in, the sheet stays in the machine.
    if (m_filing || !store || !bookOfVisit()) co_return;
    // Taken before the paper comes out, so a filing that fails before the sheet is saved can put
    // it back.
    const MachineSnapshot inMachine = m_machine.snapshot();
    std::optional<EjectedSheet> ejected = m_machine.ejectPaper();
    if (!ejected) co_return;
    m_filing = true;
    try {
        co_await m_liveWrite; // a timed write of this sheet goes first, so the filed record is the last word
        co_await fileEjected(store, ejected->sheet);
        const bool tookUpcoming = co_await takeUpcomingSheet(store, ejected->events);
        // A stack with a next sheet continues on it; otherwise a blank sheet of the visit's stack
        // goes in.
        if (!tookUpcoming) co_await startFreshSheet(store, ejected->events);
    } catch (...) {
        if (m_liveSheetFiled) {
            // The sheet is safe on disk; the machine stands empty until Insert brings a fresh one.
            m_loop.routeEvents(ejected->events);
            emit statusChanged(QStringLiteral("The sheet is filed. Insert puts a fresh sheet in."));
        } else {
            restoreMachine(inMachine);
            m_loop.routeEvents(paperInsertedEvent());
            emit statusChanged(QStringLiteral("The sheet could not be filed and stays in the machine. Eject again."));
        }
        report(std::current_exception());
    }
    m_filing = false;
}

// Saves the ejected sheet as completed and places it where the visit came from.
QCoro::Task<void> VisitFlows::fileEjected(std::shared_ptr<WorkspaceStore> store, Sheet sheet) {
    TypewriterSession &visit = *m_session;
    const QString folder = bookOfVisit()->book.folderName;
    const qint64 now = nowMs();
    const quint64 journaled = journal() ? journal()->lastSequence() : 0; // the paper is out: nothing follows

    // The second eject of a visit glues the first sheet and this one into a stack.
    if (visit.sessionStackSheetIds.size() == 1 && !visit.sessionStackId) {
        // Example: the first eject appends sheet A to sessionStackSheetIds; the second finds one
        // id and no stack, makes a stack id and stamps A and then this sheet with it; a third
        // finds two ids and keeps the stack.
        visit.sessionStackId = randomId();
        const QString first = visit.sessionStackSheetIds.first();
        if (std::optional<SheetRecord> earlier = co_await store->loadSheet(folder, first)) {
            earlier->stackId = visit.sessionStackId;
            co_await store->saveSheet(folder, *earlier);
            enterInStackMap(first, visit.sessionStackId);
        }
    }

    // Only visits from the desk or a chapter keep the scene on filed sheets; startFreshSheet gives
    // the next blank sheet the same scene.
    m_filedSceneId = visit.fromDesk || visit.fromChapter ? visit.sceneId : std::nullopt;
    const SheetRecord filed{
        .id = visit.liveSheetId,
        .createdAt = now,
        .completedAt = now,
        .sheet = sheet,
        .machine = std::nullopt,
        .sceneId = m_filedSceneId,
        .variantOf = std::nullopt,
        .ejectedAt = now,
        .stackId = visit.sessionStackId,
    };
    co_await store->saveSheet(folder, filed);
    // Set right after the save, so a failure in the later steps leaves the machine empty in
    // ejectSheet's catch instead of restoring a sheet that is already on disk.
    m_liveSheetFiled = true;
    store->endSheetVisit(filed.id);
    co_await cutJournal(filed.id, journaled);
    enterInStackMap(filed.id, filed.stackId);
    visit.sessionStackSheetIds.append(filed.id);

    OpenBook *book = bookOfVisit();
    if (!book) co_return;
    // The desk is saved only when filing changed it; the order is saved in either case.
    if (fileEjectedSheet(book->order, book->desk, visit, filed.id)) {
        co_await store->saveDesk(folder, book->desk);
        if (!(book = bookOfVisit())) co_return;
    }
    co_await store->saveOrder(folder, book->order);
}

// The stack's next sheet goes into the machine at the top of the page; false when there is none.
QCoro::Task<bool> VisitFlows::takeUpcomingSheet(std::shared_ptr<WorkspaceStore> store, MachineEvents ejectEvents) {
    TypewriterSession &visit = *m_session;
    if (visit.upcomingStackSheetIds.isEmpty()) co_return false;
    OpenBook *book = bookOfVisit();
    if (!book) co_return false;
    const QString folder = book->book.folderName;
    const QString nextId = visit.upcomingStackSheetIds.first();
    std::optional<SheetRecord> next = co_await store->loadSheet(folder, nextId);
    // A sheet that cannot be loaded stays first in the upcoming list and is tried again at the
    // next eject.
    if (!next || !(book = bookOfVisit())) co_return false; // a missing sheet gives way to a fresh one

    visit.upcomingStackSheetIds.removeFirst();
    unplace(book->order, nextId);
    co_await store->saveOrder(folder, book->order);
    next->completedAt.reset();
    next->ejectedAt.reset();
    co_await store->saveSheet(folder, *next);
    visit.liveSheetId = nextId;
    m_liveSheetFiled = false;
    store->beginSheetVisit(nextId);

    // The machine as it stands after the eject, with this sheet fed in: top line, left margin.
    const MachineEvents inserted = m_machine.insertPaper();
    MachineSnapshot snapshot = m_machine.snapshot();
    snapshot.sheet = next->sheet;
    restoreMachine(snapshot);
    // Eject and insert go as one batch, so the chrome, word count and sheet-changed listener run
    // once.
    m_loop.routeEvents(ejectEvents + inserted);

    if ((book = bookOfVisit())) {
        book->book.lastPlace.sheetId = nextId;
        book->book = co_await store->saveBook(book->book);
    }
    store->markDirty();
    co_return true;
}

// A blank sheet of the visit's chapter and stack goes in.
QCoro::Task<void> VisitFlows::startFreshSheet(std::shared_ptr<WorkspaceStore> store, MachineEvents ejectEvents) {
    OpenBook *book = bookOfVisit();
    if (!book) co_return;
    // m_filedSceneId comes from the last filing, so a sheet started from Insert after a failed
    // follow-up keeps that scene too.
    SheetRecord fresh = newSheetRecord(pageCols, m_machine.pageRows());
    fresh.sceneId = m_filedSceneId;
    fresh.stackId = m_session->sessionStackId;
    co_await store->saveSheet(book->book.folderName, fresh);
    m_session->liveSheetId = fresh.id;
    m_liveSheetFiled = false;
    store->beginSheetVisit(fresh.id);
    if ((book = bookOfVisit())) book->book.lastPlace.sheetId = fresh.id;
    enterInStackMap(fresh.id, fresh.stackId);
    // The eject's events go first so the paper view shows the empty machine before the new sheet;
    // insertSheet passes an empty batch because its eject events were already routed.
    m_loop.routeEvents(ejectEvents);
    m_loop.routeEvents(m_machine.insertPaper());
    store->markDirty();
}

QCoro::Task<void> VisitFlows::insertSheet() {
    if (m_filing) co_return;
    // With paper in during a visit, Insert files the sheet and the eject flow feeds the next one.
    if (m_machine.hasPaper() && m_session) {
        co_await ejectSheet();
        co_return;
    }
    std::shared_ptr<WorkspaceStore> store = this->store();
    // Unless the live sheet is filed and its book is open, Insert only feeds paper into the
    // machine and makes no record.
    if (!m_liveSheetFiled || !store || !bookOfVisit()) {
        m_loop.routeEvents(m_machine.insertPaper());
        co_return;
    }
    m_filing = true;
    try {
        const MachineEvents alreadyRouted;
        co_await startFreshSheet(store, alreadyRouted);
    } catch (...) {
        report(std::current_exception());
    }
    m_filing = false;
}

QCoro::Task<void> VisitFlows::writeLiveSheet() {
    std::shared_ptr<WorkspaceStore> store = this->store();
    if (!store || !bookOfVisit() || !holdsLiveSheet() || m_filing || m_liveSheetFiled) co_return;
    co_await m_liveWrite; // one write of the live sheet at a time
    // Checked again after waiting, because an eject or a book change may have come meanwhile.
    if (!bookOfVisit() || m_filing || m_liveSheetFiled) co_return;
    QPromise<void> writing; // finishes as it goes, however this flow ends
    writing.start();
    // Later writes and ejects await this future, so they queue behind this write.
    m_liveWrite = writing.future();
    co_await writeLiveSheetOnce(store);
}

QCoro::Task<void> VisitFlows::writeLiveSheetOnce(std::shared_ptr<WorkspaceStore> store) {
    OpenBook *book = bookOfVisit();
    const MachineSnapshot snapshot = m_machine.snapshot();
    // Read together with the snapshot, so the cut after the save reaches only strikes the snapshot
    // holds.
    const quint64 journaled = journal() ? journal()->lastSequence() : 0;
    // Changed in memory only; storeLiveSheet and the open and file flows write the book.
    book->book.lastPlace.row = int(snapshot.row);
    book->book.lastPlace.col = snapshot.col;
    const QString folder = book->book.folderName;
    const QString liveId = m_session->liveSheetId;
    const std::optional<QString> sceneId = m_session->sceneId;
    const std::optional<SheetRecord> stored = co_await store->loadSheet(folder, liveId);
    // An eject that began meanwhile writes this sheet itself.
    if (m_filing || m_liveSheetFiled || !m_session || m_session->liveSheetId != liveId) co_return;
    const qint64 now = nowMs();
    // Built apart from the co_await: GCC 12 destroys a temporary there twice.
    const SheetRecord live{
        .id = liveId,
        .createdAt = stored ? stored->createdAt : now,
        .completedAt = snapshot.hasPaper ? std::nullopt : std::optional(now),
        .sheet = snapshot.sheet,
        .machine = snapshot,
        .sceneId = sceneId,
        .variantOf = std::nullopt,
        .ejectedAt = std::nullopt,
        .stackId = stored ? stored->stackId : std::nullopt,
    };
    co_await store->saveSheet(folder, live);
    // A write that went through ends the hold left by a leave whose write failed.
    m_heldAfterLeaving = false;
    co_await cutJournal(liveId, journaled);
}

// The live sheet counts as held while the screen shows, and after a leave whose write failed.
bool VisitFlows::holdsLiveSheet() const { return m_loop.screenShown() || m_heldAfterLeaving; }

// Writes the sheet, then the book, whose last place the write just updated.
QCoro::Task<void> VisitFlows::storeLiveSheet() {
    std::shared_ptr<WorkspaceStore> store = this->store();
    if (!store || !bookOfVisit() || !holdsLiveSheet()) co_return;
    co_await writeLiveSheet();
    if (OpenBook *book = bookOfVisit()) book->book = co_await store->saveBook(book->book);
}

QCoro::Task<std::optional<VisitReturn>> VisitFlows::leaveTypewriter() {
    std::shared_ptr<WorkspaceStore> store = this->store();
    if (m_filing || !store || !bookOfVisit()) co_return std::nullopt;
    // Taken before any await, because the flows below may change the session.
    const VisitReturn back = visitReturn(*m_session);
    const QString liveId = m_session->liveSheetId;
    try {
        co_await storeLiveSheet();
        OpenBook *book = bookOfVisit();
        if (!book) co_return std::nullopt;
        const QString folder = book->book.folderName;
        if (back.space == VisitReturnSpace::Desk) {
            co_await store->saveDesk(folder, book->desk);
        } else if (back.space == VisitReturnSpace::Unsorted && !isPlaced(book->order, liveId)) {
            book->order.unsorted.append(liveId);
            co_await store->saveOrder(folder, book->order);
        }
        store->endSheetVisit(liveId);
        co_return back;
    } catch (...) {
        report(std::current_exception());
    }
    // The folder cannot take the sheet now (moved, read-only, full). The writer may leave all the same:
    // the sheet stays in the machine's memory with its place in the book, and the store stays marked,
    // so the next save that goes through writes them.
    OpenBook *book = bookOfVisit();
    if (!book) co_return std::nullopt;
    // Changed in memory only; m_heldAfterLeaving keeps holdsLiveSheet true while hidden, so the
    // next live write or openTypewriter writes this sheet first.
    if (back.space == VisitReturnSpace::Unsorted && !isPlaced(book->order, liveId)) book->order.unsorted.append(liveId);
    m_heldAfterLeaving = true;
    store->markDirty();
    co_return back;
}

} // namespace qf
