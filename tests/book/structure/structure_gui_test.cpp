/*
 * Drives the structure space of an opened book through the fixture's session, screen and store.
 * StructureTest opens an outline written in the line notation, where "P1[a b] c" means part P1
 * holding chapters a and b, followed by a top-level chapter c. Each test then acts through menu
 * entries, mouse, keys or session calls and calls settle() before it reads the results. It checks
 * the session's outline, placement and state, the widgets the tree draws, and what the store
 * reloads. The helpers look up the space, tree and rows again on every call, so they always reach
 * the current widgets.
 */
#include "book/book_fixture.h"

#include "book/objects/round_add_button.h"
#include "book/outline_memory.h"
#include "book/structure/outline_bar.h"
#include "book/structure/outline_drag.h"
#include "book/structure/outline_tree.h"
#include "book/structure/sheet_picker.h"
#include "book/structure/sheet_strip.h"
#include "book/structure/slide_aside.h"
#include "book/structure/structure_space.h"
#include "support/outline_lines.h"
#include "shell/platform/local_store.h"
#include "theme/metrics.h"
#include "theme/paper_menu.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

namespace qf::test {
namespace {

class StructureTest : public BookFixture {
protected:
    // The focus and the expanded ids go into the session state before openBook, so the structure
    // space is built with them. The line becomes the book's outline, and order supplies the sheet
    // placement.
    void openOutline(const QString &line, const StructureFocus &focus = {}, const QSet<QString> &expanded = {},
                     const Placement &order = {}) {
        session.state().structureFocus = focus;
        session.state().expandedIds = expanded;
        openBook("Atlas", [&](OpenBook &open) {
            open.structure = outlineOf(line);
            open.order = order;
        }, {}, spaceStructure);
    }

    // Returns the first StructureSpace under the fixture's windows, or null. Every lookup that
    // starts here yields null instead of crashing while no space exists.
    StructureSpace *space() const { return all<StructureSpace>().value(0); }
    OutlineTree *tree() const { return space() ? space()->tree() : nullptr; }
    OutlineRow *row(const QString &id) const { return tree() ? tree()->row(id) : nullptr; }
    Outline &structure() { return session.openBook()->structure; }

    // Triggers each add-menu action whose text matches exactly. An entry the menu lacks does
    // nothing, and settle runs either way.
    void choose(const QString &entry) {
        for (QAction *action : space()->addMenu()->actions())
            if (action->text() == entry) action->trigger();
        settle();
    }

    // The texts of the message boxes shown, which are then closed.
    QStringList takeMessages() {
        QStringList texts;
        for (QMessageBox *box : screen.findChildren<QMessageBox *>()) {
            if (!box->isVisible()) continue;
            texts << box->text();
            const QString folder = qEnvironmentVariable("BOOK_GRAB_DIR");
            if (!folder.isEmpty()) box->grab().save(folder + QStringLiteral("/structure-message.png"));
            box->close();
        }
        settle();
        return texts;
    }

    // The groups a chapter's strip draws, as "s1+s2" for a stack.
    QStringList drawn(const QString &chapter) const {
        QStringList groups;
        if (!tree()) return groups;
        for (SheetStrip *strip : tree()->findChildren<SheetStrip *>())
            if (strip->chapterId() == chapter)
                for (SheetView *view : strip->views()) groups << view->sheetIds().join('+');
        return groups;
    }

    // Settles first so pending writes reach the store. It then reloads the book and returns the
    // stored outline, not the session's copy.
    Outline onDisk() {
        settle();
        const OpenBook reopened = *awaitTask(store->loadBook(book().id));
        return reopened.structure;
    }

    // Returns an empty string for an unknown id, which looks the same as an empty title.
    QString titleOf(const QString &id) {
        for (const StructureItem &item : structure())
            if (item.id == id) return item.title;
        return {};
    }

