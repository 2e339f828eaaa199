/*
 * Drives the library screen of a started frame. Each test begins on the Library screen of the
 * remembered workspace. Helpers find folder cards by shelf state or title, redraw by showing the
 * library again and waiting for a new widget, make books through the store, and pick folder-menu
 * items by sending a right-click to the folder button. Tests cover the empty workspace, making a
 * book with Ctrl+N, counts and the continue card, its one-line preview, renaming, shelving and
 * importing text; a subclass writes a long file for the import and records every status message
 * posted.
 */
#include "app/frame_harness.h"
#include "app/keep_look.h"

#include "app/book_flows.h"
#include "app/dialogs/import_dialog.h"
#include "app/dialogs/title_dialog.h"
#include "app/library/continue_card_view.h"
#include "app/library/folder_button.h"
#include "app/library/folder_card_view.h"
#include "app/library/library_flows.h"
#include "app/library/library_screen.h"
#include "app/overlay_layer.h"
#include "theme/elided_label.h"
#include "theme/palette.h"
#include "theme/paper_menu.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace qf::test {
namespace {

using Screen = AppFrame::Screen;

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.startOnRememberedWorkspace();
        ASSERT_EQ(app.frame->screen(), Screen::Library);
    }

    LibraryScreen &library() { return app.frame->libraryScreen(); }

    // The cards of the drawing now shown (an earlier one may still wait to be deleted).
    QList<FolderCardView *> cards(bool shelved) {
        QList<FolderCardView *> found;
        for (FolderCardView *card : library().widget()->findChildren<FolderCardView *>())
            if (card->isShelved() == shelved) found << card;
        return found;
    }

    // Matches on the folder button's accessible name and returns the first such card, or null when
    // no card has that title.
    FolderCardView *card(const QString &title) {
        for (FolderCardView *card : library().widget()->findChildren<FolderCardView *>())
            if (card->folder()->accessibleName() == title) return card;
        return nullptr;
    }

    bool showsContinueCard() { return !library().widget()->findChildren<ContinueCardView *>().isEmpty(); }

    // Draws the library again and waits for the new drawing.
    void redraw() {
        QWidget *before = library().widget();
        app.frame->library().show();
        ASSERT_TRUE(waitUntil([&] { return library().widget() != before; }));
    }

    // Books made through the store reach the screen only after this redraw.
    void makeBooks(const QStringList &titles) {
        for (const QString &title : titles) awaitTask(app.store()->createBook(title));
        redraw();
    }

    // A right-click on the folder, and a choice in its menu.
    void chooseInMenu(const QString &title, const QString &item) {
        FolderCardView *folder = card(title);
        ASSERT_NE(folder, nullptr) << title.toStdString();
        FolderButton *button = folder->folder();
        const QPoint at = button->folderRect().center().toPoint();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, button->mapToGlobal(at));
        QCoreApplication::sendEvent(button, &event);
        theme::PaperMenu *menu = app.frame->library().folderMenu();
        ASSERT_NE(menu, nullptr);
        for (QAction *action : menu->actions())
            if (action->text() == item) action->trigger();
        menu->close();
    }

    FrameHarness app;
};

// With no books, both counts read zero, the new-book card is the only card and no Shelf heading is
// drawn.
TEST_F(LibraryTest, AnEmptyWorkspaceShowsOnlyTheNewBookCard) {
    EXPECT_TRUE(hasLabel(library().widget(), QStringLiteral("0 manuscripts in the library · 0 sheets")));
    EXPECT_EQ(library().widget()->findChildren<NewBookCardView *>().size(), 1);
    EXPECT_TRUE(cards(false).isEmpty());
    EXPECT_FALSE(showsContinueCard());
    EXPECT_FALSE(hasLabel(library().widget(), QStringLiteral("Shelf")));
    EXPECT_EQ(clippedTexts(library().widget()), QStringList()); // the road through a book is read to its end
}

