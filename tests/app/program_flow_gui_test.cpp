// The writer's whole road through the program's own screens: library, book, typewriter and back.
#include "frame_harness.h"
#include "keep_look.h"

#include "app/book_flows.h"
#include "app/dialogs/error_panel.h"
#include "app/dialogs/quit_confirmation.h"
#include "app/library/library_flows.h"
#include "app/overlay_layer.h"
#include "app/typewriter_screen_view.h"
#include "book/book_screen.h"
#include "book/book_spaces.h"
#include "book/objects/sheet_menu.h"
#include "book/objects/sheet_view.h"
#include "book/space_rail.h"
#include "book/unsorted/cut_space.h"
#include "book/unsorted/unsorted_desk.h"
#include "storage/sheet_record.h"
#include "typewriter/machine_panel_top.h"
#include "typewriter/typewriter_screen.h"
#include "typewriter/typing_loop.h"
#include "typewriter/visit_flows.h"

#include <QMenu>
#include <gtest/gtest.h>

namespace qf::test {
namespace {

using Screen = AppFrame::Screen;

// Every case starts from a fresh book named Dusk opened on its title page, keeping its id and
// folder name so later checks can read it back from the store.
class ProgramFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.startOnRememberedWorkspace();
        ASSERT_EQ(app.frame->screen(), Screen::Library);
        const Book book = awaitTask(app.store()->createBook(QStringLiteral("Dusk")));
        bookId = book.id;
        folder = book.folderName;
        ASSERT_TRUE(awaitTask(app.frame->books().openBook(bookId, BookTarget::inSpace(spaceTitlePage))));
        ASSERT_EQ(app.frame->screen(), Screen::Book);
    }

    TypewriterScreen &typewriter() const {
        // Assumes the frame's typewriter is a TypewriterScreenView; the screen behind it gives the
        // machine, panels and visits the tests drive.
        return static_cast<TypewriterScreenView &>(app.frame->typewriter()).screen();
    }

    void toTheTypewriter() {
        // Goes to the typewriter at the book's last place and fails if any other screen shows.
        awaitTask(app.frame->books().typeAtLastPlace());
        ASSERT_EQ(app.frame->screen(), Screen::Typewriter);
    }

    void type(const QString &text) {
        // Each character is sent as its own keystroke, all with the same second argument.
        for (const QChar c : text) typewriter().typingLoop().typeCharacter(QString(c), 1000);
    }

    // Reads the current visit's session, so it is only meant for use while a visit is open.
    QString liveSheetId() const { return typewriter().visits().session()->liveSheetId; }

    QString storedText(const QString &sheetId) {
        const std::optional<SheetRecord> record = awaitTask(app.store()->loadSheet(folder, sheetId));
        // A missing sheet gives an empty string; trimming drops the sheet's margins so the typed
        // words compare directly.
        return record ? sheetText(record->sheet).trimmed() : QString();
    }

    template <class Space>
    Space *shownSpace() const {
        // Null when the book screen draws a space of another kind, which lets waitUntil poll until
        // the wanted space appears.
        return qobject_cast<Space *>(static_cast<BookScreen *>(app.frame->bookView().widget())->drawing());
    }