    // Drags a row by its grip towards a point of the tree, looked up afresh as the eye follows what
    // slides aside, and lets go there.
    void dragRow(const QString &id, const std::function<QPoint()> &to) {
        OutlineGrip *grip = row(id)->bar()->grip();
        QTest::mousePress(grip, Qt::LeftButton, {}, grip->rect().center());
        OutlineTree *outline = tree();
        const QPoint from = grip->mapTo(outline, grip->rect().center());
        for (int step = 1; step <= 8; ++step) {
            QTest::mouseMove(outline, from + (to() - from) * step / 8);
            QCoreApplication::processEvents();
        }
        // Each wait lets a slide finish. The move that follows re-aims at the target, which may
        // have shifted because rows moved aside.
        for (int again = 0; again < 3; ++again) {
            QTest::qWait(SlideAside::durationMs + 50); // what gave way comes to rest
            QTest::mouseMove(outline, to());
        }
        QTest::mouseRelease(outline, Qt::LeftButton, {}, to());
        settle();
    }

    // Returns a point horizontally centred on the row's bar, `by` px below the bar's bottom edge,
    // mapped into tree coordinates. With a 30 px bar and by = 1, the point is 31 px down from the
    // bar's top.
    QPoint below(const QString &id, int by = 2) const {
        const QWidget *bar = row(id)->bar();
        return bar->mapTo(tree(), QPoint(bar->width() / 2, bar->height() + by));
    }
    // Measures against the whole row, strip included. With a 50 px row, at = 0.8 gives a point 40
    // px down.
    QPoint onRow(const QString &id, double at) const {
        const QWidget *whole = row(id);
        return whole->mapTo(tree(), QPoint(whole->width() / 2, int(whole->height() * at)));
    }
    // Measures against the bar only, so the fraction ignores any strip below it.
    QPoint onBar(const QString &id, double at) const {
        const QWidget *bar = row(id)->bar();
        return bar->mapTo(tree(), QPoint(bar->width() / 2, int(bar->height() * at)));
    }
};

// A new book starts empty. Choosing Chapter creates "Chapter 1" with its title field focused.
// Choosing Sheet then adds one sheet to that chapter without any message.
TEST_F(StructureTest, ANewBookAddsItsFirstChapterAndSheetWithoutASelection) {
    openOutline("");
    EXPECT_TRUE(labelTexts().contains("Empty so far. Add a part or a chapter."));
    EXPECT_EQ(space()->addButton()->accessibleName(), "Add");
    QStringList entries;
    for (QAction *action : space()->addMenu()->actions()) entries << action->text();
    EXPECT_EQ(entries, (QStringList{"Part", "Chapter", "Sheet", "From unsorted", "From the desk", "From a file"}));
    grab("structure-empty");

    choose("Chapter");
    ASSERT_EQ(structure().size(), 1);
    const QString chapter = structure()[0].id;
    EXPECT_EQ(lineOf(structure()), chapter);
    EXPECT_EQ(structure()[0].title, "Chapter 1");
    EXPECT_TRUE(store->isDirty());
    // The new chapter's title takes the focus, selected, ready to be typed over.
    auto *title = qobject_cast<OutlineTitle *>(QApplication::focusWidget());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->selectedText(), "Chapter 1");

    choose("Sheet");
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(session.openBook()->order.sheetsOf(chapter).size(), 1);
    // Settles so the session's write reaches the store before the book is reloaded.
    settle();
    const OpenBook reopened = *awaitTask(store->loadBook(book().id));
    EXPECT_EQ(reopened.order.sheetsOf(chapter), session.openBook()->order.sheetsOf(chapter));
    const std::optional<SheetRecord> sheet =
        awaitTask(store->loadSheet(book().folderName, session.openBook()->order.sheetsOf(chapter)[0]));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->sceneId, chapter);
    // Of the typewriter's page (the fixture's: 43 rows), not the nominal one.
    EXPECT_EQ(sheet->sheet.rows(), pageRowsFor(cellWidthPx, lineHeightPx));
    EXPECT_EQ(sheet->sheet.cols(), pageCols);
}

