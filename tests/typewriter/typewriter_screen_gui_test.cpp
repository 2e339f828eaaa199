/*
 * These tests drive the typewriter screen over the fixture's real store. Each opens a visit from
 * one origin (the last place, Unsorted, a chapter stack or a desk paper), types, and then ejects,
 * inserts or leaves. The results are then read back from disk with `reread()` and `stored()`. The
 * checks cover where the screen puts each sheet (order lists, desk items, stack ids, last place),
 * what the status line promises for that origin, and that a failed save keeps the typed text in
 * the machine.
 */
#include "typewriter_fixture.h"

#include "model/desk/desk_items.h"
#include "support/qt_print.h"
#include "typewriter/machine_panel_top.h"
#include "typewriter/paper_view.h"
#include "typewriter/typing_loop.h"

#include <QDir>

using namespace qf;
using qf::test::awaitTask;

namespace {

// The same id serves as the scene entry in the structure and as the key of the chapter's sheet
// list in the order.
const QString chapterId = QStringLiteral("chapter-1");

class TypewriterScreenTest : public qf::test::TypewriterFixture {
protected:
    // A book with one part holding the chapter "Arrival".
    void addChapter() {
        // The scene's `parentId` ties it to the part, and the location title "· Book One ·
        // Arrival" is built from that pair.
        book->structure = {
            {.id = QStringLiteral("part-1"), .kind = kindPart, .title = QStringLiteral("Book One"), .order = 0},
            {.id = chapterId, .kind = kindScene, .title = QStringLiteral("Arrival"),
             .parentId = QStringLiteral("part-1"), .order = 1},
        };
        awaitTask(store->saveStructure(folder(), book->structure));
    }

    void placeInChapter(const QStringList &sheetIds) {
        // This replaces the chapter's list in the fixture's book and saves it, so both the
        // screen's hooks and a later `reread()` see the same order.
        book->order.listOf(chapterId) = sheetIds;
        awaitTask(store->saveOrder(folder(), book->order));
    }

    bool openAtLastPlace() {
        // This opens at the book's stored last place. For a fresh book that is a probe visit, as
        // the "· Probe" location in the first test shows.
        return awaitTask(screen->openTypewriter(book->book.lastPlace.sceneId, book->book.lastPlace.mode));
    }

    // `textOf` reads the copy on disk, while `machineText` reads what the machine holds now; tests
    // compare the two to tell saved text from text still being typed.
    QString textOf(const QString &sheetId) { return sheetText(stored(sheetId)->sheet); }
    QString machineText() { return sheetText(screen->machine().wholeSheet()); }
};

// A first visit starts at row 6, column 10. An eject moves to row 0 of a fresh sheet. The filed
// sheet gets `completedAt`, loses its machine state and lands in Unsorted.
TEST_F(TypewriterScreenTest, FirstVisitStartsOnABlankSheetAtRowSixAndEverySheetAfterAnEjectAtTheTop) {
    ASSERT_TRUE(openAtLastPlace());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->machine().row(), 6);
    EXPECT_EQ(screen->machine().col(), 10);
    EXPECT_TRUE(screen->machine().sheet().isBlank());
    const QString first = liveSheetId();
    EXPECT_EQ(reread().book.lastPlace.sheetId, first);
    EXPECT_EQ(screen->topPanel().title().bookName(), "Novel");
    EXPECT_EQ(screen->topPanel().title().location(), "· Probe");
    EXPECT_EQ(screen->topPanel().status(), "Eject — the sheet goes to Unsorted. Set aside — the same.");

    type("Opening line");
    EXPECT_EQ(screen->topPanel().wordCount(), 2);
    awaitTask(screen->ejectSheet());

    EXPECT_NE(liveSheetId(), first);
    EXPECT_EQ(screen->machine().row(), 0);
    EXPECT_EQ(screen->machine().col(), 10);
    EXPECT_TRUE(screen->machine().hasPaper());
    EXPECT_TRUE(screen->machine().sheet().isBlank());
    const std::optional<SheetRecord> filed = stored(first);
    ASSERT_TRUE(filed);
    EXPECT_TRUE(filed->completedAt);
    EXPECT_FALSE(filed->machine);
    EXPECT_EQ(sheetText(filed->sheet).trimmed(), "Opening line");
    EXPECT_EQ(reread().order.unsorted, QStringList{first});
    EXPECT_TRUE(stored(liveSheetId())); // the fresh sheet is on disk before anything is typed on it
    EXPECT_EQ(failedFlows, 0);
}