    // Chooses an entry of the sheet menu of an object, as the writer does with the Menu key.
    static void chooseFromMenu(QWidget *object, const QString &entry) {
        // Focus comes first so the Menu key reaches this object rather than whatever held focus
        // before.
        object->setFocus(Qt::TabFocusReason);
        QTest::keyClick(object, Qt::Key_Menu);
        QMenu *menu = openedSheetMenu();
        ASSERT_TRUE(menu);
        // The entry is picked by its exact text; Return then triggers the active action.
        for (QAction *action : menu->actions())
            if (action->text() == entry) menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    FrameHarness app{programParts()};
    QString bookId;
    QString folder;
};

// Drives a whole round: two sheets typed, piled by a drag, moved to cut as one object, restored,
// then read back from the store to check the order, the shared stack and the empty cut list.
TEST_F(ProgramFlowTest, TwoTypedSheetsGluedCutAndRestoredComeBackAsOneStackAtTheEndOfUnsorted) {
    toTheTypewriter();
    type("The first sheet.");
    // Read before the eject, since ejecting puts a new live sheet in the machine.
    const QString first = liveSheetId();
    awaitTask(typewriter().ejectSheet());
    type("The second sheet.");
    const QString second = liveSheetId();
    awaitTask(typewriter().leaveTypewriter());
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Book; }));
    // Leaving the typewriter files both sheets into unsorted in typing order.
    ASSERT_EQ(app.frame->bookView().openBook()->order.unsorted, QStringList({first, second}));

    // Drag the second sheet onto the first on the unsorted desk.
    ASSERT_TRUE(waitUntil([&] { return shownSpace<UnsortedDesk>() && shownSpace<UnsortedDesk>()->objects().size() == 2; }));
    SheetView *dragged = shownSpace<UnsortedDesk>()->objects()[1];
    // The grip lies inside the sheet, past the room the view leaves around the paper.
    const QPoint grip(SheetView::room + 40, SheetView::room + 60);
    const QPoint start = dragged->mapToGlobal(grip);
    // Offset from the dragged sheet to the first sheet on the desk.
    const QPoint towardsFirst =
        (shownSpace<UnsortedDesk>()->objects()[0]->drawingPosition() - dragged->drawingPosition()).toPoint();
    QTest::mousePress(dragged, Qt::LeftButton, {}, grip);
    // Moves in two steps, half way and then onto the first sheet shifted by 6 and 4, so the drag
    // travels over the desk before the release.
    QTest::mouseMove(dragged, dragged->mapFromGlobal(start + towardsFirst / 2));
    QTest::mouseMove(dragged, dragged->mapFromGlobal(start + towardsFirst + QPoint(6, 4)));
    QTest::mouseRelease(dragged, Qt::LeftButton, {}, dragged->mapFromGlobal(start + towardsFirst + QPoint(6, 4)));
    // Waits until the two objects have merged into one pile.
    ASSERT_TRUE(waitUntil([&] {
        UnsortedDesk *desk = shownSpace<UnsortedDesk>();
        return desk && desk->objects().size() == 1 && desk->objects().first()->isPile();
    }));
    // The pile keeps the target sheet first and the dragged one after it.
    EXPECT_EQ(shownSpace<UnsortedDesk>()->objects().first()->sheetIds(), QStringList({first, second}));

    chooseFromMenu(shownSpace<UnsortedDesk>()->objects().first(), QStringLiteral("Move to cut"));
    // Moving the pile to cut takes both sheets out of unsorted.
    ASSERT_TRUE(waitUntil([&] { return app.frame->bookView().openBook()->order.unsorted.isEmpty(); }));
    auto *screen = static_cast<BookScreen *>(app.frame->bookView().widget());
    RailItem *cutItem = nullptr;
    // The rail's cut entry shows how many sheets lie in cut, two here.
    ASSERT_TRUE(waitUntil([&] {
        for (RailItem *item : screen->findChildren<RailItem *>())
            if (item->text() == QStringLiteral("Cut (2)")) cutItem = item;
        return cutItem != nullptr;
    }));

    QTest::mouseClick(cutItem, Qt::LeftButton);
    // The cut space holds the pile as a single object.
    ASSERT_TRUE(waitUntil([&] { return shownSpace<CutSpace>() && shownSpace<CutSpace>()->objects().size() == 1; }));
    keepLook(app.window, QStringLiteral("flow-cut-pile"));
    chooseFromMenu(shownSpace<CutSpace>()->objects().first(), QStringLiteral("Restore"));
    ASSERT_TRUE(waitUntil([&] { return app.frame->bookView().openBook()->order.unsorted.size() == 2; }));
    // After the restore the rail entry reads Cut with no count and stays visible.
    ASSERT_TRUE(waitUntil([&] {
        for (RailItem *item : screen->findChildren<RailItem *>())
            if (item->text() == QStringLiteral("Cut") && item->isVisible()) return true;
        return false;
    }));

    // The book read fresh from the store, not the screen's copy, shows the restore was saved.
    const std::optional<OpenBook> reread = awaitTask(app.store()->loadBook(bookId));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->order.unsorted, QStringList({first, second}));
    const std::optional<SheetRecord> a = awaitTask(app.store()->loadSheet(folder, first));
    const std::optional<SheetRecord> b = awaitTask(app.store()->loadSheet(folder, second));
    ASSERT_TRUE(a && b);
    // Both sheets carry the same stack id, and it is set, so they come back together as one stack.
    EXPECT_TRUE(a->stackId);
    EXPECT_EQ(a->stackId, b->stackId);
    EXPECT_EQ(sheetText(a->sheet).trimmed(), QStringLiteral("The first sheet."));
    // Cut is stored empty.
    EXPECT_TRUE(awaitTask(app.store()->loadCut(folder)).isEmpty());
}

