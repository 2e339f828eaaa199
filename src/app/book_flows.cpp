#include "app/book_flows.h"

#include "app/app_frame.h"
#include "storage/keystroke_recovery.h"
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

// Every record of the book, without the mirror; answers the book as saved. The order is left to an
// import under way, which writes it as it places its sheets.
QCoro::Task<Book> saveRecords(std::shared_ptr<WorkspaceStore> store, OpenBook book, bool withOrder) {
    const QString folder = book.book.folderName;
    const Book saved = co_await store->saveBook(book.book, false);
    co_await store->saveStructure(folder, book.structure, false);
    if (withOrder) co_await store->saveOrder(folder, book.order, false);
    co_await store->saveDesk(folder, book.desk, false);
    co_await store->saveJournal(folder, book.journal, false);
    co_return saved;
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
    TypewriterView *typewriter = m_frame.typewriterView();
    if (!typewriter) co_return;
    const bool entered = co_await typewriter->openSheet(std::move(sheetId), origin);
    if (entered) m_frame.showScreen(AppFrame::Screen::Typewriter);
}

QCoro::Task<void> BookFlows::typeOnChapterSheet(QString sheetId, QString chapterId) {
    TypewriterView *typewriter = m_frame.typewriterView();
    if (!typewriter) co_return;
    const bool entered = co_await typewriter->openChapterSheet(sheetId, chapterId);
    if (entered) m_frame.showScreen(AppFrame::Screen::Typewriter);
}

QCoro::Task<void> BookFlows::enterTypewriter(LastPlace place) {
    TypewriterView *typewriter = m_frame.typewriterView();
    bool entered = false;
    if (typewriter) entered = co_await typewriter->openTypewriter(place.sceneId, place.mode);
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
    // The records as they stand now; the writer may go on changing them meanwhile.
    const OpenBook book = *open;
    const Book saved = co_await saveRecords(store, book, !m_importing.contains(book.book.id));
    // The figures too, so that the library counts what was just typed.
    const Book refreshed = co_await store->refreshBookStats(saved, book.order);
    co_await store->writeMirrors(book.book.folderName);
    takeSavedFigures(m_frame.bookView().openBook(), refreshed);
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