// Each case opens a fresh book. An empty message means the entry must add something; any other
// message must be the only one shown, and the counts must stay unchanged.
TEST_F(StructureTest, EntriesThatNeedASelectionSayWhich) {
    const struct {
        const char *outline;
        StructureFocus focus;
        const char *entry;
        QString message; // empty when the entry goes ahead
    } cases[] = {
        {"P1[a]", {}, "Sheet", ""},
        {"P1[] P2[]", {}, "Chapter", "Select a part to add the chapter to."},
        {"P1[] P2[]", {}, "Sheet", "Select a chapter to add to."},
        {"P1[] P2[]", {"P2", std::nullopt}, "Chapter", ""},
        {"P1[] P2[b]", {"P1", std::nullopt}, "Sheet", "Select a chapter to add to."},
        {"P1[] P2[b]", {"P1", std::nullopt}, "From unsorted", "Select a chapter to add to."},
        {"P1[] P2[b]", {"P1", std::nullopt}, "From the desk", "Select a chapter to add to."},
        {"a b", {}, "From unsorted", "Select a chapter to add to."},
        {"a b", {std::nullopt, "b"}, "Sheet", ""},
    };
    for (const auto &c : cases) {
        openOutline(c.outline, c.focus);
        const int sheets = countSheets(session.openBook()->order);
        const int items = int(structure().size());
        choose(c.entry);
        const QStringList told = takeMessages();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(told.isEmpty()) << c.outline << " " << c.entry;
            // Compares sums because Part and Chapter add an outline item, while Sheet and the
            // picker entries add sheets.
            EXPECT_GT(countSheets(session.openBook()->order) + structure().size(), sheets + items) << c.entry;
        } else {
            EXPECT_EQ(told, QStringList{c.message}) << c.outline << " " << c.entry;
            EXPECT_EQ(countSheets(session.openBook()->order), sheets);
            EXPECT_EQ(structure().size(), items);
        }
        // Closing the session makes the next openOutline start from a clean state.
        session.close();
    }
}

// Numbering counts what already sits in the same place. Two parts make the new one "Part 3", and
// four chapters in P1 make the new one "Chapter 5".
TEST_F(StructureTest, NewPartsAndChaptersAreNumberedInTheirPlace) {
    openOutline("P1[] P2[]");
    choose("Part");
    EXPECT_EQ(titleOf(structure().last().id), "Part 3");
    // The new part is focused and open; its chapter goes into it.
    const QString part = structure().last().id;
    EXPECT_EQ(session.state().structureFocus.partId, part);
    EXPECT_TRUE(session.state().expandedIds.contains(part));

    // Opening again replaces the book. With focus on P1, the new chapter goes into P1.
    openOutline("P1[a b c d] P2[e]", {"P1", std::nullopt});
    choose("Chapter");
    const Outline chapters = scenesOfPart(structure(), "P1");
    ASSERT_EQ(chapters.size(), 5);
    EXPECT_EQ(chapters.last().title, "Chapter 5");
    EXPECT_EQ(session.state().structureFocus.chapterId, chapters.last().id);
    EXPECT_TRUE(session.state().expandedIds.contains("P1"));
    ASSERT_TRUE(row(chapters.last().id));
    // Marked dirty, written by the next save.
    EXPECT_TRUE(store->isDirty());
}

// Cases: surrounding spaces are trimmed; an empty entry keeps the old title "a"; Escape throws the
// typed text away. In every case the field loses keyboard focus afterwards.
TEST_F(StructureTest, TitlesAreEditedInPlace) {
    const struct {
        const char *typed;
        Qt::Key key;
        QString title;
    } cases[] = {
        {"  Harbour ", Qt::Key_Return, "Harbour"},
        {"", Qt::Key_Return, "a"},          // empty: the old title
        {"Harbour", Qt::Key_Escape, "a"},   // Escape puts it back
    };
    for (const auto &c : cases) {
        openOutline("P1[a]", {"P1", "a"}, {"P1"});
        OutlineTitle *title = row("a")->bar()->title();
        title->setFocus();
        title->selectAll();
        // Backspace removes the selected text, so the typed text replaces the whole title. In the
        // empty case, the field is left blank when Return is pressed.
        QTest::keyClick(title, Qt::Key_Backspace);
        QTest::keyClicks(title, c.typed);
        QTest::keyClick(title, c.key);
        settle();
        EXPECT_EQ(titleOf("a"), c.title) << c.typed;
        EXPECT_EQ(title->text(), c.title) << c.typed;
        EXPECT_NE(QApplication::focusWidget(), title);
        // For the case whose title changes, reloading the book confirms the new title was written.
        if (c.title != "a") {
            EXPECT_EQ(scenesOfPart(onDisk(), "P1").value(0).title, c.title) << c.typed;
        }
        session.close();
    }

    // A part whose title was cleared in the outline gets the title "Part" when its field gains and
    // then loses focus. The redraw rebuilds the row so the field shows the empty title.
    openOutline("P1[a]", {}, {"P1"});
    structure()[0].title.clear();
    session.redraw();
    settle();
    OutlineTitle *title = row("P1")->bar()->title();
    title->setFocus();
    title->clearFocus();
    EXPECT_EQ(titleOf("P1"), "Part");
}