// Typing and leaving files the live sheet; Escape then leaves the book, and the saved book lists
// the sheet, counts it and previews its text.
TEST_F(ProgramFlowTest, TypingAndSettingTheManuscriptAsideFilesTheSheetAndReturnsToUnsorted) {
    toTheTypewriter();
    type("It was dusk.");
    const QString live = liveSheetId();
    awaitTask(typewriter().leaveTypewriter());
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Book; }));

    const OpenBook *open = app.frame->bookView().openBook();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->order.unsorted, QStringList{live});
    // The typed words are already in the store when the book screen shows.
    EXPECT_EQ(storedText(live), QStringLiteral("It was dusk."));
    EXPECT_FALSE(QFile::exists(appDataFolder() + QStringLiteral("/journal/") + bookId + u'/' + live))
        << "the save holds every key: the journal is cut back";

    // Escape on the book screen leaves once: the library shows and the book is saved with its sheet.
    app.key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Library; }));
    // Leaving the book clears the frame's open book.
    EXPECT_EQ(app.frame->bookView().openBook(), nullptr);
    const std::optional<OpenBook> reread = awaitTask(app.store()->loadBook(bookId));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->order.unsorted, QStringList{live});
    // The library's folder counts the sheet and shows its text, without waiting for a timed save.
    EXPECT_EQ(reread->book.sheetCount, 1);
    EXPECT_TRUE(reread->book.preview.startsWith(QStringLiteral("It was dusk."))) << qPrintable(reread->book.preview);
}

// F11 belongs to the window: on each screen it turns full screen on and off, and on the typewriter it
// strikes nothing and leaves the panels as they were.
TEST_F(ProgramFlowTest, F11TurnsFullScreenOnAndOffOnEveryScreenAndNeverReachesTheMachine) {
    // Presses F11 twice and checks the window enters and then leaves full screen; the trace names
    // the screen in any failure.
    const auto toggleTwice = [&](const char *screen) {
        SCOPED_TRACE(screen);
        app.key(Qt::Key_F11);
        EXPECT_TRUE(app.window.isFullScreen());
        app.key(Qt::Key_F11);
        EXPECT_FALSE(app.window.isFullScreen());
    };
    // SetUp leaves the book screen showing, so the first round runs there.
    toggleTwice("book");
    awaitTask(app.frame->showLibrary());
    toggleTwice("library");

    // The book is opened again because showing the library left it.
    ASSERT_TRUE(awaitTask(app.frame->books().openBook(bookId, BookTarget::inSpace(spaceTitlePage))));
    toTheTypewriter();
    type("Dusk fell.");
    // Recorded before F11 so the panel's visibility can be compared after.
    const bool panelShown = typewriter().topPanel().isVisible();
    app.key(Qt::Key_F11);
    ASSERT_TRUE(app.window.isFullScreen());
    keepLook(app.window, QStringLiteral("typewriter-full-screen"));
    // The same text as typed shows F11 struck nothing on the sheet.
    EXPECT_EQ(sheetText(typewriter().machine().sheet()).trimmed(), QStringLiteral("Dusk fell."));
    EXPECT_EQ(typewriter().topPanel().isVisible(), panelShown);
    app.key(Qt::Key_F11);
    EXPECT_FALSE(app.window.isFullScreen());
    // Leaving full screen keeps the typewriter showing.
    EXPECT_EQ(app.frame->screen(), Screen::Typewriter);
}

