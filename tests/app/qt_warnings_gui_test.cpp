// The writer's road prints no warning of Qt: each one is a drawing, layout or object fault of ours.
#include "frame_harness.h"
#include "keep_look.h"

#include "app/book_flows.h"
#include "app/book_screen_view.h"
#include "app/book_screen_view.h"
#include "app/overlay_layer.h"
#include "app/search/search_overlay.h"
#include "app/typewriter_screen_view.h"
#include "book/book_screen.h"
#include "book/book_spaces.h"
#include "book/bound/bound_pages.h"
#include "book/desk/desk_object_menu.h"
#include "book/desk/desk_space.h"
#include "book/objects/sheet_menu.h"
#include "book/objects/sheet_view.h"
#include "book/structure/outline_bar.h"
#include "book/structure/outline_tree.h"
#include "book/structure/slide_aside.h"
#include "book/structure/structure_space.h"
#include "book/unsorted/unsorted_desk.h"
#include "storage/text_import_pages.h"
#include "typewriter/typewriter_screen.h"
#include "typewriter/typing_loop.h"

#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

namespace qf::test {
namespace {

// Filled by collect while a test runs. SetUp empties it and each stage clears it again, so a
// failing expectation lists only the messages of that stage.
QStringList warnings;

// A machine without a sound server or runtime folder warns about it, and the headless platform that a popup
// menu cannot raise or grab; that is the machine, not the program.
bool fromTheMachine(const QString &message) {
    // Matched by how the message starts, so each prefix drops every message that begins with it,
    // whatever follows.
    return message.startsWith(QLatin1String("PulseAudioService:")) ||
           message.startsWith(QLatin1String("QStandardPaths:")) ||
           message.startsWith(QLatin1String("This plugin does not support"));
}

// Installed as the Qt message handler in SetUp. It keeps every message but debug and info unless
// it comes from the machine. It does not hand messages on to the earlier handler, so they are
// gathered rather than printed while a test runs.
void collect(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type != QtDebugMsg && type != QtInfoMsg && !fromTheMachine(message)) warnings << message;
}

// Each test gets a fresh FrameHarness built from programParts(). The message handler is swapped in
// for the test and the earlier one is put back afterwards.
class QtWarningsTest : public ::testing::Test {
protected:
    void SetUp() override {
        warnings.clear();
        // Keeps the handler that was in place, so TearDown can put it back.
        previous = qInstallMessageHandler(collect);
    }
    void TearDown() override { qInstallMessageHandler(previous); }