// The text is typed without Return. Switching to the journal space must still keep it in the
// outline.
TEST_F(StructureTest, ATitleTypedIsKeptWhenTheScreenRedraws) {
    openOutline("P1[a]", {"P1", std::nullopt}, {"P1"});
    OutlineTitle *title = row("P1")->bar()->title();
    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, "Shore");
    session.showSpace(spaceJournal);
    EXPECT_EQ(titleOf("P1"), "Shore");
}

// A click on a bar focuses its row and part. A chevron click opens or closes the row, and closing
// P1 removes the row for its chapter a.
TEST_F(StructureTest, ClicksFocusRowsAndChevronsOpenThem) {
    openOutline("P1[a] P2[b]", {}, {"P1"});
    QTest::mouseClick(row("a")->bar(), Qt::LeftButton, {}, QPoint(4, 4));
    settle();
    EXPECT_EQ(session.state().structureFocus.partId, "P1");
    EXPECT_EQ(session.state().structureFocus.chapterId, "a");
    EXPECT_TRUE(row("a")->bar()->isFocused());

    // A press on the title of a row that is not focused focuses the row, not the field.
    QTest::mouseClick(row("P2")->bar()->title(), Qt::LeftButton);
    settle();
    EXPECT_EQ(session.state().structureFocus.partId, "P2");
    EXPECT_EQ(session.state().structureFocus.chapterId, std::nullopt);
    EXPECT_FALSE(qobject_cast<OutlineTitle *>(QApplication::focusWidget()));

    QTest::mouseClick(row("P2")->bar()->chevron(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(session.state().expandedIds.contains("P2"));
    ASSERT_TRUE(row("b"));
    QTest::mouseClick(row("P1")->bar()->chevron(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(session.state().expandedIds.contains("P1"));
    EXPECT_FALSE(row("a"));
    EXPECT_EQ(session.state().structureFocus.partId, "P1");
}

// Closed rows point at -45 degrees and open rows at 45. A click makes the new chevron start from
// the old angle and then turn to the other one.
TEST_F(StructureTest, AChevronTurnsWhenItsRowOpensOrCloses) {
    const struct {
        QSet<QString> expanded;
        double from, to; // degrees: -45 points right (closed), 45 down (open)
    } cases[] = {{{}, -45, 45}, {{"P1"}, 45, -45}};
    for (const auto &c : cases) {
        openOutline("P1[a] P2[b]", {}, c.expanded);
        row("P1")->bar()->chevron()->click();
        // Drawn anew (shown on the next turn of the event loop, which is not taken here), it starts from
        // where the old one pointed; the others rest where they point.
        StructureSpace *drawn = nullptr;
        for (StructureSpace *each : screen.findChildren<StructureSpace *>())
            if (!each->testAttribute(Qt::WA_WState_ExplicitShowHide)) drawn = each;
        ASSERT_TRUE(drawn);
        OutlineChevron *turned = drawn->tree()->row("P1")->bar()->chevron();
        EXPECT_EQ(turned->angle(), c.from);
        // P2 is closed in both cases, so its chevron stays at -45.
        EXPECT_EQ(drawn->tree()->row("P2")->bar()->chevron()->angle(), -45);
        EXPECT_TRUE(QTest::qWaitFor([&] { return turned->angle() == c.to; }));
        session.close();
    }
}

// Dragging a below b: b starts from its drawn place and slides up into a's old place.
TEST_F(StructureTest, RowsPassedSlideAsideToWhereTheyRest) {
    openOutline("a b c", {}, {});
    const QPoint aWas = row("a")->pos(), bWas = row("b")->pos();
    OutlineGrip *grip = row("a")->bar()->grip();
    QTest::mousePress(grip, Qt::LeftButton, {}, grip->rect().center());
    ASSERT_TRUE(tree()->drag());
    // Past 65 % of b: the placeholder goes below it, and b sets off from where it was drawn.
    tree()->drag()->move(tree()->mapToGlobal(onRow("b", 0.8)));
    EXPECT_EQ(row("b")->pos(), bWas);
    EXPECT_TRUE(QTest::qWaitFor([&] { return row("b")->pos() == aWas; }));
    QTest::mouseRelease(tree(), Qt::LeftButton, {}, onRow("b", 0.5));
    settle();
    EXPECT_EQ(lineOf(structure()), "b a c");
}

// Four drops are covered: a chapter into another open part, a chapter into a closed part, a part
// above another part, and a drop at the starting place.
TEST_F(StructureTest, RowsAreDraggedByTheirGrips) {
    // A chapter out of one part into another, at the drop position; the first part keeps its others.
    openOutline("P1[a b c] P2[d e]", {}, {"P1", "P2"});
    // Aiming at 90 % of e's row puts b after e, as the last chapter of P2.
    dragRow("b", [&] { return onRow("e", 0.9); });
    EXPECT_EQ(lineOf(structure()), "P1[a c] P2[d e b]");
    EXPECT_EQ(lineOf(onDisk()), "P1[a c] P2[d e b]");

    // Into a closed part: it becomes its first chapter.
    openOutline("P1[a b] P2[c]", {}, {"P1"});
    // One pixel below the closed P2's bar lands inside P2, so a is inserted ahead of c.
    dragRow("a", [&] { return below("P2", 1); });
    EXPECT_EQ(lineOf(structure()), "P1[b] P2[a c]");

    // A part above another.
    openOutline("P1[a] P2[b] c", {}, {});
    // The upper fifth of P1's bar places P2 before P1.
    dragRow("P2", [&] { return onBar("P1", 0.2); });
    EXPECT_EQ(lineOf(structure()), "P2[b] P1[a] c");

    // A drop at the starting place changes nothing and writes nothing.
    openOutline("P1[a] P2[b]", {}, {});
    dragRow("P1", [&] { return onBar("P1", 0.5); });
    EXPECT_EQ(lineOf(structure()), "P1[a] P2[b]");
    // The reloaded outline is empty, which shows the drop wrote nothing to the store.
    EXPECT_EQ(lineOf(onDisk()), "");
}

// P2 is held over chapter a's bar inside the open P1. The placeholder must stay a direct child of
// the tree, not of P1's body, and releasing the mouse leaves the outline as it was.
TEST_F(StructureTest, APartIsNeverDroppedIntoAPart) {
    openOutline("P1[a] P2[b]", {}, {"P1", "P2"});
    OutlineGrip *grip = row("P2")->bar()->grip();
    QTest::mousePress(grip, Qt::LeftButton, {}, grip->rect().center());
    const QPoint inBody = onBar("a", 0.5);
    QTest::mouseMove(tree(), inBody);
    QCoreApplication::processEvents();
    ASSERT_TRUE(tree()->drag());
    EXPECT_EQ(tree()->drag()->placeholder()->parentWidget(), tree());
    grab("structure-row-drag");
    QTest::mouseRelease(tree(), Qt::LeftButton, {}, inBody);
    settle();
    EXPECT_EQ(lineOf(structure()), "P1[a] P2[b]");
}

// Cases: Up swaps a row with the one before it. Left moves a chapter out of its part to just after
// that part. Right moves a top-level chapter into the part before it, as its last chapter. Down
// moves a part past the next row.
TEST_F(StructureTest, AltAndTheArrowsMoveTheFocusedRow) {
    const struct {
        const char *row;
        Qt::Key key;
        const char *expected;
    } cases[] = {
        {"b", Qt::Key_Up, "P1[b a] c"},
        {"a", Qt::Key_Left, "P1[b] a c"},
        {"c", Qt::Key_Right, "P1[a b c]"},
        {"P1", Qt::Key_Down, "c P1[a b]"},
        {"a", Qt::Key_Up, "P1[a b] c"}, // already first: nothing
    };
    for (const auto &c : cases) {
        openOutline("P1[a b] c", {}, {"P1"});
        // The grip takes the focus the way Tab would give it. The key then goes to whatever widget
        // holds focus.
        row(c.row)->bar()->grip()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), c.key, Qt::AltModifier);
        settle();
        EXPECT_EQ(lineOf(structure()), c.expected) << c.row;
        // The moved row keeps the keyboard, so it can go on moving.
        QWidget *focused = QApplication::focusWidget();
        ASSERT_TRUE(focused) << c.row;
        EXPECT_TRUE(row(c.row)->isAncestorOf(focused)) << c.row;
        session.close();
    }
}

TEST_F(StructureTest, PickersOfferStacksWholeAndLeaveTheDeskAsItIs) {
    // A sheet of the typed text, in the stack given (none when empty), saved in the open book.
    const auto sheet = [this](const QString &text, const QString &stack) {
        // Each character of the text is imprinted in row 6, one column at a time from column 10.
        // An empty text leaves the sheet blank, and an empty stack leaves stackId unset.
        SheetRecord record = newSheetRecord();
        if (!stack.isEmpty()) record.stackId = stack;
        for (int col = 0; col < text.size(); ++col)
            record.sheet.imprint(6, 10 + col, {text.mid(col, 1), 0.8, 0, 0, 0, 0.9, Ribbon::Black});
        awaitTask(store->saveSheet(book().folderName, record));
        return record.id;
    };
    openOutline("P1[a]", {"P1", "a"}, {"P1", "a"});
    const QString single = sheet("", "");
    const QString first = sheet("It was late", "S");
    const QString second = sheet("and later", "S");
    const QString onDesk = sheet("A note", "");
    // Three unsorted sheets: a blank single and a two-sheet stack S. The desk holds one paper that
    // refers to the onDesk sheet.
    session.openBook()->order.unsorted = {single, first, second};
    session.openBook()->desk.items = {{"paper-1", QString(kindPaper), 0, 0, {}, {}, {}, {}, std::nullopt, onDesk, std::nullopt, 0}};
    session.state().stackMap = {{first, "S"}, {second, "S"}};

    choose("From unsorted");
    SheetPicker *picker = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (picker = screen.findChild<SheetPicker *>()) != nullptr; }));
    QStringList rows;
    for (QCheckBox *check : picker->checks()) rows << check->text();
    // The stack is offered once, showing its sheet count and the text of its first sheet. The
    // single blank sheet is listed as "Blank sheet".
    EXPECT_EQ(rows, (QStringList{"Blank sheet", "Stack (2 sheets) \u00b7 It was late"}));
    grab("structure-from-unsorted");
    // This saved image goes to BOOK_GRAB_DIR, or to /tmp when that variable is unset.
    picker->grab().save(qEnvironmentVariable("BOOK_GRAB_DIR", "/tmp") + "/structure-picker.png");
    picker->checks()[1]->setChecked(true);
    for (QPushButton *button : picker->findChildren<QPushButton *>())
        if (button->text().compare("Add", Qt::CaseInsensitive) == 0) button->click();
    // Taken in once the stacks are read afresh.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !session.openBook()->order.sheetsOf("a").isEmpty(); }));
    settle();
    // Picking the stack moves both of its sheets, in stack order, and leaves the single sheet in
    // Unsorted.
    EXPECT_EQ(session.openBook()->order.sheetsOf("a"), (QStringList{first, second}));
    EXPECT_EQ(session.openBook()->order.unsorted, QStringList{single});

    // From the desk: the sheet joins the chapter and its paper stays.
    choose("From the desk");
    ASSERT_TRUE(QTest::qWaitFor([&] {
        picker = screen.findChild<SheetPicker *>();
        return picker && picker->isVisible();
    }));
    ASSERT_EQ(picker->checks().size(), 1);
    EXPECT_EQ(picker->checks()[0]->text(), "A note");
    picker->checks()[0]->setChecked(true);
    for (QPushButton *button : picker->findChildren<QPushButton *>())
        if (button->text().compare("Add", Qt::CaseInsensitive) == 0) button->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.openBook()->order.sheetsOf("a").size() == 3; }));
    settle();
    EXPECT_EQ(session.openBook()->order.sheetsOf("a"), (QStringList{first, second, onDesk}));
    // The desk sheet is appended after the stack, and the desk keeps its one paper.
    EXPECT_EQ(session.openBook()->desk.items.size(), 1);

    // Nothing to pick: a message says so.
    session.openBook()->order.unsorted.clear();
    choose("From unsorted");
    EXPECT_EQ(takeMessages(), QStringList{"No sheets in Unsorted."});
}