TEST_F(TypewriterScreenTest, AStackInAChapterIsTypedThroughAndEndsInItsOrderWithAFreshSheetOfTheSameStack) {
    addChapter();
    const QString stack = QStringLiteral("stack-x");
    const QString a = storeSheet("A", stack), b = storeSheet("B", stack), c = storeSheet("C", stack);
    placeInChapter({a, b, c});

    // Opening b from the chapter splits its stack around it: a is behind, c is upcoming, and b
    // leaves the chapter order while it is in the machine, which leaves {a, c}.
    ASSERT_TRUE(awaitTask(screen->openTypewriter(chapterId, "scene", b, {.fromChapter = true})));
    const TypewriterSession &visit = *screen->visits().session();
    EXPECT_EQ(visit.sessionStackSheetIds, QStringList{a});
    EXPECT_EQ(visit.upcomingStackSheetIds, QStringList{c});
    EXPECT_EQ(book->order.sheetsOf(chapterId), (QStringList{a, c}));
    EXPECT_EQ(screen->topPanel().title().location(), "· Book One · Arrival");
    EXPECT_EQ(screen->topPanel().status(), "Eject — the sheet stays in this chapter. Set aside — back to Structure.");

    type("more");
    // The first eject puts b back after a and loads c. The second puts c back, giving {a, b, c},
    // and feeds a new sheet that carries the same stack and scene and is also entered in the
    // fixture's `stackMap`.
    awaitTask(screen->ejectSheet());
    EXPECT_EQ(liveSheetId(), c);
    EXPECT_EQ(screen->machine().row(), 0);
    EXPECT_EQ(screen->machine().col(), 10);
    EXPECT_EQ(machineText().trimmed(), "C");
    EXPECT_EQ(book->order.sheetsOf(chapterId), (QStringList{a, b}));

    awaitTask(screen->ejectSheet());
    const QString fresh = liveSheetId();
    EXPECT_FALSE(QStringList({a, b, c}).contains(fresh));
    EXPECT_EQ(reread().order.sheetsOf(chapterId), (QStringList{a, b, c}));
    EXPECT_EQ(stored(fresh)->stackId, stack);
    EXPECT_EQ(stored(fresh)->sceneId, chapterId);
    EXPECT_TRUE(textOf(b).contains("more"));
    EXPECT_EQ(stackMap.value(fresh), stack);
}

TEST_F(TypewriterScreenTest, TwoEjectsFromADeskPaperLeaveOneStackOnThatPaper) {
    const QString first = storeSheet("trial");
    const DeskItem paper = newPaper({100, 100}, first);
    book->desk.items = {paper};
    awaitTask(store->saveDesk(folder(), book->desk));

    // A visit from a desk paper files its ejected sheets onto that paper instead of into Unsorted.
    ASSERT_TRUE(awaitTask(screen->openTypewriter(std::nullopt, "probe", first,
                                                 {.deskItemId = paper.id, .fromDesk = true})));
    EXPECT_EQ(screen->topPanel().status(),
              "Eject — sheets from one session stack on the desk. Right-click the stack to unstack.");
    awaitTask(screen->ejectSheet());
    const QString second = liveSheetId();
    awaitTask(screen->ejectSheet());

    // The desk item keeps the first sheet as its face, and `sheetIds` lists both ejected sheets in
    // eject order under one shared stack id.
    const DeskItem onDesk = reread().desk.items.value(0);
    EXPECT_EQ(onDesk.sheetId, first);
    EXPECT_EQ(onDesk.sheetIds, (QStringList{first, second}));
    const std::optional<QString> stack = stored(first)->stackId;
    ASSERT_TRUE(stack);
    EXPECT_EQ(stored(second)->stackId, stack);
    EXPECT_TRUE(reread().order.unsorted.isEmpty());
}

