#include "app/book_flows.h"

#include "app/app_frame.h"
#include "storage/keystroke_recovery.h"
#include "storage/sheet_summary.h"
#include "book/book_spaces.h"

namespace qf {

namespace {

// A save answers the book with its new figures; edits made meanwhile in memory stay.
void takeSavedFigures(OpenBook *open, const Book &saved) {
    if (!open || open->book.id != saved.id) return;
    open->book.updatedAt = saved.updatedAt;
    open->book.preview = saved.preview;
    open->book.sheetCount = saved.sheetCount;
    open->book.manuscriptChars = saved.manuscriptChars;
    open->book.status = saved.status;
}

// The records a save writes after the book's own.
enum class BookRecord { Structure, Order, Desk, Journal };

// Issues the write of one record at once, from the book as it stands now, without the mirror.
QCoro::Task<void> writeRecord(WorkspaceStore &store, const OpenBook &book, BookRecord record) {
    const QString &folder = book.book.folderName;
    switch (record) {
    case BookRecord::Structure: return store.saveStructure(folder, book.structure, false);
    case BookRecord::Order: return store.saveOrder(folder, book.order, false);
    case BookRecord::Desk: return store.saveDesk(folder, book.desk, false);
    case BookRecord::Journal: return store.saveJournal(folder, book.journal, false);
    }
    Q_UNREACHABLE();
}

} // namespace

QCoro::Task<bool> BookFlows::openBook(QString bookId, BookTarget target) {
    const std::shared_ptr<WorkspaceStore> store = co_await m_frame.store();
    // The book open before is saved first; should that fail, it stays open.
    co_await saveOpenBook(store);
    std::optional<OpenBook> loaded = co_await store->loadBook(bookId);
    if (!loaded) co_return false;
    const int recovered = co_await recoverTyping(store, loaded->book);
    loaded->book = co_await store->refreshBookStats(loaded->book, loaded->order);
    QList<CutRecord> cuts = co_await store->loadCut(loaded->book.folderName);
    const LastPlace place = loaded->book.lastPlace;
    m_frame.bookView().open(std::move(*loaded), std::move(cuts), store, target.space);
    if (target.typewriter)
        co_await enterTypewriter(place);
    else
        m_frame.showScreen(AppFrame::Screen::Book);
    // Told once the screen is up: the typewriter writes its own line as it is entered.
    if (recovered > 0) m_frame.status().postNotice(recoveredText(recovered));
    co_return true;
}

// Typing journaled by a run that stopped before saving it goes onto its sheets first. Should that
// fail, the book opens all the same and the journal waits for the next opening.
QCoro::Task<int> BookFlows::recoverTyping(std::shared_ptr<WorkspaceStore> store, Book book) {
    try {
        const int recovered = co_await recoverJournaledTyping(store, m_frame.keystrokes(), book.id, book.folderName);
        co_return recovered;
    } catch (...) {
        m_frame.showFailure(std::current_exception());
    }
    co_return 0;
}

QCoro::Task<void> BookFlows::leaveBook() {
    try {
        const std::shared_ptr<WorkspaceStore> store = co_await m_frame.store();
        if (m_frame.bookView().openBook()) {
            co_await saveOpenBook(store);
            m_frame.noteSaved();
            m_frame.bookView().close();
        }
    } catch (...) {
        if (const auto &store = m_frame.storeKeeper().current()) store->markDirty();
        m_frame.showFailure(std::current_exception());
        co_return;
    }
    co_await m_frame.showLibrary();
}

QCoro::Task<void> BookFlows::typeAtLastPlace() {
    if (const OpenBook *open = m_frame.bookView().openBook()) co_await enterTypewriter(open->book.lastPlace);
}

QCoro::Task<void> BookFlows::typeOnSheet(QString sheetId, VisitOrigin origin) {
    const bool entered = co_await m_frame.typewriter().openSheet(std::move(sheetId), origin);
    if (entered) m_frame.showScreen(AppFrame::Screen::Typewriter);
}

QCoro::Task<void> BookFlows::typeOnChapterSheet(QString sheetId, QString chapterId) {
    const bool entered = co_await m_frame.typewriter().openChapterSheet(sheetId, chapterId);
    if (entered) m_frame.showScreen(AppFrame::Screen::Typewriter);
}

QCoro::Task<void> BookFlows::enterTypewriter(LastPlace place) {
    const bool entered = co_await m_frame.typewriter().openTypewriter(place.sceneId, place.mode);
    m_frame.showScreen(entered ? AppFrame::Screen::Typewriter : AppFrame::Screen::Book);
}

QCoro::Task<void> BookFlows::saveOpenBook(std::shared_ptr<WorkspaceStore> store) {
    if (!m_frame.bookView().openBook()) co_return;
    m_frame.bookView().commitEdits();
    if (TypewriterView *typewriter = typewriterOfOpenBook()) co_await typewriter->storeLiveSheet();
    co_await saveWhole(store);
}

QCoro::Task<void> BookFlows::persist() {
    const std::shared_ptr<WorkspaceStore> store = m_frame.storeKeeper().current();
    if (!store || !m_frame.bookView().openBook()) co_return;
    if (TypewriterView *typewriter = typewriterOfOpenBook()) co_await typewriter->writeLiveSheet();
    co_await saveWhole(store);
    m_frame.noteSaved();
}

QCoro::Task<void> BookFlows::saveWhole(std::shared_ptr<WorkspaceStore> store) {
    const OpenBook *open = m_frame.bookView().openBook();
    if (!open) co_return;
    const QString bookId = open->book.id;
    const QString folder = open->book.folderName;
    // The figures first, so that the library counts what was just typed.
    const Placement counted = open->order;
    const QList<SheetSummary> sheets = co_await store->loadSheetSummaries(folder, counted);
    // Each record goes out as it stands when its own write is issued, never as it stood when the save
    // began: a flow that changes a record and writes it meanwhile must not be followed by an older copy.
    const OpenBook *now = openBookOf(bookId);
    if (!now) co_return; // left meanwhile, and saved as it was left
    Book book = now->book;
    refreshPreview(book, textsOf(sheets), book.spark.text);
    const Book saved = co_await store->saveBook(book, false);
    takeSavedFigures(openBookOf(bookId), saved);
    for (const BookRecord record : {BookRecord::Structure, BookRecord::Order, BookRecord::Desk, BookRecord::Journal}) {
        now = openBookOf(bookId);
        if (!now) co_return;
        // The order is the import's while it places its sheets.
        if (record == BookRecord::Order && m_importing.contains(bookId)) continue;
        co_await writeRecord(*store, *now, record);
    }
    co_await store->writeMirrors(folder);
}

OpenBook *BookFlows::openBookOf(const QString &bookId) const {
    OpenBook *open = m_frame.bookView().openBook();
    return open && open->book.id == bookId ? open : nullptr;
}

QCoro::Task<void> BookFlows::importIntoOpenBook(QString bookId, ChosenText file, std::optional<QString> chapterId,
                                                QString space) {
    const OpenBook *open = m_frame.bookView().openBook();
    if (!open || open->book.id != bookId) co_return;
    const QString folder = open->book.folderName;
    const std::shared_ptr<WorkspaceStore> store = co_await m_frame.store();
    StatusLine &status = m_frame.status();
    const ImportProgress progress = [&status](int written, int total) {
        status.post(QStringLiteral("Importing sheet %1 of %2…").arg(written).arg(total));
    };
    setImporting(bookId, true);
    QStringList added;
    try {
        added = co_await store->importPlainText(folder, file.name, file.contents, chapterId, progress);
    } catch (...) {
        setImporting(bookId, false);
        throw;
    }
    setImporting(bookId, false);
    // The writer may have left the book meanwhile; then it shows the sheets when next opened.
    if (const OpenBook *still = m_frame.bookView().openBook(); still && still->book.id == bookId) {
        std::optional<OpenBook> reloaded = co_await store->loadBook(bookId);
        if (!reloaded) co_return;
        QList<CutRecord> cuts = co_await store->loadCut(folder);
        m_frame.bookView().open(std::move(*reloaded), std::move(cuts), store, space);
    }
    status.post(QStringLiteral("Imported sheets: ") + QString::number(added.size()) + QStringLiteral(". Saved."));
}

QCoro::Task<void> BookFlows::importIntoChapter(std::optional<QString> chapterId) {
    try {
        const std::optional<ChosenText> file = co_await chooseTextFile(m_frame.chooser(), m_frame.worker());
        const OpenBook *open = m_frame.bookView().openBook();
        if (!file || !open) co_return;
        co_await importIntoOpenBook(open->book.id, *file, chapterId, spaceStructure);
    } catch (...) {
        m_frame.showFailure(std::current_exception());
    }
}

void BookFlows::setImporting(const QString &bookId, bool importing) {
    if (importing)
        m_importing.insert(bookId);
    else
        m_importing.remove(bookId);
}

TypewriterView *BookFlows::typewriterOfOpenBook() const {
    TypewriterView *typewriter = m_frame.typewriterView();
    const OpenBook *open = m_frame.bookView().openBook();
    return typewriter && open && typewriter->visitBookId() == open->book.id ? typewriter : nullptr;
}

} // namespace qf