// Each case saves the starting stack files and restacks, then changes the files without telling
// the session and acts. The strip must show the groups read from the changed files. In the first
// case, s2 and t1 now share stack S, so moving t1 into a shows "s2+t1".
TEST_F(StructureTest, StacksAreReadAgainWhenSheetsAreTakenInOrMoved) {
    using Stacks = QHash<QString, std::optional<QString>>;
    const Stacks none{{"s1", {}}, {"s2", {}}, {"t1", {}}, {"u1", {}}, {"u2", {}}};
    const struct {
        const char *name;
        Stacks opened, changed; // the sheet files when the book opens, and after
        std::function<void(BookSession &)> act;
        QString chapter;
        QStringList expected;
    } cases[] = {
        {"a move forms a stack", none, {{"s2", "S"}, {"t1", "S"}},
         [](BookSession &s) { s.moveSheets({"t1"}, "a", std::nullopt); }, "a", {"s1", "s2+t1"}},
        {"a stack undone meanwhile shows apart", {{"s1", "S"}, {"s2", "S"}}, {{"s1", {}}, {"s2", {}}},
         [](BookSession &s) { s.moveSheets({"t1"}, "a", std::nullopt); }, "a", {"s1", "s2", "t1"}},
        {"sheets taken in come with their whole stack", none, {{"u1", "U"}, {"u2", "U"}},
         [](BookSession &s) { s.assignSheets({"u2"}, "b"); }, "b", {"t1", "u1+u2"}},
    };
    for (const auto &c : cases) {
        Placement order;
        order.listOf("a") = {"s1", "s2"};
        order.listOf("b") = {"t1"};
        order.unsorted = {"u1", "u2"};
        openOutline("a b", {}, {"a", "b"}, order);
        // Saving none first clears every sheet's stack, then the case's opened map sets its
        // starting stacks. The restack reads those files into the session.
        saveSheets(*session.openBook(), none);
        saveSheets(*session.openBook(), c.opened);
        awaitTask(session.restack());
        // Changed behind the outline's back, as a visit to the typewriter or an edit of the mirror does.
        saveSheets(*session.openBook(), c.changed);
        c.act(session);
        EXPECT_TRUE(QTest::qWaitFor([&] { return drawn(c.chapter) == c.expected; })) << c.name;
        EXPECT_EQ(drawn(c.chapter), c.expected) << c.name;
        session.close();
    }
}