TEST_F(TypewriterScreenTest, LeavingFromUnsortedFilesTheLiveSheetThereAndFromAChapterNowhere) {
    std::optional<VisitReturn> back;
    QObject::connect(screen.get(), &TypewriterScreen::left, [&](VisitReturn where) { back = where; });

    const QString loose = storeSheet("loose");
    book->order.unsorted = {loose};
    // Opening a loose sheet takes it out of Unsorted in the fixture's book at once; leaving puts
    // it back and reports Unsorted as the way back.
    ASSERT_TRUE(awaitTask(screen->openTypewriter(std::nullopt, "scene", loose)));
    EXPECT_TRUE(book->order.unsorted.isEmpty());
    awaitTask(screen->leaveTypewriter());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->space, VisitReturnSpace::Unsorted);
    EXPECT_EQ(reread().order.unsorted, QStringList{loose});

    addChapter();
    const QString inChapter = storeSheet("chapter");
    placeInChapter({inChapter});
    screen->hide();
    ASSERT_TRUE(awaitTask(screen->openTypewriter(chapterId, "scene", inChapter, {.fromChapter = true})));
    type(" continued");
    back.reset();
    // Leaving a chapter visit reports Structure and that chapter, leaves the sheet placed nowhere,
    // and records it as the last place, so the reopen below resumes it.
    awaitTask(screen->leaveTypewriter());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->space, VisitReturnSpace::Structure);
    EXPECT_EQ(back->chapterId, chapterId);
    const OpenBook onDisk = reread();
    EXPECT_FALSE(isPlaced(onDisk.order, inChapter));
    EXPECT_EQ(onDisk.book.lastPlace.sheetId, inChapter);

    // The next "To the typewriter" takes the sheet up where it was left.
    screen->hide();
    ASSERT_TRUE(openAtLastPlace());
    EXPECT_EQ(liveSheetId(), inChapter);
    EXPECT_TRUE(machineText().contains("continued"));
}

// A workspace folder renamed while typing: the writer may still set the manuscript aside, and what was
// typed stays in the machine until a save goes through again.
TEST_F(TypewriterScreenTest, LeavingWhileTheFolderIsGoneKeepsTheSheetForTheNextSave) {
    std::optional<VisitReturn> back;
    QObject::connect(screen.get(), &TypewriterScreen::left, [&](VisitReturn where) { back = where; });
    ASSERT_TRUE(openAtLastPlace());
    type("typed after the move");
    const QString live = liveSheetId();
    const QString away = workspace.path() + QStringLiteral("-away");
    // Renaming the folder away makes every save fail from here on.
    ASSERT_TRUE(QDir().rename(workspace.path(), away));

    // Leaving still emits `left` even though the save failed; the store stays dirty, and once the
    // folder is back the next `writeLiveSheet` writes the sheet.
    awaitTask(screen->leaveTypewriter());
    EXPECT_TRUE(back) << "the writer was kept at the machine";
    EXPECT_GE(failedFlows, 1); // and was told why the sheet is not saved
    EXPECT_TRUE(store->isDirty());
    screen->hide();

    ASSERT_TRUE(QDir().rename(away, workspace.path()));
    awaitTask(screen->writeLiveSheet()); // the frame's next timed save
    ASSERT_TRUE(stored(live));
    EXPECT_TRUE(sheetText(stored(live)->sheet).contains("typed after the move"));
}

TEST_F(TypewriterScreenTest, EnterOnTheLastLineEjectsAtOnceAndDarkensTheBellZone) {
    ASSERT_TRUE(openAtLastPlace());
    const QString first = liveSheetId();
    TypingLoop &loop = screen->typingLoop();
    while (screen->machine().row() < screen->machine().pageRows() - 1) loop.pressEnter();
    type(QString(60, u'a'));
    ASSERT_TRUE(screen->paperView().chrome().zoneLit);

    loop.pressEnter();
    // The eject that Enter starts is not awaited here, so the test polls until it has finished and
    // a new sheet is live.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->visits().isEjecting() && liveSheetId() != first; }));
    EXPECT_FALSE(screen->paperView().chrome().zoneLit);
    EXPECT_EQ(screen->machine().row(), 0);
    EXPECT_TRUE(stored(first)->completedAt);
    EXPECT_TRUE(textOf(first).contains(QString(60, u'a')));
}