TEST_F(LibraryTest, CtrlNMakesTheBookAndOpensItOnTheDesk) {
    app.key(Qt::Key_N, Qt::ControlModifier);
    auto *dialog = qobject_cast<TitleDialog *>(app.frame->overlay().content());
    ASSERT_NE(dialog, nullptr);

    // A title of spaces only is refused: the same dialog stays up, the status asks for a title and
    // the index holds no book.
    dialog->field()->setText(QStringLiteral("   "));
    app.button(dialog, QStringLiteral("Create"))->click();
    EXPECT_TRUE(app.frame->overlay().isVisible());
    EXPECT_EQ(app.frame->overlay().content(), dialog);
    EXPECT_EQ(app.frame->status().text(), QStringLiteral("Enter a book title."));
    EXPECT_TRUE(app.store()->index().books.isEmpty());

    // Spaces round the title are dropped, so the book and its folder are both named Dusk.
    dialog->field()->setText(QStringLiteral("  Dusk "));
    app.button(dialog, QStringLiteral("Create"))->click();
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Book; }));
    EXPECT_FALSE(app.frame->overlay().isVisible());
    const OpenBook *open = app.frame->bookView().openBook();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->book.title, QStringLiteral("Dusk"));
    EXPECT_TRUE(QFileInfo(app.root() + QStringLiteral("/Dusk")).isDir());
}

TEST_F(LibraryTest, FoldersShowTitlesCountsAndTheBookToContinue) {
    // The second title carries markup, which must show as its plain characters.
    makeBooks({QStringLiteral("First"), QStringLiteral("<i>Second</i>")});
    ASSERT_EQ(cards(false).size(), 2);
    EXPECT_TRUE(hasLabel(library().widget(), QStringLiteral("2 manuscripts in the library · 0 sheets")));
    // The book saved last is offered again; its title shows as typed.
    EXPECT_TRUE(showsContinueCard());
    EXPECT_TRUE(hasLabel(library().widget(), QStringLiteral("<i>Second</i>")));
    EXPECT_NE(card(QStringLiteral("<i>Second</i>")), nullptr);
}

// The preview of a typed sheet holds its blank rows and margins: the card shows it as one line, cut at
// its width, and stays as tall as any other; the line reads clearly on the paper.
TEST_F(LibraryTest, TheContinueCardKeepsOneLineAndOneHeightWhateverThePreviewHolds) {
    // Each call makes another book, gives it the preview, saves it and redraws, then returns the
    // continue card of the new drawing.
    const auto cardFor = [&](const QString &preview) {
        Book book = awaitTask(app.store()->createBook(QStringLiteral("Harbour")));
        book.preview = preview;
        awaitTask(app.store()->saveBook(book));
        redraw();
        return library().widget()->findChild<ContinueCardView *>();
    };
    ContinueCardView *plain = cardFor(QStringLiteral("Dusk."));
    ASSERT_NE(plain, nullptr);
    const int plainHeight = plain->height();

    const QString margin(10, u' ');
    // Six blank rows and a ten-space margin come before the first line, then a blank row and the
    // margin before a single x.
    ContinueCardView *typed = cardFor(QStringLiteral("\n\n\n\n\n\n") + margin + QStringLiteral("The keeper came down the stairs in October.\n\n") +
                                      margin + QStringLiteral("x"));
    ASSERT_NE(typed, nullptr);
    // Saves a picture of the window only when the looks folder variable is set.
    keepLook(app.window, QStringLiteral("continue-card-typed-preview"));
    EXPECT_EQ(typed->height(), plainHeight);
    // The shown text must be one line. The full text must start at the first typed words, with the
    // blank rows and margin gone. The line must fit the label's width, and its colour against
    // paper must reach the 4.5:1 contrast WCAG asks of body text.
    auto *meta = typed->findChild<theme::ElidedLabel *>(QStringLiteral("continue-meta"));
    ASSERT_NE(meta, nullptr);
    EXPECT_FALSE(meta->text().contains(u'\n'));
    EXPECT_TRUE(meta->fullText().startsWith(QStringLiteral("The keeper came down the stairs"))) << meta->fullText().toStdString();
    EXPECT_LE(meta->fontMetrics().horizontalAdvance(meta->text()), meta->contentsRect().width());
    EXPECT_GE(theme::contrastRatio(meta->palette().color(QPalette::WindowText), theme::color(theme::Token::Paper)), 4.5);
}