// Open chapters a and c show their strips. Closed chapters show a count instead, and an open
// chapter with no sheets shows the drop hint. The top-level chapter d is closed, so it shows "No
// sheets".
TEST_F(StructureTest, ClosedChaptersCountTheirSheetsAndAnOpenEmptyOneShowsWhereSheetsGo) {
    Placement order;
    order.listOf("a") = {"s1"};
    order.listOf("b") = {"s2", "s3"};
    openOutline("P1[a b c] d", {}, {"P1", "a", "c"}, order);
    const auto strip = [&](const QString &chapter) -> SheetStrip * {
        for (SheetStrip *shown : tree()->findChildren<SheetStrip *>())
            if (shown->chapterId() == chapter) return shown;
        return nullptr;
    };
    const struct {
        const char *chapter;
        bool open;
        QString note;
    } cases[] = {
        {"a", true, ""},                   // its sheet shows
        {"b", false, "2 sheets"},
        {"c", true, SheetStrip::dropHint}, // open, nothing in it
        {"d", false, "No sheets"},
    };
    for (const auto &c : cases) {
        ASSERT_NE(strip(c.chapter), nullptr) << c.chapter;
        EXPECT_EQ(strip(c.chapter)->isOpen(), c.open) << c.chapter;
        EXPECT_EQ(strip(c.chapter)->note(), c.note) << c.chapter;
    }
    // The empty open strip keeps a band at least 2.5 rem tall to drop sheets on.
    EXPECT_GE(strip("c")->band()->height(), int(theme::rem(2.5)));
    grab("structure-counts-and-drop-hint");
}

