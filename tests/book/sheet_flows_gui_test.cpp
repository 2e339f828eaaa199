/*
 * Tests session flows that move sheets between stacks, desk papers, the cut pile and the unsorted
 * list: gluing, unstacking, cutting, restoring and adding sheets. Each test first saves sheets,
 * order, desk and cut records through the real store, then opens the book and runs one session
 * call. The result is checked by loading order, desk, sheet files and cut records afresh,
 * alongside the session's in-memory state. Setting the fixture's ids and clock beforehand fixes
 * the "entry-N" ids and times the session hands out.
 */
#include "book_fixture.h"

#include "book/objects/sheet_view.h"
#include "book/space_rail.h"
#include "book/unsorted/cut_pile.h"
#include "book/unsorted/cut_space.h"
#include "book/unsorted/unsorted_desk.h"
#include "model/desk/desk_items.h"
#include "storage/text_import_pages.h"

#include <QSignalSpy>

namespace qf::test {
namespace {

// Gluing, unstacking, cutting and restoring on a book of the real store, checked in the files by
// reading the book afresh.
class SheetFlowsTest : public BookFixture {
protected:
    // What a flow may change on file: the sheet order, the desk and the cut records.
    struct Stored {
        Placement order;
        Desk desk;
        QList<CutRecord> cuts;
    };

    QString folder() { return book().folderName; }

    // Sheets saved to the book's folder before it opens, with their stacks, then laid out by `prepare`.
    void openWithSheets(const QHash<QString, std::optional<QString>> &stacks,
                        const std::function<void(OpenBook &)> &prepare, QList<CutRecord> cuts = {}) {
        // The cut records are handed to openBook as well as saved to the folder.
        openBook("Glue", [&](OpenBook &open) {
            saveSheets(open, stacks);
            prepare(open);
            awaitTask(store->saveOrder(open.book.folderName, open.order));
            awaitTask(store->saveDesk(open.book.folderName, open.desk));
            for (const CutRecord &cut : cuts) awaitTask(store->saveCut(open.book.folderName, cut));
        }, cuts);
        awaitTask(session.restack());
    }

    Stored reread() {
        std::optional<OpenBook> again = awaitTask(store->loadBook(book().id));
        EXPECT_TRUE(again);
        // Order and desk come from a fresh load of the book; the cut records come from their own
        // load.
        return {again->order, again->desk, awaitTask(store->loadCut(folder()))};
    }

    std::optional<QString> storedStack(const QString &sheetId) {
        const std::optional<SheetRecord> record = awaitTask(store->loadSheet(folder(), sheetId));
        EXPECT_TRUE(record) << sheetId.toStdString();
        // Gives nullopt when the sheet cannot be loaded. storedStacks writes "-" for nullopt.
        return record ? record->stackId : std::nullopt;
    }

    QStringList storedStacks(const QStringList &sheetIds) {
        QStringList stacks;
        for (const QString &id : sheetIds) stacks.append(storedStack(id).value_or("-"));
        return stacks;
    }

    // Built with newPaper and a generator that always returns the given id. sheetIds is set only
    // for more than one sheet.
    static DeskItem paper(const QString &id, QPointF at, const QStringList &sheetIds) {
        DeskItem item = newPaper(at, sheetIds.first(), 0, [id] { return id; });
        if (sheetIds.size() > 1) item.sheetIds = sheetIds;
        return item;
    }