// The dialog opens filled with the current title; saving a new one moves the book's folder from
// Dusk to Dawn on disk.
TEST_F(LibraryTest, RenamingMovesTheFolder) {
    makeBooks({QStringLiteral("Dusk")});
    chooseInMenu(QStringLiteral("Dusk"), QStringLiteral("Rename"));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<TitleDialog *>(app.frame->overlay().content()); }));
    auto *dialog = qobject_cast<TitleDialog *>(app.frame->overlay().content());
    EXPECT_EQ(dialog->field()->text(), QStringLiteral("Dusk"));
    dialog->field()->setText(QStringLiteral("Dawn"));
    app.button(dialog, QStringLiteral("Save"))->click();
    ASSERT_TRUE(waitUntil([&] { return card(QStringLiteral("Dawn")) != nullptr; }));
    EXPECT_FALSE(app.frame->overlay().isVisible());
    EXPECT_TRUE(QFileInfo(app.root() + QStringLiteral("/Dawn")).isDir());
    EXPECT_FALSE(QFileInfo::exists(app.root() + QStringLiteral("/Dusk")));
}

// A shelved book leaves the desk count, so the library reads zero manuscripts while its card
// stands under Shelf.
TEST_F(LibraryTest, ShelvingHidesTheContinueCardAndReturningBringsItBack) {
    makeBooks({QStringLiteral("Dusk")});
    ASSERT_TRUE(showsContinueCard());

    chooseInMenu(QStringLiteral("Dusk"), QStringLiteral("Move to shelf"));
    ASSERT_TRUE(waitUntil([&] { return cards(true).size() == 1; }));
    EXPECT_TRUE(cards(false).isEmpty());
    EXPECT_FALSE(showsContinueCard());
    EXPECT_TRUE(hasLabel(library().widget(), QStringLiteral("Shelf")));
    EXPECT_TRUE(hasLabel(library().widget(), QStringLiteral("0 manuscripts in the library · 0 sheets")));

    chooseInMenu(QStringLiteral("Dusk"), QStringLiteral("Return to desk"));
    ASSERT_TRUE(waitUntil([&] { return cards(false).size() == 1; }));
    EXPECT_TRUE(cards(true).isEmpty());
    EXPECT_TRUE(showsContinueCard());
}

// The book is shelved through the store, and a click on its shelved folder must both open it and
// change its stored status.
TEST_F(LibraryTest, ClickingAShelvedFolderTakesItOffTheShelfAndOpensIt) {
    makeBooks({QStringLiteral("Dusk")});
    const QString id = app.store()->index().books[0].id;
    awaitTask(app.store()->setShelved(id, true));
    redraw();
    ASSERT_EQ(cards(true).size(), 1);
    cards(true)[0]->folder()->click();
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Book; }));
    EXPECT_EQ(app.frame->bookView().openBook()->book.id, id);
    EXPECT_NE(awaitTask(app.store()->loadBookMeta(id))->status, QString(statusShelved));
}

// The chooser is given the path in advance. The upper-case extension still gives the title Notes,
// and the two short paragraphs fill one sheet in Unsorted.
TEST_F(LibraryTest, ImportingNotesMdMakesANewManuscriptNamedNotes) {
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("Notes.MD"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("A first line of notes.\n\nA second paragraph.\n");
    file.close();
    app.chooser.answers = {{path}};

    awaitTask(app.frame->library().openImportDialog());
    auto *dialog = qobject_cast<ImportDialog *>(app.frame->overlay().content());
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->list()->count(), 1);
    // With no books yet, the dialog offers only a new manuscript.
    EXPECT_EQ(dialog->list()->currentText(), QStringLiteral("New manuscript"));
    app.button(dialog, QStringLiteral("Choose file…"))->click();

    ASSERT_TRUE(waitUntil([&] { return app.frame->status().text().startsWith(QStringLiteral("Imported sheets: ")); }));
    EXPECT_EQ(app.frame->status().text(), QStringLiteral("Imported sheets: 1. Saved."));
    EXPECT_EQ(app.chooser.requests.last().title, QStringLiteral("Open a text file"));
    EXPECT_EQ(app.frame->screen(), Screen::Book);
    const OpenBook *open = app.frame->bookView().openBook();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->book.title, QStringLiteral("Notes"));
    EXPECT_EQ(open->order.unsorted.size(), 1);
}