// The book's last place names chapter a and a sheet that is not in a's list. While a is open, that
// sheet is drawn apart from the strip's views. While a is closed, the note counts it separately.
TEST_F(StructureTest, TheChaptersSheetLeftInTheTypewriterLiesLastInItsStrip) {
    const auto open = [&](bool expanded) {
        session.state().expandedIds = expanded ? QSet<QString>{"P1", "a"} : QSet<QString>{"P1"};
        openBook("Atlas", [&](OpenBook &book) {
            book.structure = outlineOf("P1[a b]");
            book.order.listOf("a") = {"s1"};
            book.book.lastPlace.sceneId = "a";
            book.book.lastPlace.sheetId = "in-machine";
        }, {}, spaceStructure);
    };
    open(true);
    SheetStrip *strip = nullptr;
    for (SheetStrip *shown : tree()->findChildren<SheetStrip *>())
        if (shown->chapterId() == "a") strip = shown;
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(drawn("a"), QStringList{"s1"}); // not one of the chapter's sheets to drag or move
    ASSERT_NE(strip->sheetInTypewriter(), nullptr);
    EXPECT_EQ(strip->sheetInTypewriter()->sheetIds(), QStringList{"in-machine"});
    EXPECT_EQ(strip->sheetInTypewriter()->accessibleName(), "Sheet in the typewriter");
    EXPECT_EQ(strip->views().size(), 1);

    open(false);
    for (SheetStrip *shown : tree()->findChildren<SheetStrip *>())
        if (shown->chapterId() == "a") EXPECT_EQ(shown->note(), "1 sheet · 1 in the typewriter");
}