    // Stays nullptr if SetUp never ran. Installing nullptr gives Qt its default handler again.
    QtMessageHandler previous = nullptr;
    // Built with the fixture, before SetUp installs collect, so messages during its construction
    // are not gathered. Those from startOnRememberedWorkspace in each test are gathered.
    FrameHarness app{programParts()};
};

// Walks one writer's path in stages. Each stage clears warnings, does its steps, and waits a
// little so queued painting and layout run under the handler. It then expects no warnings, with
// the stage named in the failure.
TEST_F(QtWarningsTest, NoneFromStartToLibraryBookTypewriterAndSearch) {
    app.startOnRememberedWorkspace();
    ASSERT_EQ(app.frame->screen(), AppFrame::Screen::Library);
    QTest::qWait(50);
    EXPECT_EQ(warnings, QStringList()) << "start-up to the library";

    warnings.clear();
    // Made now so that the library, when shown again further on, has a shelved folder beside the
    // book opened here.
    const Book shelved = awaitTask(app.store()->createBook(QStringLiteral("Put away")));
    awaitTask(app.store()->setShelved(shelved.id, true));
    Book book = awaitTask(app.store()->createBook(QStringLiteral("Quiet")));
    book.spark.text = QStringLiteral("a quiet evening");
    awaitTask(app.store()->saveBook(book));
    ASSERT_TRUE(awaitTask(app.frame->books().openBook(book.id, BookTarget::inSpace(spaceTitlePage))));
    QTest::qWait(50);
    EXPECT_EQ(warnings, QStringList()) << "opening a book";

    // The outline with a part, a chapter and a sheet in its strip.
    warnings.clear();
    // Casts the frame's book view to BookScreenView to reach its session. This assumes the view is
    // of that type.
    BookSession &session = static_cast<BookScreenView &>(app.frame->bookView()).session();
    session.showSpace(spaceStructure);
    session.addPart();
    // value(0) is taken as the part just added and value(1) as the chapter, which holds while the
    // outline starts empty and grows in order. value returns a default item with an empty id if
    // the outline is shorter.
    const QString part = app.frame->bookView().openBook()->structure.value(0).id;
    session.addChapter(part);
    const QString chapter = app.frame->bookView().openBook()->structure.value(1).id;
    session.addBlankSheet(chapter);
    QTest::qWait(100);
    EXPECT_EQ(warnings, QStringList()) << "the structure outline";

    // The chapter dragged out of its book part and the sheet across its strip, what they pass sliding aside;
    // then the book part closed, its chevron turning.
    warnings.clear();
    // Searches on each call and returns the tree of the visible StructureSpace, or null when none
    // is visible.
    const auto tree = [&] {
        for (StructureSpace *each : app.frame->findChildren<StructureSpace *>())
            if (each->isVisible()) return each->tree();
        return static_cast<OutlineTree *>(nullptr);
    };
    ASSERT_TRUE(tree());
    // Presses on the given widget, then moves and releases in tree coordinates. QPoint division
    // rounds, so for a move of (160, 10) the four moves land at (40, 3), (80, 5), (120, 8) and
    // (160, 10) from the start. The wait before release lets the sliding aside finish.
    const auto drag = [&](QWidget *pressed, QPoint at, QPoint by) {
        QTest::mousePress(pressed, Qt::LeftButton, {}, at);
        const QPoint from = pressed->mapTo(tree(), at);
        for (int step = 1; step <= 4; ++step) QTest::mouseMove(tree(), from + by * step / 4);
        QTest::qWait(SlideAside::durationMs + 50);
        QTest::mouseRelease(tree(), Qt::LeftButton, {}, from + by);
        QTest::qWait(50);
    };
    SheetView *sheet = tree()->findChild<SheetView *>();
    ASSERT_TRUE(sheet);
    // The sheet goes 160 to the right and 10 down from its centre, across its strip.
    drag(sheet, sheet->rect().center(), QPoint(160, 10));
    OutlineGrip *grip = tree()->row(chapter)->bar()->grip();
    // Drags the chapter row's grip 300 straight down. The loop below requires the chapter to end
    // up with no parent.
    drag(grip, grip->rect().center(), QPoint(0, 300));
    // Only the chapter's item is checked. If no item carries its id, the loop passes without an
    // expectation.
    for (const StructureItem &item : app.frame->bookView().openBook()->structure)
        if (item.id == chapter) EXPECT_EQ(item.parentId, std::nullopt) << "the chapter left its part";
    // Closes the part through its chevron, then waits the turn time plus 50 ms so the whole turn
    // runs while messages are collected.
    tree()->row(part)->bar()->chevron()->click();
    QTest::qWait(OutlineChevron::turnMs + 50);
    EXPECT_EQ(warnings, QStringList()) << "dragging in the outline";
    session.showSpace(spaceTitlePage);

    warnings.clear();
    // The assertion after this requires typeAtLastPlace to have moved the frame to the typewriter.
    awaitTask(app.frame->books().typeAtLastPlace());
    ASSERT_EQ(app.frame->screen(), AppFrame::Screen::Typewriter);
    auto &typewriter = static_cast<TypewriterScreenView &>(app.frame->typewriter()).screen();
    // Feeds the typing loop one call per character, 14 calls for this text.
    for (const QChar c : QStringLiteral("A quiet start.")) typewriter.typingLoop().typeCharacter(QString(c), 1000);
    QTest::qWait(200);
    EXPECT_EQ(warnings, QStringList()) << "a visit to the typewriter with typing";

    // The library as a writer with books sees it: the continue card and a shelved folder.
    warnings.clear();
    awaitTask(app.frame->showLibrary());
    QTest::qWait(50);
    keepLook(app.window, QStringLiteral("library-with-books"));
    EXPECT_EQ(warnings, QStringList()) << "the library with books";

    warnings.clear();
    // Ctrl+K is expected to put a SearchBox into the overlay. The box is read again after the
    // wait, because the lambda only tests for it.
    app.key(Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<SearchBox *>(app.frame->overlay().content()) != nullptr; }));
    auto *box = qobject_cast<SearchBox *>(app.frame->overlay().content());
    QTest::keyClicks(box->field(), QStringLiteral("quiet"));
    // Results come later than the typing, so the test waits for at least one row. It fails here if
    // none appears.
    ASSERT_TRUE(waitUntil([&] { return box->rowCount() > 0; }));
    EXPECT_EQ(warnings, QStringList()) << "the search overlay";
}

