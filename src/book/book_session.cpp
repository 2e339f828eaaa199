/*
 * Holds the open book and the state of its screen, and turns each callback from the screen into an
 * edit of that book. Lambdas made by callbacks() route the screen's events to these methods, or
 * straight to the frame's hooks. Most edits change the in-memory book and mark the store dirty,
 * and when what is shown changes they call redraw, which hands the whole state to
 * BookScreen::draw. Journal writes run as coroutines that are not awaited, working on copies and
 * reporting failures to the frame's onFailure. With no book open, each edit does nothing.
 */
#include "book/book_session.h"

#include "book/book_screen.h"
#include "book/outline_memory.h"
#include "model/machine/typefaces.h"

namespace qf {

BookSession::BookSession(BookScreen &screen, FrameHooks hooks)
    : m_screen(screen), m_hooks(std::move(hooks)), m_exports(m_hooks.downloads, m_hooks.onFailure) {}

void BookSession::open(OpenBook book, QList<CutRecord> cutRecords, std::shared_ptr<WorkspaceStore> store,
                       const std::optional<QString> &space) {
    m_book = std::move(book);
    m_store = std::move(store);
    // The cut records, stack map and desk scroll belong to the book and are reset. The space, leaf
    // and expanded rows carry over from the last book shown.
    m_state.cutRecords = std::move(cutRecords);
    m_state.stackMap.clear();
    m_state.deskScroll = {};
    if (m_hooks.local) {
        m_rememberedOpenRows = rememberedOpenRows(*m_hooks.local, m_book->book.id);
        // A union, not a replacement: rows opened earlier in this run stay open alongside those
        // remembered for this book.
        m_state.expandedIds.unite(m_rememberedOpenRows);
    }
    if (space) {
        m_state.space = *space;
        // The manuscript always opens on its unsorted leaf.
        if (*space == spaceManuscript) m_state.leaf = leafUnsorted;
    }
    // The first drawing uses an empty stack map. restack then reads the real map and draws again
    // only if it differs and the space shows sheets.
    redraw();
    restack();
}

void BookSession::close() {
    m_book.reset();
    // The space, leaf and expanded rows are kept, so the next open shows the same space unless it
    // asks for another.
    m_state.cutRecords.clear();
    m_state.stackMap.clear();
    m_store.reset();
}

// Made afresh for each drawing. Each lambda captures this, so the session has to outlive every
// drawing that holds them.
BookCallbacks BookSession::callbacks() {
    BookCallbacks c;
    c.onBack = m_hooks.onBack;
    c.onType = m_hooks.onType;
    c.onDeskSettings = m_hooks.onDeskSettings;
    c.onSpace = [this](const QString &space) { showSpace(space); };
    c.onManuscriptLeaf = [this](const QString &leaf) { showManuscriptLeaf(leaf); };
    c.onTitleChange = [this](const QString &title) { setTitle(title); };
    c.onWorkingChange = [this](const QString &text, qint64 now) { setWorkingTitle(text, now); };
    c.onPubChange = [this](const QString &title, std::optional<qint64> date) { setPublication(title, date); };
    c.onPromiseChange = [this](const QString &promise) { setPromise(promise); };
    c.onJournalAdd = [this] { addJournalEntry(); };
    c.onJournalUpdate = [this](const QString &id, const QString &text) { updateJournalEntry(id, text); };
    c.onJournalDelete = [this](const QString &id) { deleteJournalEntry(id); };
    c.loadSheetTexts = [this](const QStringList &ids, auto deliver) { loadSheetTexts(ids, std::move(deliver)); };
    c.onGlueSheets = [this](const QStringList &dragged, const QStringList &targets) { glueSheets(dragged, targets); };
    c.onUnstackSheets = [this](const QString &stackId, const QStringList &ids) { unstackSheets(stackId, ids); };
    c.onCutSheets = [this](const QStringList &ids, const QString &origin) { cutSheets(ids, origin); };
    c.onCutDeskItem = [this](const QString &itemId) { cutDeskItem(itemId); };
    c.onRestoreCuts = [this](const QStringList &cutIds) { restoreCuts(cutIds); };
    c.onUnsortedOpenSheet = m_hooks.onOpenUnsortedSheet;
    c.onUnsortedAddSheet = [this] { addUnsortedSheet(); };
    c.onExport = [this] { exportText(); };
    c.onExportPdf = [this] { exportPdf(); };
    c.onExportManuscript = [this](ManuscriptFormat format) { exportManuscript(format); };
    c.onCancelExport = [this] { m_exports.cancel(); };
    c.onStructFocusChange = [this](const auto &partId, const auto &chapterId) { focusStructure(partId, chapterId); };
    c.onStructToggle = [this](const QString &rowId, const auto &partId, const auto &chapterId) {
        toggleStructureRow(rowId, partId, chapterId);
    };
    c.onStructureChange = [this](const Outline &structure) { changeStructure(structure); };
    c.onStructureTitleChange = [this](const QString &id, const QString &title) { retitleStructureItem(id, title); };
    c.onAddPart = [this] { addPart(); };
    c.onAddChapter = [this](const auto &partId) { addChapter(partId); };
    c.onAddBlankSheet = [this](const QString &chapterId) { addBlankSheet(chapterId); };
    c.onAssignUnsortedSheets = [this](const QStringList &ids, const QString &chapterId) { assignSheets(ids, chapterId); };
    c.onMoveSheetInStructure = [this](const QStringList &ids, const QString &chapterId, const auto &beforeId) {
        moveSheets(ids, chapterId, beforeId);
    };
    c.onPickSheets = [this](const QString &source, const QString &chapterId) { pickSheets(source, chapterId); };
    c.onImportTextFile = m_hooks.onImportTextFile;
    c.onOpenStructureSheet = m_hooks.onOpenStructureSheet;
    c.onDeskAddCard = [this](QPointF start) { addDeskCard(start); };
    c.onDeskAddSheet = [this](QPointF start) { addDeskSheet(start); };
    c.onDeskOpenPaper = [this](const QString &itemId) { openDeskPaper(itemId); };
    c.onDeskMoveItem = [this](const QString &itemId, QPointF at) { moveDeskItem(itemId, at); };
    c.onDeskStickerText = [this](const QString &itemId, const QString &text) { setDeskStickerText(itemId, text); };
    c.onDeskItemChange = [this](const DeskItem &item) { changeDeskItem(item); };
    c.onDeskLinkAdd = [this](const DeskLink &link) { addDeskLink(link); };
    c.onDeskLinkRemove = [this](const QString &linkId) { removeDeskLink(linkId); };
    // The corner is only stored, with no redraw, so scrolling does not rebuild the desk; the next
    // drawing starts from this corner.
    c.onDeskScroll = [this](QPoint origin) { m_state.deskScroll = origin; };
    return c;
}

void BookSession::redraw(const std::optional<QString> &titleToFocus) {
    if (!m_book) return;
    // Set on every call, so a title focused by one drawing is not focused again by the next.
    m_state.titleToFocus = titleToFocus;
    // The open rows are written before drawing, which catches any rows toggled since the last
    // drawing.
    rememberOpenRows();
    m_screen.draw(*m_book, m_state, callbacks(), sources());
}

void BookSession::rememberOpenRows() {
    if (!m_hooks.local) return;
    QSet<QString> open;
    for (const StructureItem &item : m_book->structure)
        if (m_state.expandedIds.contains(item.id)) open.insert(item.id);
    // An unchanged set is not written again.
    if (open == m_rememberedOpenRows) return;
    qf::rememberOpenRows(*m_hooks.local, m_book->book.id, open);
    m_rememberedOpenRows = open;
}

BookSources BookSession::sources() {
    // The bound book gets the store, the typewriter's current page and a pointer to the exports
    // this session owns.
    return {m_store, page(), &m_exports};
}

// With no page hook, the default geometry is used.
PageGeometry BookSession::page() const { return m_hooks.page ? m_hooks.page() : pageGeometry(); }

int BookSession::sheetRows() const {
    const PageGeometry now = page();
    // The rows follow the typewriter's character width and line height, so a new blank sheet
    // matches its page.
    return pageRowsFor(now.charWidth, now.lineHeight);
}

void BookSession::commitEdits() { m_screen.commitEdits(); }

void BookSession::showSpace(const QString &space) {
    m_state.space = space;
    m_state.deskScroll = {}; // the desk opens at its corner
    // As on open, the manuscript starts on its unsorted leaf.
    if (space == spaceManuscript) m_state.leaf = leafUnsorted;
    redraw();
}

void BookSession::showManuscriptLeaf(const QString &leaf) {
    m_state.leaf = leaf;
    // A leaf belongs only to the manuscript, so choosing one switches to that space as well.
    m_state.space = spaceManuscript;
    redraw();
}

void BookSession::setTitle(const QString &title) {
    if (!m_book) return;
    m_book->book.title = title;
    markDirty();
    // The title shows in the top bar, so it is redrawn. The setters below do not redraw, which
    // leaves the field being typed in untouched.
    redraw();
}

void BookSession::setWorkingTitle(const QString &text, qint64 now) {
    if (!m_book) return;
    m_book->book.workingTitle = text;
    m_book->book.workingNamedAt = now;
    // No redraw: the typed text stays in its field, and the book is only marked for saving.
    markDirty();
}

void BookSession::setPublication(const QString &pubTitle, std::optional<qint64> pubDate) {
    if (!m_book) return;
    m_book->book.pubTitle = pubTitle;
    // The outer optional is always engaged here, so a cleared date is held as an empty inner value
    // rather than as no value at all.
    m_book->book.pubDate = std::optional<std::optional<qint64>>(pubDate);
    markDirty();
}

void BookSession::setPromise(const QString &promise) {
    if (!m_book) return;
    m_book->book.promise = promise;
    markDirty();
}

void BookSession::addJournalEntry() {
    if (!m_book) return;
    // Prepended, so the newest entry comes first; it starts with a new id, the current time and
    // empty text.
    m_book->journal.prepend({m_hooks.newId(), m_hooks.now(), QString()});
    saveJournal();
    redraw();
}

void BookSession::updateJournalEntry(const QString &entryId, const QString &text) {
    if (!m_book) return;
    // Every entry with that id takes the text.
    for (JournalEntry &entry : m_book->journal)
        if (entry.id == entryId) entry.text = text;
    saveJournal();
    // No redraw, since the text comes from the field being typed in; the whole journal is written
    // again on each change.
    markDirty();
}

void BookSession::deleteJournalEntry(const QString &entryId) {
    if (!m_book) return;
    const auto removed = m_book->journal.removeIf([&](const JournalEntry &entry) { return entry.id == entryId; });
    // When nothing matched, nothing is written or drawn.
    if (removed == 0) return;
    saveJournal();
    redraw();
}

void BookSession::exportText() {
    // Without both a book and a store, the request is dropped silently.
    if (m_book && m_store) m_exports.exportText(m_store, *m_book);
}

void BookSession::exportPdf() {
    if (!m_book || !m_store) return;
    // The typeface and cell width fall back to defaults when the frame gives no typewriter hooks.
    const QString typeface = m_hooks.typeface ? m_hooks.typeface() : defaultTypeface;
    const double cellWidth = m_hooks.page ? m_hooks.page().charWidth : cellWidthPx;
    m_exports.exportPdf(m_store, *m_book, typeface, cellWidth);
}

void BookSession::exportManuscript(ManuscriptFormat format) {
    if (!m_book || !m_store) return;
    const QString typeface = m_hooks.typeface ? m_hooks.typeface() : defaultTypeface;
    m_exports.exportManuscript(m_store, *m_book, format, typeface, m_hooks.author);
}

void BookSession::markDirty() {
    // Without a store there is nothing to mark.
    if (m_store) m_store->markDirty();
}

void BookSession::saveJournal() {
    if (!m_store) return;
    // The task is not awaited. Its by-value parameters keep copies of the store pointer, folder
    // and journal in the coroutine frame, so edits made while it runs do not change what it
    // writes.
    writeJournal(m_store, m_book->book.folderName, m_book->journal, m_hooks.onFailure);
}

QCoro::Task<void> BookSession::writeJournal(std::shared_ptr<WorkspaceStore> store, QString folder,
                                            QList<JournalEntry> journal,
                                            std::function<void(std::exception_ptr)> onFailure) {
    try {
        co_await store->saveJournal(folder, journal);
    } catch (...) {
        // A failure reaches the frame's onFailure when one is set, and is dropped otherwise.
        if (onFailure) onFailure(std::current_exception());
    }
}

} // namespace qf