// The workspace folder renamed while typing: the writer can leave the machine, is offered the folder
// again, and is asked before a quit would lose the words that could not be written.
TEST_F(ProgramFlowTest, AMovedWorkspaceLetsTheWriterLeaveAndAsksBeforeQuitting) {
    // Renames the workspace root away while a sheet is live, so the workspace is gone from its
    // path until it is renamed back.
    toTheTypewriter();
    type("Typed after the move.");
    const QString live = liveSheetId();
    const QString away = app.root() + QStringLiteral("-away");
    ASSERT_TRUE(QDir().rename(app.root(), away));

    // Leaving the typewriter still ends on the book screen with the sheet in the open book's
    // unsorted list.
    awaitTask(typewriter().leaveTypewriter());
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Book; }));
    EXPECT_EQ(app.frame->bookView().openBook()->order.unsorted, QStringList{live});

    // The library cannot be read from a folder that is gone: the book stays, and the panel says why.
    awaitTask(app.frame->books().leaveBook());
    // The frame stays on the book screen.
    EXPECT_EQ(app.frame->screen(), Screen::Book);
    // The overlay's content is the error panel, offering a button to pick the folder again.
    auto *panel = qobject_cast<ErrorPanel *>(app.frame->overlay().content());
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(app.button(panel, QStringLiteral("Choose folder again…")), nullptr);

    // Closing the window asks first, and Cancel keeps the window open.
    app.window.close();
    QuitConfirmation *question = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (question = qobject_cast<QuitConfirmation *>(app.frame->overlay().content())); }));
    app.button(question, QStringLiteral("Cancel"))->click();
    EXPECT_TRUE(app.window.isVisible());

    // With the folder back in place, the second close goes through with no answer given, and the
    // words typed after the move are found stored.
    ASSERT_TRUE(QDir().rename(away, app.root()));
    app.window.close();
    ASSERT_TRUE(waitUntil([&] { return !app.window.isVisible(); }));
    EXPECT_EQ(storedText(live), QStringLiteral("Typed after the move."));
    EXPECT_EQ(awaitTask(app.store()->loadBook(bookId))->order.unsorted, QStringList{live});
}

// 768 lines, 12 times 64, are imported into the book; twelve sheets are expected at the end, and a
// drawing is kept when the status line reports the sixth.
TEST_F(ProgramFlowTest, AnImportShowsItsProgressOnTheBookScreen) {
    QStringList lines;
    for (int i = 1; i <= 12 * 64; ++i) lines << QStringLiteral("Line %1").arg(i);
    QTemporaryDir files;
    QFile file(files.filePath(QStringLiteral("Long.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines.join(u'\n').toUtf8());
    file.close();
    // The harness chooser answers the next file question with this file's path.
    app.chooser.answers = {{file.fileName()}};
    // The frame is the connection's context, so the handler goes away with it.
    QObject::connect(&app.frame->status(), &StatusLine::posted, app.frame, [this](const QString &text) {
        if (text == QStringLiteral("Importing sheet 6 of 12…")) keepLook(app.window, QStringLiteral("import-progress"));
    });
    app.frame->library().importText(bookId);
    // The import is done when the status reports twelve sheets saved; the wait is given a limit of
    // 60000.
    ASSERT_TRUE(waitUntil([&] { return app.frame->status().text() == QStringLiteral("Imported sheets: 12. Saved."); },
                          60000));
    EXPECT_EQ(app.frame->bookView().openBook()->order.unsorted.size(), 12);
}

TEST_F(ProgramFlowTest, OpeningTheBookAgainFromTheTypewriterKeepsEverythingTyped) {
    toTheTypewriter();
    type("kept words");
    const QString live = liveSheetId();
    // What a search hit of this book does: the book opens again in another space.
    ASSERT_TRUE(awaitTask(app.frame->books().openBook(bookId, BookTarget::inSpace(spaceBound))));
    EXPECT_EQ(app.frame->screen(), Screen::Book);
    EXPECT_EQ(storedText(live), QStringLiteral("kept words"));

    toTheTypewriter();
    // The same live sheet comes back with its words.
    EXPECT_EQ(liveSheetId(), live);
    EXPECT_EQ(sheetText(typewriter().machine().wholeSheet()).trimmed(), QStringLiteral("kept words"));
}

// A sheet still in the machine stands in no list; the book shows it where it belongs, and a click on it
// takes it up again.
TEST_F(ProgramFlowTest, TheSheetLeftInTheTypewriterLiesInUnsortedAndAClickTakesItUp) {
    toTheTypewriter();
    type("The first page.");
    const QString first = liveSheetId();
    awaitTask(typewriter().ejectSheet());
    type("Left in the machine.");
    const QString live = liveSheetId();
    // As after a quit while typing: the live sheet is written, and the book opened again.
    awaitTask(typewriter().writeLiveSheet());
    ASSERT_TRUE(awaitTask(app.frame->books().openBook(bookId, BookTarget::inSpace(spaceManuscript))));
    // Unsorted lists only the ejected sheet; the live one is in no list.
    EXPECT_EQ(app.frame->bookView().openBook()->order.unsorted, QStringList{first});

    UnsortedDesk *desk = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        desk = shownSpace<UnsortedDesk>();
        // Waits for the previews too, since previewText is read below.
        return desk && desk->sheetInTypewriter() && desk->sheetInTypewriter()->previewsFilled();
    }));
    SheetView *inMachine = desk->sheetInTypewriter();
    EXPECT_EQ(inMachine->sheetIds(), QStringList{live});
    EXPECT_EQ(inMachine->accessibleName(), QStringLiteral("Sheet in the typewriter"));
    EXPECT_EQ(inMachine->previewText(0), QStringLiteral("Left in the machine."));
    // The machine's sheet is not among the desk's objects.
    EXPECT_EQ(desk->objects().size(), 1);
    keepLook(app.window, QStringLiteral("unsorted-in-the-typewriter"));

    // Clicking it goes back to the typewriter with that same sheet live.
    QTest::mouseClick(inMachine, Qt::LeftButton, {}, inMachine->rect().center());
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Typewriter; }));
    EXPECT_EQ(liveSheetId(), live);
    EXPECT_EQ(sheetText(typewriter().machine().wholeSheet()).trimmed(), QStringLiteral("Left in the machine."));
}