// Adds a folder for text files and a record, in order, of every status message posted.
class LibraryImportTest : public LibraryTest {
protected:
    QTemporaryDir files;
    QStringList posted;

    // A text of that many full sheets, offered by the chooser, imported as a new manuscript.
    void importSheets(int sheets, const std::function<void(const QString &)> &onPost = {}) {
        QStringList lines;
        for (int i = 1; i <= sheets * 64; ++i) lines << QStringLiteral("Line %1").arg(i);
        const QString path = files.filePath(QStringLiteral("Long.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.join(u'\n').toUtf8());
        file.close();
        app.chooser.answers = {{path}};
        QObject::connect(&app.frame->status(), &StatusLine::posted, app.frame, [this, onPost](const QString &text) {
            posted << text;
            if (onPost) onPost(text);
        });
        app.frame->library().importText(std::nullopt);
        ASSERT_TRUE(waitUntil([&] { return posted.join(u'|').contains(QStringLiteral("Imported sheets: ")); }, 60000));
    }

    // Reads the order from the store rather than the open book, so it shows what was saved; an
    // unknown title gives an empty list.
    QStringList storedUnsorted(const QString &title) {
        for (const ListedBook &listed : awaitTask(app.store()->listForHome()))
            if (listed.book.title == title) return awaitTask(app.store()->loadBook(listed.book.id))->order.unsorted;
        return {};
    }
};

TEST_F(LibraryImportTest, ALongImportTellsItsProgressAndItsEnd) {
    importSheets(25);
    QStringList progress = posted.filter(QStringLiteral("Importing sheet"));
    // One progress message per sheet, counted from 1 of 25 to 25 of 25.
    ASSERT_EQ(progress.size(), 25);
    EXPECT_EQ(progress.first(), QStringLiteral("Importing sheet 1 of 25…"));
    EXPECT_EQ(progress.last(), QStringLiteral("Importing sheet 25 of 25…"));
    // The open book's Unsorted list may fill after the last progress message, so the test waits
    // for it.
    ASSERT_TRUE(waitUntil([&] { return app.frame->bookView().openBook()->order.unsorted.size() == 25; }));
    EXPECT_EQ(app.frame->status().text(), QStringLiteral("Imported sheets: 25. Saved."));
    EXPECT_EQ(app.frame->screen(), Screen::Book);
}

// Leaving the book saves it; that save must not put back the order from before the import.
TEST_F(LibraryImportTest, LeavingTheBookDuringAnImportKeepsEverySheetInUnsorted) {
    // The book is left while the fifth sheet is being imported.
    importSheets(25, [this](const QString &text) {
        if (text == QStringLiteral("Importing sheet 5 of 25…")) app.frame->books().leaveBook();
    });
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Library; }));
    EXPECT_EQ(storedUnsorted(QStringLiteral("Long")).size(), 25);
}

// The continue card's own button opens the book straight at the typewriter, with the library
// hidden.
TEST_F(LibraryTest, ToTheTypewriterOpensTheContinuedBookAtTheMachine) {
    makeBooks({QStringLiteral("Dusk")});
    auto *continueCard = library().widget()->findChild<ContinueCardView *>();
    ASSERT_NE(continueCard, nullptr);
    app.button(continueCard, QStringLiteral("To the typewriter"))->click();
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Typewriter; }));
    EXPECT_FALSE(app.frame->libraryScreen().isVisible());
    EXPECT_EQ(app.frame->bookView().openBook()->book.title, QStringLiteral("Dusk"));
}

} // namespace
} // namespace qf::test