// Both runs share one LocalStore file through the hooks, so the open rows saved by the first run
// are read by the second.
TEST_F(StructureTest, OpenRowsAreRememberedFromRunToRun) {
    LocalStore local(dir.filePath("local-values.json"));
    BookSession::FrameHooks hooks;
    hooks.local = &local;
    openOutline("P1[a b] c");
    // Takes a copy of the opened book so the two inner sessions can open the same book.
    const OpenBook book = *session.openBook();
    {
        BookScreen firstRun;
        // This local session shadows the fixture's one and is destroyed at the end of the block.
        BookSession session(firstRun, hooks);
        session.open(book, {}, store, spaceStructure);
        session.toggleStructureRow("P1", "P1", std::nullopt);
        session.toggleStructureRow("b", "P1", "b");
        session.toggleStructureRow("c", std::nullopt, "c");
        // Toggles: P1 opens, b opens, c opens and then closes, so only P1 and b remain open.
        session.toggleStructureRow("c", std::nullopt, "c"); // closed again
    }
    BookScreen secondRun;
    BookSession session(secondRun, hooks);
    session.open(book, {}, store, spaceStructure);
    EXPECT_EQ(session.state().expandedIds, (QSet<QString>{"P1", "b"}));
    // Another book's rows are its own; a damaged value remembers nothing and breaks nothing.
    EXPECT_TRUE(rememberedOpenRows(local, "another book").isEmpty());
    local.setValue(openRowsKey, "{ not json");
    // A value that is not valid JSON yields an empty set instead of an error.
    EXPECT_TRUE(rememberedOpenRows(local, book.book.id).isEmpty());
    rememberOpenRows(local, book.book.id, {"a"});
    EXPECT_EQ(rememberedOpenRows(local, book.book.id), QSet<QString>{"a"});
}

TEST_F(StructureTest, TwoPartsWithChaptersLook) {
    openOutline("P1[a b] c P2[d]", {"P1", "b"}, {"P1", "b", "c"});
    grab("structure-two-parts");
    // A layout of two parts with chapters must keep the tree no wider than OutlineTree::maxWidth.
    EXPECT_EQ(tree()->width() <= OutlineTree::maxWidth, true);
}

} // namespace
} // namespace qf::test