// After two ejects the fresh sheet joins the visit's stack; set aside blank, it lies under the typed pages.
TEST_F(ProgramFlowTest, APileShowsItsNewestTypedPageOnTop) {
    toTheTypewriter();
    type("The first page.");
    awaitTask(typewriter().ejectSheet());
    type("The second page.");
    awaitTask(typewriter().ejectSheet());
    // The third sheet is live after the second eject and stays blank.
    const QString fresh = liveSheetId();
    awaitTask(typewriter().leaveTypewriter());
    ASSERT_TRUE(waitUntil([&] { return app.frame->screen() == Screen::Book; }));
    // Left blank, the fresh sheet is still filed, last in unsorted.
    ASSERT_EQ(app.frame->bookView().openBook()->order.unsorted.size(), 3);
    EXPECT_EQ(app.frame->bookView().openBook()->order.unsorted.last(), fresh);

    SheetView *pile = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        UnsortedDesk *desk = shownSpace<UnsortedDesk>();
        pile = desk && desk->objects().size() == 1 ? desk->objects().first() : nullptr;
        // Waits for one pile of three layers with its previews filled.
        return pile && pile->layerCount() == 3 && pile->previewsFilled();
    }));
    // Layer index 2 is the fresh blank sheet.
    EXPECT_EQ(pile->previewText(2), QStringLiteral("Blank sheet"));
    EXPECT_EQ(pile->layerOrder(), QList<int>({2, 0, 1})); // the blank at the back, the second page on top
    keepLook(app.window, QStringLiteral("unsorted-pile-newest-on-top"));
}

// A message posted to the frame's status line shows in the typewriter's top panel and is marked as
// shown.
TEST_F(ProgramFlowTest, FrameMessagesShowInTheTypewritersTopPanel) {
    toTheTypewriter();
    app.frame->status().post(QStringLiteral("Saved"));
    EXPECT_EQ(typewriter().topPanel().status(), QStringLiteral("Saved"));
    EXPECT_TRUE(typewriter().topPanel().statusShown());
}

} // namespace
} // namespace qf::test