TEST_F(QtWarningsTest, NoneOnTheUnsortedDeskTheSheetMenuAndTheCutPile) {
    app.startOnRememberedWorkspace();
    const Book book = awaitTask(app.store()->createBook(QStringLiteral("Loose")));
    Placement order;
    // Makes two sheets in stack "pile" and one with an empty entry, which leaves stackId as
    // newSheetRecord set it. The wait below expects these three sheets to show as two desk
    // objects.
    for (const QString &stack : {QStringLiteral("pile"), QStringLiteral("pile"), QString()}) {
        SheetRecord sheet = newSheetRecord();
        sheet.sheet = textToSheet(QStringLiteral("Words on a loose sheet.")).sheet;
        if (!stack.isEmpty()) sheet.stackId = stack;
        awaitTask(app.store()->saveSheet(book.folderName, sheet));
        // The unsorted order lists all three ids in the order they were saved.
        order.unsorted.append(sheet.id);
    }
    awaitTask(app.store()->saveOrder(book.folderName, order));
    ASSERT_TRUE(awaitTask(app.frame->books().openBook(book.id, BookTarget::inSpace(spaceManuscript))));
    auto &view = static_cast<BookScreenView &>(app.frame->bookView());
    auto *screen = static_cast<BookScreen *>(view.widget());
    // Waits until the drawing is an UnsortedDesk with two objects and no preview still pending, so
    // the menu opens over finished previews.
    ASSERT_TRUE(waitUntil([&] {
        auto *desk = qobject_cast<UnsortedDesk *>(screen->drawing());
        return desk && desk->objects().size() == 2 && desk->previews()->pending() == 0;
    }));
    auto *desk = qobject_cast<UnsortedDesk *>(screen->drawing());
    // Opens the first object's menu at its local point (60, 80), mapped to screen coordinates.
    // openMenuAt must report that it opened.
    ASSERT_TRUE(desk->objects().first()->openMenuAt(desk->objects().first()->mapToGlobal(QPoint(60, 80))));
    QTest::qWait(50);
    keepLook(app.window, QStringLiteral("unsorted-sheet-menu"));
    // Closed before the check, so the next stage starts with no menu open.
    openedSheetMenu()->close();
    EXPECT_EQ(warnings, QStringList()) << "the unsorted desk and its sheet menu";

    warnings.clear();
    // Cuts every sheet held by the first desk object.
    awaitTask(view.session().cutSheets(desk->objects().first()->sheetIds(), QStringLiteral("Unsorted")));
    view.session().showSpace(spaceCut);
    QTest::qWait(50);
    keepLook(app.window, QStringLiteral("cut-pile"));
    QStringList cutIds;
    // Gathers the id of each cut record, so restoring them all leaves the pile empty for the last
    // look.
    for (const CutRecord &cut : view.session().state().cutRecords) cutIds.append(cut.id);
    awaitTask(view.session().restoreCuts(cutIds));
    QTest::qWait(50);
    keepLook(app.window, QStringLiteral("cut-pile-empty"));
    EXPECT_EQ(warnings, QStringList()) << "cutting, the cut pile and restoring";
}