    static QStringList itemIds(const Desk &desk) {
        QStringList ids;
        for (const DeskItem &item : desk.items) ids.append(item.id);
        return ids;
    }
};

TEST_F(SheetFlowsTest, GluingJoinsTheListsAndStacksTheSheets) {
    struct Case {
        const char *what;
        QStringList dragged;
        QStringList targets;
        QStringList order;  // unsorted afterwards
        QStringList stacks; // of a, b, c, d afterwards ("-" for none)
    };
    // Gluing d onto stack b, c gives it stack X. Gluing a onto d makes a new stack "entry-1" with
    // the target first, so a moves right after d. Gluing b onto its own stack, or nothing at all,
    // changes nothing.
    const QList<Case> cases{
        {"a single onto a stack takes its id", {"d"}, {"b", "c"}, {"a", "b", "c", "d"}, {"-", "X", "X", "X"}},
        {"two singles make a new stack, target first", {"a"}, {"d"}, {"b", "c", "d", "a"}, {"entry-1", "X", "X", "entry-1"}},
        {"onto itself nothing happens", {"b"}, {"b", "c"}, {"a", "b", "c", "d"}, {"-", "X", "X", "-"}},
        {"without dragged sheets nothing happens", {}, {"d"}, {"a", "b", "c", "d"}, {"-", "X", "X", "-"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Reset so the first new stack id is "entry-1" in every case.
        ids = 0;
        openWithSheets({{"a", {}}, {"b", "X"}, {"c", "X"}, {"d", {}}},
                       [](OpenBook &open) { open.order.unsorted = {"a", "b", "c", "d"}; });
        awaitTask(session.glueSheets(c.dragged, c.targets));
        EXPECT_EQ(reread().order.unsorted, c.order);
        EXPECT_EQ(session.openBook()->order.unsorted, c.order);
        EXPECT_EQ(storedStacks({"a", "b", "c", "d"}), c.stacks);
    }
}

TEST_F(SheetFlowsTest, GluingDeskPapersMergesThemAndFilesTheSheetsUnsorted) {
    openWithSheets({{"p", {}}, {"q", {}}, {"u", {}}}, [](OpenBook &open) {
        open.order.unsorted = {"u"};
        open.desk.items = {paper("paper-p", {40, 40}, {"p"}), paper("paper-q", {400, 40}, {"q"})};
    });
    // Paper p keeps its id and takes in q. Both sheets go to the end of unsorted, after u and
    // target first, and share one new stack.
    awaitTask(session.glueSheets({"q"}, {"p"}));
    const Stored stored = reread();
    EXPECT_EQ(stored.order.unsorted, QStringList({"u", "p", "q"}));
    ASSERT_EQ(stored.desk.items.size(), 1);
    EXPECT_EQ(stored.desk.items.first().id, "paper-p");
    EXPECT_EQ(paperSheetIds(stored.desk.items.first()), QStringList({"p", "q"}));
    EXPECT_EQ(storedStack("p"), storedStack("q"));
    EXPECT_TRUE(storedStack("p"));
}

TEST_F(SheetFlowsTest, UnstackingAPaperLaysEachSheetOnItsOwnPaperBesideTheLast) {
    openWithSheets({{"a", "S"}, {"b", "S"}, {"c", "S"}}, [](OpenBook &open) {
        open.desk.items = {paper("pile", {100, 100}, {"a", "b", "c"})};
    });
    awaitTask(session.unstackSheets("S", {"a", "b", "c"}));
    const Stored stored = reread();
    QList<QPointF> places;
    QStringList sheets;
    for (const DeskItem &item : stored.desk.items) {
        places.append({item.x, item.y});
        sheets.append(paperSheetIds(item));
    }
    // The freed sheets are laid out 141 px apart to the right, starting from the pile at 100: 100,
    // 241, 382.
    EXPECT_EQ(places, (QList<QPointF>{{100, 100}, {241, 100}, {382, 100}}));
    EXPECT_EQ(sheets, QStringList({"a", "b", "c"}));
    EXPECT_EQ(storedStacks({"a", "b", "c"}), QStringList({"-", "-", "-"}));
    // No sheet is left in a stack.
    EXPECT_TRUE(session.state().stackMap.isEmpty());
}

TEST_F(SheetFlowsTest, UnstackingFreesOnlyTheSheetsOfThatStackAndKeepsTheOrder) {
    openWithSheets({{"a", "S"}, {"b", "S"}, {"c", "T"}},
                   [](OpenBook &open) { open.order.unsorted = {"c", "a", "b"}; });
    // c is passed too, but it belongs to stack T, so only the S sheets are freed.
    awaitTask(session.unstackSheets("S", {"a", "b", "c"}));
    EXPECT_EQ(reread().order.unsorted, QStringList({"c", "a", "b"}));
    EXPECT_EQ(storedStacks({"a", "b", "c"}), QStringList({"-", "-", "T"}));
}

TEST_F(SheetFlowsTest, CuttingAStackFromAChapterAndRestoringItMakesOneNewStackAtTheEndOfUnsorted) {
    openWithSheets({{"a", "S"}, {"b", "S"}, {"c", "S"}, {"u", {}}}, [](OpenBook &open) {
        open.order.unsorted = {"u"};
        open.order.listOf("chapter") = {"a", "b", "c"};
    });
    clock = 5000;
    // As text, the ids sort entry-10, entry-11, entry-9, so only counting order keeps a, b, c in
    // place.
    ids = 8; // cut ids entry-9, entry-10, entry-11: counting order is not their text order
    awaitTask(session.cutSheets({"a", "b", "c"}, "Structure"));
    Stored stored = reread();
    EXPECT_TRUE(stored.order.sheetsOf("chapter").isEmpty());
    ASSERT_EQ(stored.cuts.size(), 3);
    for (const CutRecord &cut : stored.cuts) {
        EXPECT_EQ(cut.origin, "Structure");
        EXPECT_EQ(cut.cutAt, 5000);
        const SheetRecord &copy = std::get<SheetRecord>(cut.payload);
        // Each cut copy drops its stack id and is marked completed at the clock time.
        EXPECT_FALSE(copy.stackId);
        EXPECT_EQ(copy.completedAt, 5000);
    }
    EXPECT_EQ(storedStacks({"a", "b", "c"}), QStringList({"S", "S", "S"})); // the sheets' own files stay
    EXPECT_EQ(session.state().cutRecords.size(), 3);

    session.showSpace(spaceCut);
    settle();
    ASSERT_EQ(all<CutSpace>().size(), 1);
    const QList<QWidget *> objects = all<CutSpace>().first()->objects();
    ASSERT_EQ(objects.size(), 1);
    EXPECT_EQ(objects.first()->accessibleName(), "Stack of 3 sheets");
    EXPECT_EQ(static_cast<SheetView *>(objects.first())->sheetIds(), QStringList({"a", "b", "c"}));

    // As the pile's "Restore" does: its records in pile order.
    awaitTask(session.restoreCuts(groupCutPile(stored.cuts).first().recordIds()));
    stored = reread();
    // The restored sheets come after u, all sharing a new stack that is neither S nor none.
    EXPECT_EQ(stored.order.unsorted, QStringList({"u", "a", "b", "c"}));
    EXPECT_TRUE(stored.cuts.isEmpty());
    const QStringList stacks = storedStacks({"a", "b", "c"});
    EXPECT_NE(stacks.first(), "S");
    EXPECT_NE(stacks.first(), "-");
    EXPECT_EQ(stacks, QStringList(3, stacks.first()));
    EXPECT_EQ(session.state().stackMap.value("a"), stacks.first());
}

TEST_F(SheetFlowsTest, CuttingTakesWholePapersAndTheirThreadsOffTheDesk) {
    openWithSheets({{"a", "S"}, {"b", "S"}, {"c", {}}}, [](OpenBook &open) {
        open.order.unsorted = {"a", "b", "c"};
        DeskItem note = newSticker({600, 40}, defaultStickerColor, 0, [] { return QStringLiteral("note"); });
        // Cutting only a still takes the whole glued paper off the desk, together with l1, which
        // touches it. Sheet b stays in unsorted.
        open.desk.items = {paper("glued", {40, 40}, {"a", "b"}), paper("other", {300, 40}, {"c"}), note};
        open.desk.links = {{"l1", "glued", "note", "e", "w"}, {"l2", "other", "note", "e", "w"}};
    });
    awaitTask(session.cutSheets({"a"}, "Unsorted"));
    const Stored stored = reread();
    EXPECT_EQ(stored.order.unsorted, QStringList({"b", "c"}));
    EXPECT_EQ(itemIds(stored.desk), QStringList({"other", "note"}));
    ASSERT_EQ(stored.desk.links.size(), 1);
    EXPECT_EQ(stored.desk.links.first().id, "l2");
}

TEST_F(SheetFlowsTest, ASheetThatCannotBeReadIsLeftWhereItIs) {
    openWithSheets({{"a", {}}}, [](OpenBook &open) { open.order.unsorted = {"a", "missing"}; });
    // "missing" has no file, so it stays in unsorted and only a is cut.
    awaitTask(session.cutSheets({"missing", "a"}, "Unsorted"));
    const Stored stored = reread();
    EXPECT_EQ(stored.order.unsorted, QStringList{"missing"});
    ASSERT_EQ(stored.cuts.size(), 1);
    EXPECT_EQ(std::get<SheetRecord>(stored.cuts.first().payload).id, "a");
}

TEST_F(SheetFlowsTest, SheetsCutApartAreEntriesApartNewestFirstAndCountedOnTheRail) {
    openWithSheets({{"a", {}}, {"b", {}}}, [](OpenBook &open) { open.order.unsorted = {"a", "b"}; });
    session.showSpace(spaceCut);
    settle();
    EXPECT_TRUE(labelTexts().contains("Empty."));
    EXPECT_TRUE(find<RailItem>("Cut"));

    clock = 1000;
    awaitTask(session.cutSheets({"a"}, "Unsorted"));
    clock = 2000;
    awaitTask(session.cutSheets({"b"}, "Unsorted"));
    settle();
    // The rail entry shows the count of cuts. Objects run newest first by clock: b (2000) before a
    // (1000).
    EXPECT_TRUE(find<RailItem>("Cut (2)"));
    EXPECT_FALSE(labelTexts().contains("Empty."));
    const QList<QWidget *> objects = all<CutSpace>().first()->objects();
    ASSERT_EQ(objects.size(), 2);
    EXPECT_EQ(static_cast<SheetView *>(objects[0])->sheetIds(), QStringList{"b"});
    EXPECT_EQ(static_cast<SheetView *>(objects[1])->sheetIds(), QStringList{"a"});
    EXPECT_EQ(static_cast<SheetView *>(objects[0])->previewText(0).trimmed(), "Text of b");
}

TEST_F(SheetFlowsTest, ASheetRestoredAloneComesBackWithoutAStack) {
    openWithSheets({{"a", "S"}, {"b", "S"}}, [](OpenBook &open) { open.order.unsorted = {"a", "b"}; });
    clock = 1000;
    awaitTask(session.cutSheets({"a", "b"}, "Unsorted"));
    const QList<CutRecord> cuts = session.state().cutRecords;
    ASSERT_EQ(cuts.size(), 2);
    // Restoring one of two stacked sheets cut together brings it back with no stack, while the
    // other stays cut.
    awaitTask(session.restoreCuts({cuts.first().id}));
    const Stored stored = reread();
    const QString restored = std::get<SheetRecord>(cuts.first().payload).id;
    EXPECT_EQ(stored.order.unsorted, QStringList{restored});
    EXPECT_FALSE(storedStack(restored));
    EXPECT_EQ(stored.cuts.size(), 1);
}

TEST_F(SheetFlowsTest, AStickerCutWithItsThreadsComesBackAloneAtItsPlace) {
    openWithSheets({{"a", {}}}, [](OpenBook &open) {
        DeskItem sticker = newSticker({320, 210}, "#a8d4f0", 0, [] { return QStringLiteral("sticker"); });
        sticker.text = "Call the harbour master";
        open.desk.items = {paper("left", {40, 40}, {"a"}), sticker,
                           newSticker({700, 40}, defaultStickerColor, 0, [] { return QStringLiteral("right"); })};
        open.desk.links = {{"l1", "left", "sticker", "e", "w"}, {"l2", "sticker", "right", "e", "w"},
                           {"l3", "left", "right", "n", "n"}};
    });
    // An id not on the desk produces no cut record.
    awaitTask(session.cutDeskItem("nowhere"));
    EXPECT_TRUE(reread().cuts.isEmpty());

    // Cutting the sticker also removes l1 and l2, which touch it. l3, between left and right,
    // stays.
    awaitTask(session.cutDeskItem("sticker"));
    Stored stored = reread();
    EXPECT_EQ(itemIds(stored.desk), QStringList({"left", "right"}));
    ASSERT_EQ(stored.desk.links.size(), 1);
    ASSERT_EQ(stored.cuts.size(), 1);
    EXPECT_EQ(cutKind(stored.cuts.first()), "sticker");
    EXPECT_EQ(stored.cuts.first().origin, "Desk");

    session.showSpace(spaceCut);
    settle();
    const QList<QWidget *> objects = all<CutSpace>().first()->objects();
    ASSERT_EQ(objects.size(), 1);
    EXPECT_EQ(objects.first()->accessibleName(), "Card");
    EXPECT_EQ(static_cast<CutCard *>(objects.first())->text(), "Call the harbour master");
    grab("cut-sticker");

    // Restoring twice brings back one sticker.
    awaitTask(session.restoreCuts({stored.cuts.first().id, stored.cuts.first().id}));
    stored = reread();
    EXPECT_EQ(itemIds(stored.desk), QStringList({"left", "right", "sticker"}));
    const DeskItem &back = stored.desk.items.last();
    EXPECT_EQ(QPointF(back.x, back.y), QPointF(320, 210));
    EXPECT_EQ(back.color, "#a8d4f0");
    EXPECT_EQ(back.text, "Call the harbour master");
    // The sticker's threads are not restored: only l3 remains.
    EXPECT_EQ(stored.desk.links.size(), 1);
    EXPECT_TRUE(stored.cuts.isEmpty());
}

TEST_F(SheetFlowsTest, AnOldNoteStaysOnThePile) {
    LegacyNote note{"note", std::nullopt, "Remember the lighthouse", {}, std::nullopt, 10};
    // A cut record holding a LegacyNote stays on the pile after a restore, both on file and in the
    // session.
    openWithSheets({}, [](OpenBook &) {}, {CutRecord{"old-note", "Desk", 10, note}});
    awaitTask(session.restoreCuts({"old-note"}));
    ASSERT_EQ(reread().cuts.size(), 1);
    EXPECT_EQ(session.state().cutRecords.size(), 1);
}

TEST_F(SheetFlowsTest, AddingASheetFilesABlankOfTheMachinesSizeUnsorted) {
    // The machine's page is the fixture's: 43 rows, not the nominal 70.
    openWithSheets({{"a", {}}}, [](OpenBook &open) { open.order.unsorted = {"a"}; });
    awaitTask(session.addUnsortedSheet());
    const Stored stored = reread();
    ASSERT_EQ(stored.order.unsorted.size(), 2);
    const std::optional<SheetRecord> added = awaitTask(store->loadSheet(folder(), stored.order.unsorted.last()));
    ASSERT_TRUE(added);
    // Rows are derived from the fixture's cell width and line height; columns use the fixed
    // pageCols.
    EXPECT_EQ(added->sheet.rows(), pageRowsFor(cellWidthPx, lineHeightPx));
    EXPECT_EQ(added->sheet.cols(), pageCols);
    EXPECT_TRUE(added->sheet.entries().isEmpty());
    // Adding a sheet also switches to the manuscript space's unsorted leaf.
    EXPECT_EQ(session.state().space, spaceManuscript);
    EXPECT_EQ(session.state().leaf, leafUnsorted);
}

TEST_F(SheetFlowsTest, TheUnsortedDeskShowsSinglesAndStacksWithTheirPreviews) {
    openWithSheets({{"a", {}}, {"b", "X"}, {"c", "X"}, {"d", "X"}, {"e", {}}},
                   [](OpenBook &open) { open.order.unsorted = {"a", "b", "c", "d", "e"}; });
    session.showSpace(spaceManuscript);
    settle();
    ASSERT_EQ(all<UnsortedDesk>().size(), 1);
    UnsortedDesk *desk = all<UnsortedDesk>().first();
    QSignalSpy settled(desk->previews(), &SheetPreviews::settled);
    // The test waits for settled only while requests are pending, since a batch that already
    // settled need not emit it again.
    if (desk->previews()->pending() > 0) {
        ASSERT_TRUE(settled.wait(5000));
    }
    QStringList names;
    for (SheetView *object : desk->objects()) {
        names.append(object->accessibleName());
        EXPECT_TRUE(object->previewsFilled());
    }
    // Five sheets show as three objects, because b, c and d in stack X form one pile in the
    // middle.
    EXPECT_EQ(names, QStringList({"Sheet", "Stack of 3 sheets", "Sheet"}));
    EXPECT_EQ(desk->objects()[1]->previewText(2).trimmed(), "Text of d");
    EXPECT_TRUE(find<QAbstractButton>("Add sheet"));
    grab("unsorted");
}

} // namespace
} // namespace qf::test