TEST_F(TypewriterScreenTest, EverythingTypedSurvivesAVisitTheFrameBreaksOff) {
    ASSERT_TRUE(openAtLastPlace());
    type("kept words");
    const QString live = liveSheetId();
    const int col = screen->machine().col();
    // Storing keeps the sheet as a machine sheet, with `machine` set and no `completedAt`, and
    // records the carriage column in the book's last place.
    awaitTask(screen->storeLiveSheet()); // what the frame does before it leaves for a search hit
    screen->hide();

    const std::optional<SheetRecord> record = stored(live);
    ASSERT_TRUE(record && record->machine);
    EXPECT_EQ(sheetText(record->sheet).trimmed(), "kept words");
    EXPECT_FALSE(record->completedAt);
    EXPECT_EQ(reread().book.lastPlace.col, col);

    // After a restart the sheet comes back with the carriage where it stood.
    screen = makeScreen();
    book = reread();
    ASSERT_TRUE(openAtLastPlace());
    EXPECT_EQ(liveSheetId(), live);
    EXPECT_EQ(machineText().trimmed(), "kept words");
    EXPECT_EQ(screen->machine().col(), col);
}

TEST_F(TypewriterScreenTest, StrikesBelowThePageSurviveAVisit) {
    // The sheet has more rows than the page shows, so the strike at row 65 lies outside what the
    // machine displays.
    SheetRecord tall = newSheetRecord(pageCols, nominalRows);
    tall.sheet.imprint(65, 12, Strike{.ch = QStringLiteral("z")});
    awaitTask(store->saveSheet(folder(), tall));
    book->order.unsorted = {tall.id};
    ASSERT_TRUE(awaitTask(screen->openTypewriter(std::nullopt, "scene", tall.id)));
    ASSERT_LT(screen->machine().pageRows(), 65);
    type("top");
    awaitTask(screen->leaveTypewriter());

    const Sheet kept = stored(tall.id)->sheet;
    // Leaving rewrites the sheet without cutting it to the page: the strike at row 65 is still
    // there.
    EXPECT_EQ(kept.get(65, 12).value(0).ch, "z");
    EXPECT_TRUE(sheetText(kept).contains("top"));
}

TEST_F(TypewriterScreenTest, InsertWithPaperInFilesTheTypedSheetFirst) {
    ASSERT_TRUE(openAtLastPlace());
    type("draft");
    const QString first = liveSheetId();
    // Inserting with paper in files the typed sheet just as an eject does: it is completed and
    // goes to Unsorted before the blank sheet comes in.
    awaitTask(screen->insertSheet());
    EXPECT_EQ(textOf(first).trimmed(), "draft");
    EXPECT_TRUE(stored(first)->completedAt);
    EXPECT_NE(liveSheetId(), first);
    EXPECT_TRUE(screen->machine().sheet().isBlank());
    EXPECT_EQ(reread().order.unsorted, QStringList{first});
}

TEST_F(TypewriterScreenTest, AnEjectThatCannotFileKeepsTheSheetInTheMachine) {
    ASSERT_TRUE(openAtLastPlace());
    type("precious");
    const QString live = liveSheetId();
    // Closing the store makes the eject's save fail.
    store->close();
    awaitTask(screen->ejectSheet());

    // Exactly one failed flow is counted. The sheet, its text and its id stay in the machine, and
    // `isEjecting` is cleared, so the eject can be retried.
    EXPECT_EQ(failedFlows, 1);
    EXPECT_TRUE(screen->machine().hasPaper());
    EXPECT_EQ(machineText().trimmed(), "precious");
    EXPECT_EQ(liveSheetId(), live);
    EXPECT_TRUE(screen->paperView().paperShown());
    EXPECT_TRUE(screen->topPanel().status().contains("stays in the machine"));
    EXPECT_FALSE(screen->visits().isEjecting()); // a later eject can run
}

} // namespace