TEST_F(QtWarningsTest, NoneFromTheBoundBook) {
    app.startOnRememberedWorkspace();
    const Book book = awaitTask(app.store()->createBook(QStringLiteral("Bound")));
    const QString folder = book.folderName;
    // Part p holds scene c. Scene e has no parent and, with no sheet placed under it, stays empty.
    const Outline outline{{"p", QString(kindPart), "One", {}, {}, std::nullopt, 0},
                          {"c", QString(kindScene), "First", {}, {}, QStringLiteral("p"), 1},
                          {"e", QString(kindScene), "Empty", {}, {}, std::nullopt, 2}};
    awaitTask(app.store()->saveStructure(folder, outline));
    SheetRecord sheet = newSheetRecord(pageCols, 43);
    // Imprints the five letters of "quiet" one each at (3, 10) through (3, 14).
    for (int col = 0; col < 5; ++col) sheet.sheet.imprint(3, 10 + col, {QStringLiteral("quiet").mid(col, 1), 0.7});
    awaitTask(app.store()->saveSheet(folder, sheet));
    Placement order;
    // The one sheet is placed under scene c.
    order.listOf("c").append(sheet.id);
    awaitTask(app.store()->saveOrder(folder, order));

    warnings.clear();
    ASSERT_TRUE(awaitTask(app.frame->books().openBook(book.id, BookTarget::inSpace(spaceBound))));
    // Waits until the BoundPages is visible, finished loading and holds exactly one page.
    ASSERT_TRUE(waitUntil([&] {
        const auto *pages = app.frame->findChild<BoundPages *>();
        return pages && pages->isVisible() && !pages->isLoading() && pages->pageCount() == 1;
    }));
    QTest::qWait(100);
    keepLook(app.window, QStringLiteral("bound-book"));
    EXPECT_EQ(warnings, QStringList()) << "the bound book";
}

TEST_F(QtWarningsTest, NoneOnTheDeskWithItsObjectsAndTheAddMenu) {
    app.startOnRememberedWorkspace();
    const Book book = awaitTask(app.store()->createBook(QStringLiteral("Desk")));
    ASSERT_TRUE(awaitTask(app.frame->books().openBook(book.id, BookTarget::inSpace(spaceDesk))));
    auto &view = static_cast<BookScreenView &>(app.frame->bookView());
    auto *screen = static_cast<BookScreen *>(view.widget());
    // A card and a sheet at the same point; the assertion below expects both as separate objects.
    view.session().addDeskCard({28, 28});
    awaitTask(view.session().addDeskSheet({28, 28}));
    auto *desk = qobject_cast<DeskSpace *>(screen->drawing());
    ASSERT_TRUE(desk);
    ASSERT_EQ(desk->objects().size(), 2);
    // Takes the first button found under the desk as its add button, so the test depends on it
    // being found first.
    auto *add = desk->findChild<QAbstractButton *>();
    ASSERT_TRUE(add);
    add->click();
    QTest::qWait(50);
    keepLook(app.window, QStringLiteral("desk-add-menu"));
    desk->addMenu()->close();
    EXPECT_EQ(warnings, QStringList()) << "the desk, its objects and the add menu";

    warnings.clear();
    // A third card, after which the link below uses items[0] and items[2].
    view.session().addDeskCard({28, 28});
    desk = qobject_cast<DeskSpace *>(screen->drawing());
    // A reference into the open book's desk, read straight after the card is added.
    const Desk &laid = view.openBook()->desk;
    view.session().addDeskLink({QStringLiteral("thread"), laid.items[0].id, laid.items[2].id, "e", "w"});
    view.session().redraw();
    // Fetched again after redraw, so the pointer is the drawing now shown.
    desk = qobject_cast<DeskSpace *>(screen->drawing());
    ASSERT_TRUE(desk->objects().first()->openMenuAt(desk->objects().first()->mapToGlobal(QPoint(60, 80))));
    QTest::qWait(50);
    // Keeps the look of the object menu alone, not of the whole window.
    keepLook(*desk->objectMenu(), QStringLiteral("desk-card-menu"));
    desk->objectMenu()->close();
    EXPECT_EQ(warnings, QStringList()) << "a thread and the card menu";
}

} // namespace
} // namespace qf::test
