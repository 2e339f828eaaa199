/*
 * Turns the library screen's requests into coroutines that work the WorkspaceStore through
 * AppFrame. show gathers the home and shelf lists into cards, draws them and brings up the library
 * screen. Every action except show catches any exception and passes it to showFailure. Shelving
 * and renaming run show again so the grids reflect the change. Each show also rebuilds m_damaged,
 * which openFolder checks so a damaged book leads to an offer to restore it instead of a load.
 */
#include "app/library/library_flows.h"

#include "app/app_frame.h"
#include "app/book_flows.h"
#include "app/dialogs/import_dialog.h"
#include "app/dialogs/title_dialog.h"
#include "app/library/library_screen.h"
#include "app/overlay_layer.h"
#include "app/restore_flows.h"
#include "storage/workspace_choosers.h"
#include "theme/paper_menu.h"

#include <QHash>

namespace qf {

namespace {

const QString spaceDesk = QStringLiteral("material");
const QString spaceBound = QStringLiteral("bound");
const QString spaceManuscript = QStringLiteral("manuscript");

// The book's outline, or none when the book cannot be loaded.
QCoro::Task<std::optional<Outline>> outlineOf(std::shared_ptr<WorkspaceStore> store, QString bookId) {
    // Any exception from loading is turned into none, so one unreadable book leaves its card
    // without scene count or place instead of failing the whole library.
    std::optional<OpenBook> book;
    try {
        book = co_await store->loadBook(bookId);
    } catch (...) {
        co_return std::nullopt;
    }
    if (!book) co_return std::nullopt;
    co_return book->structure;
}

// The same choice as libraryTitle, except that a book with neither title nor spark falls back to
// its folder name instead of "Untitled".
QString importChoiceName(const Book &book) {
    if (!book.title.isEmpty()) return book.title;
    if (!book.spark.text.isEmpty()) return book.spark.text.left(40);
    return book.folderName;
}

} // namespace

// Each connection uses the screen as context, so it ends when the screen is destroyed; the lambdas
// capture this, so LibraryFlows must outlive them. The returned tasks are not kept.
LibraryFlows::LibraryFlows(AppFrame &frame) : m_frame(frame) {
    LibraryScreen &screen = frame.libraryScreen();
    QObject::connect(&screen, &LibraryScreen::openBook, &screen, [this](const QString &id) { openFolder(id); });
    QObject::connect(&screen, &LibraryScreen::bookMenu, &screen, [this](const QString &id, bool shelved, QPoint at) {
        showFolderMenu(id, shelved, at);
    });
    QObject::connect(&screen, &LibraryScreen::newBook, &screen, [this] { openNewBookDialog(); });
    QObject::connect(&screen, &LibraryScreen::toTypewriter, &screen, [this](const QString &id) { toTypewriter(id); });
    QObject::connect(&screen, &LibraryScreen::importText, &screen, [this] { openImportDialog(); });
    QObject::connect(&screen, &LibraryScreen::search, &screen, [&frame] { frame.openSearch(); });
    QObject::connect(&screen, &LibraryScreen::settings, &screen, [&frame] { frame.openDeskSettings(); });
    QObject::connect(&screen, &LibraryScreen::about, &screen, [&frame] { frame.openAboutBox(); });
}

// There is no catch here, so a store failure reaches the caller. m_damaged is cleared only after
// gather succeeds, so a failed gather leaves the previous map in place.
QCoro::Task<void> LibraryFlows::show() {
    const std::shared_ptr<WorkspaceStore> store = co_await m_frame.store();
    const LibraryContents contents = co_await gather(store);
    m_damaged.clear();
    for (const QList<FolderCard> *cards : {&contents.home, &contents.shelf})
        for (const FolderCard &card : *cards)
            if (card.damage) m_damaged.insert(card.id, card);
    m_frame.libraryScreen().draw(contents);
    m_frame.showScreen(AppFrame::Screen::Library);
}

QCoro::Task<void> LibraryFlows::refresh() {
    try {
        co_await show();
    } catch (...) {
        m_frame.showFailure(std::current_exception());
    }
}

// Home and shelf are listed one after the other, and each readable book is loaded in turn, awaited
// inside the loop. Damaged entries get a card without any load.
QCoro::Task<LibraryContents> LibraryFlows::gather(std::shared_ptr<WorkspaceStore> store) {
    const QList<ListedBook> home = co_await store->listForHome();
    const QList<ListedBook> shelf = co_await store->listShelved();
    LibraryContents contents;
    // Outlines are kept by id so the continue card can reuse the one already loaded for the last
    // book.
    QHash<QString, std::optional<Outline>> outlines;
    for (const auto &[list, cards] : {std::pair{&home, &contents.home}, std::pair{&shelf, &contents.shelf}}) {
        for (const ListedBook &listed : *list) {
            if (listed.damage) {
                cards->append(damagedCard(listed.entry, *listed.damage, listed.restorable));
                continue;
            }
            const std::optional<Outline> outline = co_await outlineOf(store, listed.book.id);
            outlines.insert(listed.book.id, outline);
            cards->append(folderCard(listed.entry, listed.book, outline));
        }
    }
    // The book saved last is offered again, unless it is shelved (then it is in no home card).
    if (const std::optional<QString> &last = store->index().lastBookId) {
        // contents.home[i] matches home[i] because each listed book appends exactly one card, in
        // order. A damaged last book gets no continue card.
        for (int i = 0; i < home.size(); ++i) {
            if (home[i].book.id != *last || home[i].damage) continue;
            // value() returns none for an id that was never loaded, and continueCard then leaves
            // the place out of its line.
            contents.continueCard = continueCard(home[i].entry, home[i].book, outlines.value(*last));
            contents.home[i].isContinue = true;
        }
    }
    co_return contents;
}

QCoro::Task<void> LibraryFlows::openFolder(QString bookId) {
    // A book whose record cannot be read is never loaded; the restore flow is offered the damage
    // text and whether a copy exists.
    if (const auto damaged = m_damaged.constFind(bookId); damaged != m_damaged.constEnd()) {
        m_frame.restore().offerBookRecord(bookId, *damaged->damage, damaged->restorable);
        co_return;
    }
    try {
        const std::shared_ptr<WorkspaceStore> store = co_await m_frame.store();
        const std::optional<Book> book = co_await store->loadBookMeta(bookId);
        // Opening a shelved book first moves it back to the desk. A missing record skips that step
        // but still tries to open the book.
        if (book && book->status == statusShelved) co_await store->setShelved(bookId, false);
        co_await m_frame.books().openBook(bookId, BookTarget::inSpace(spaceDesk));
    } catch (...) {
        m_frame.showFailure(std::current_exception());
    }
}

QCoro::Task<void> LibraryFlows::openBookIn(QString bookId, QString space) {
    try {
        co_await m_frame.books().openBook(bookId, BookTarget::inSpace(space));
    } catch (...) {
        m_frame.showFailure(std::current_exception());
    }
}

QCoro::Task<void> LibraryFlows::toTypewriter(QString bookId) {
    try {
        co_await m_frame.books().openBook(bookId, BookTarget::atTypewriter());
    } catch (...) {
        m_frame.showFailure(std::current_exception());
    }
}

// The library is redrawn after the change; a failure in either step goes to the error panel.
QCoro::Task<void> LibraryFlows::setShelved(QString bookId, bool shelve) {
    try {
        const std::shared_ptr<WorkspaceStore> store = co_await m_frame.store();
        co_await store->setShelved(bookId, shelve);
        co_await show();
    } catch (...) {
        m_frame.showFailure(std::current_exception());
    }
}

void LibraryFlows::showFolderMenu(const QString &bookId, bool shelved, const QPoint &globalPosition) {
    // Only one folder menu is open at a time. WA_DeleteOnClose deletes the old one, and the
    // QPointer then reads null.
    if (m_menu) m_menu->close();
    auto *menu = new theme::PaperMenu(&m_frame.libraryScreen());
    menu->setObjectName(QStringLiteral("folder-ctx"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Actions are connected with the menu as context, so they go away with it.
    const auto item = [menu](const QString &label, auto action) {
        QObject::connect(menu->addItem(label), &QAction::triggered, menu, action);
    };
    // A shelved book offers only its return to the desk; a desk book offers rename, shelving and
    // opening in two spaces.
    if (shelved) {
        item(QStringLiteral("Return to desk"), [this, bookId] { setShelved(bookId, false); });
    } else {
        item(QStringLiteral("Rename"), [this, bookId] { openRenameDialog(bookId); });
        item(QStringLiteral("Move to shelf"), [this, bookId] { setShelved(bookId, true); });
        item(QStringLiteral("Desk"), [this, bookId] { openBookIn(bookId, spaceDesk); });
        item(QStringLiteral("Manuscript"), [this, bookId] { openBookIn(bookId, spaceBound); });
    }
    m_menu = menu;
    menu->popupPaperAt(globalPosition);
}

void LibraryFlows::openNewBookDialog() {
    auto *dialog = TitleDialog::newBook();
    // Confirm goes to create, which dismisses the overlay only for a non-blank title, so the
    // dialog stays open for another try.
    QObject::connect(dialog, &TitleDialog::confirmed, dialog, [this](const QString &title) { create(title); });
    QObject::connect(dialog, &TitleDialog::cancelled, dialog, [this] { m_frame.overlay().dismiss(); });
    m_frame.overlay().present(dialog, OverlayLayer::Look::Top);
}

QCoro::Task<void> LibraryFlows::create(QString title) {
    // A title of only spaces trims to empty and gets a status message instead of a book.
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty()) {
        m_frame.status().post(QStringLiteral("Enter a book title."));
        co_return;
    }
    m_frame.overlay().dismiss();
    try {
        const std::shared_ptr<WorkspaceStore> store = co_await m_frame.store();
        const Book book = co_await store->createBook(trimmed);
        co_await m_frame.books().openBook(book.id, BookTarget::inSpace(spaceDesk));
    } catch (...) {
        m_frame.showFailure(std::current_exception());
    }
}

QCoro::Task<void> LibraryFlows::openRenameDialog(QString bookId) {
    try {
        const std::shared_ptr<WorkspaceStore> store = co_await m_frame.store();
        const std::optional<Book> book = co_await store->loadBookMeta(bookId);
        if (!book) co_return;
        // The dialog starts with the title, or the folder name when the title is empty.
        auto *dialog = TitleDialog::rename(book->title.isEmpty() ? book->folderName : book->title);
        QObject::connect(dialog, &TitleDialog::confirmed, dialog,
                         [this, book = *book](const QString &title) { rename(book, title); });
        QObject::connect(dialog, &TitleDialog::cancelled, dialog, [this] { m_frame.overlay().dismiss(); });
        m_frame.overlay().present(dialog, OverlayLayer::Look::Top);
    } catch (...) {
        m_frame.showFailure(std::current_exception());
    }
}

QCoro::Task<void> LibraryFlows::rename(Book book, QString title) {
    try {
        const std::shared_ptr<WorkspaceStore> store = co_await m_frame.store();
        // The overlay is dismissed only after the store rename succeeds, so a failure leaves the
        // dialog open.
        const Book renamed = co_await store->renameBookFolder(book, title.trimmed());
        m_frame.overlay().dismiss();
        // The open book's in-memory title and folder names are updated so its view shows the new
        // name without a reload.
        if (OpenBook *open = m_frame.bookView().openBook(); open && open->book.id == renamed.id) {
            open->book.title = renamed.title;
            open->book.folderName = renamed.folderName;
            open->entry.folderName = renamed.folderName;
        }
        co_await show();
    } catch (...) {
        m_frame.showFailure(std::current_exception());
    }
}

QCoro::Task<void> LibraryFlows::openImportDialog() {
    try {
        const std::shared_ptr<WorkspaceStore> store = co_await m_frame.store();
        // Choices come from the home list only, so shelved books cannot be targets.
        const QList<ListedBook> home = co_await store->listForHome();
        QList<ImportDialog::Choice> choices;
        for (const ListedBook &listed : home)
            choices.append({listed.book.id, importChoiceName(listed.book)});
        auto *dialog = new ImportDialog(choices);
        QObject::connect(dialog, &ImportDialog::chooseFile, dialog, [this, dialog] {
            // The selection is read before the overlay is dismissed.
            const std::optional<QString> target = dialog->selectedBook();
            m_frame.overlay().dismiss();
            importText(target);
        });
        QObject::connect(dialog, &ImportDialog::cancelled, dialog, [this] { m_frame.overlay().dismiss(); });
        m_frame.overlay().present(dialog, OverlayLayer::Look::Top);
    } catch (...) {
        m_frame.showFailure(std::current_exception());
    }
}

QCoro::Task<void> LibraryFlows::importText(std::optional<QString> bookId) {
    try {
        // A cancelled file choice ends the import with nothing changed.
        const std::optional<ChosenText> file = co_await chooseTextFile(m_frame.chooser(), m_frame.worker());
        if (!file) co_return;
        const std::shared_ptr<WorkspaceStore> store = co_await m_frame.store();
        QString id = bookId ? *bookId : QString();
        // With no target, a new book is made and titled from the file name, e.g. "Notes.TXT" gives
        // "Notes".
        if (!bookId) {
            const Book created = co_await store->createBook(importTitle(file->name));
            id = created.id;
        }
        co_await m_frame.books().openBook(id, BookTarget::inSpace(spaceManuscript));
        co_await m_frame.books().importIntoOpenBook(id, *file, std::nullopt, spaceManuscript);
    } catch (...) {
        m_frame.showFailure(std::current_exception());
    }
}

} // namespace qf
