/*
 * Tests what happens around a visit to the typewriter: where the ejected sheet is filed, how a
 * desk paper gathers the session's stack, which sheets neighbour one in its stack, which chapter a
 * visit types for, the book and place named in the top panel, and where the sheet left in the
 * machine belongs. fileEjectedSheet changes both the Placement and the Desk it is given, so each
 * case builds fresh ones.
 */
#include "model/desk/typewriter_visit.h"

#include "model/desk/stacks.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace qf;

namespace {

// A paper-kind desk item that holds one sheet.
DeskItem paper(const QString &id, const QString &sheetId) {
    return {.id = id, .kind = QString(kindPaper), .sheetId = sheetId};
}

TEST(TypewriterVisitTest, TheEjectedSheetIsFiledWhereTheVisitCameFrom) {
    struct Case {
        const char *name;
        TypewriterSession visit;
        QStringList unsorted, chapter;
        bool deskChanged;
    };
    const TypewriterSession fromChapter{.sceneId = "ch", .fromChapter = true};
    const TypewriterSession fromPaper{.mode = "probe", .deskItemId = "p", .fromDesk = true};
    const TypewriterSession fromVanishedPaper{.mode = "probe", .deskItemId = "gone", .fromDesk = true};
    const TypewriterSession sceneSheetFromPaper{.mode = "scene", .sceneId = "ch", .deskItemId = "p", .fromDesk = true};
    const TypewriterSession fromLastPlace{.mode = "scene", .sceneId = "ch"};
    // A chapter visit appends the sheet to that chapter. A visit from a paper that still exists
    // puts the sheet on that paper and reports a desk change. When that paper is gone, or the
    // visit typed a chapter's sheet from a paper, or it resumed the last place, the sheet goes to
    // unsorted, and the chapter list stays as it was.
    const Case cases[] = {
        {"chapter", fromChapter, {}, {"a", "s"}, false},
        {"desk paper", fromPaper, {}, {"a"}, true},
        {"paper cleared away meanwhile", fromVanishedPaper, {"s"}, {"a"}, false},
        {"a chapter's sheet from a paper", sceneSheetFromPaper, {"s"}, {"a"}, false},
        {"last place in a chapter", fromLastPlace, {"s"}, {"a"}, false},
    };
    for (const Case &c : cases) {
        Placement order;
        order.listOf("ch") = {"a"};
        Desk desk{.items = {paper("p", "old")}};
        // The return value reports whether the desk changed, and the desk paper's sheet id is
        // checked below to agree with it.
        EXPECT_EQ(fileEjectedSheet(order, desk, c.visit, "s"), c.deskChanged) << c.name;
        EXPECT_EQ(order.unsorted, c.unsorted) << c.name;
        EXPECT_EQ(order.sheetsOf("ch"), c.chapter) << c.name;
        EXPECT_EQ(desk.items[0].sheetId, c.deskChanged ? "s" : "old") << c.name;
    }
}

TEST(TypewriterVisitTest, ADeskPaperTakesTheSessionStackOnceItHoldsTwoSheets) {
    Placement order;
    Desk desk{.items = {paper("p", "s1")}};
    TypewriterSession visit{.mode = "probe", .deskItemId = "p", .fromDesk = true};
    visit.sessionStackSheetIds = {"s1"};
    // A session stack of one sheet does not give the paper a sheet list.
    ASSERT_TRUE(fileEjectedSheet(order, desk, visit, "s1"));
    EXPECT_FALSE(desk.items[0].sheetIds);

    visit.sessionStackId = "x";
    visit.sessionStackSheetIds = {"s1", "s2"};
    // With a stack id and two sheets, the paper keeps its first sheet as sheetId and lists both in
    // sheetIds.
    ASSERT_TRUE(fileEjectedSheet(order, desk, visit, "s2"));
    EXPECT_EQ(desk.items[0].sheetId, "s1");
    EXPECT_EQ(desk.items[0].sheetIds, (QStringList{"s1", "s2"}));
    // Filing the same sheet twice never lists it twice.
    TypewriterSession loose;
    order.unsorted = {"s3"};
    fileEjectedSheet(order, desk, loose, "s3");
    EXPECT_EQ(order.unsorted, QStringList{"s3"});
}

TEST(TypewriterVisitTest, StackNeighboursComeFromTheFirstListHoldingTheSheet) {
    const StackMap map{{"a", "x"}, {"b", "x"}, {"c", "x"}, {"d", "y"}};
    Placement order;
    order.unsorted = {"u", "d"};
    order.listOf("ch") = {"z", "a", "b", "c"};
    // The lists are searched as placement lists first, then the paper's list passed second. Within
    // the first list that holds the sheet, the sheets of its stack run on each side are returned,
    // so z, outside stack x, is left out.
    const StackNeighbours inChapter = stackNeighbours(order, {}, "b", stackLookup(map));
    EXPECT_EQ(inChapter.before, QStringList{"a"});
    EXPECT_EQ(inChapter.after, QStringList{"c"});
    const StackNeighbours onPaper = stackNeighbours({}, {"a", "b", "c"}, "a", stackLookup(map));
    EXPECT_TRUE(onPaper.before.isEmpty());
    EXPECT_EQ(onPaper.after, (QStringList{"b", "c"}));
    // d is alone in stack y, so it has no neighbours.
    EXPECT_TRUE(stackNeighbours(order, {}, "d", stackLookup(map)).after.isEmpty());
}

TEST(TypewriterVisitTest, AVisitOnASheetTakesTheChapterItWasOpenedFromElseTheSheetsOwn) {
    // The chapter the visit came from is used only when the flag is set. Otherwise the sheet's own
    // scene is used. With no own scene the visit is a probe and has no scene, even when a chapter
    // was passed.
    const VisitScene chapter = visitSceneForSheet(QString("ch"), QString("other"), true);
    EXPECT_EQ(chapter.sceneId, "ch");
    EXPECT_EQ(chapter.mode, "scene");
    const VisitScene own = visitSceneForSheet(std::nullopt, QString("other"), false);
    EXPECT_EQ(own.sceneId, "other");
    EXPECT_EQ(own.mode, "scene");
    const VisitScene probe = visitSceneForSheet(QString("ignored"), std::nullopt, false);
    EXPECT_FALSE(probe.sceneId);
    EXPECT_EQ(probe.mode, "probe");
}

TEST(TypewriterVisitTest, TheTopPanelNamesTheBookAndWhereItTypes) {
    Book book;
    EXPECT_EQ(visitBookName(book), "Untitled");
    // With no title, the spark text stands in, cut to 30 characters. With neither, the name is
    // "Untitled", and a title always wins.
    book.spark.text = QString(40, u'w');
    EXPECT_EQ(visitBookName(book), QString(30, u'w'));
    book.title = "Title";
    EXPECT_EQ(visitBookName(book), "Title");

    const Outline outline{{.id = "ch", .kind = QString(kindScene), .title = "Loose"}};
    // The line shows the chapter title, or "Probe" when there is no scene.
    EXPECT_EQ(visitLocationLine(outline, QString("ch")), "· Loose");
    EXPECT_EQ(visitLocationLine(outline, std::nullopt), "· Probe");
}

// The sheet left in the machine stands in no list: the book shows it where it belongs.
TEST(TypewriterVisitTest, TheSheetLeftInTheTypewriterIsFoundWhereItBelongs) {
    using Place = SheetInTypewriter::Place;
    // One part holding one chapter, so the cases can name both a part id and a chapter id.
    const Outline structure{{.id = "part", .kind = QString(kindPart), .title = "One"},
                            {.id = "ch", .kind = QString(kindScene), .title = "Arrival", .parentId = "part"}};
    struct Case {
        const char *name;
        std::optional<QString> sheetId, sceneId;
        QStringList unsorted, chapter, cut;
        std::optional<Place> place; // none: nothing to show
        std::optional<QString> chapterId = std::nullopt, deskItemId = std::nullopt;
    };
    // A scene id that names a missing item, or a part, falls back to Unsorted. A sheet on a desk
    // paper is found there even though its scene is a chapter. A sheet already filed, a sheet in
    // the cut list and a missing sheet id all give nothing to show.
    const Case cases[] = {
        {"a trial sheet of no chapter", "s", std::nullopt, {"a"}, {}, {}, Place::Unsorted},
        {"typed for a chapter", "s", "ch", {}, {"a"}, {}, Place::Chapter, "ch"},
        {"a chapter that is gone", "s", "gone", {}, {}, {}, Place::Unsorted},
        {"a part is no chapter", "s", "part", {}, {}, {}, Place::Unsorted},
        {"on a desk paper", "d", "ch", {}, {}, {}, Place::DeskPaper, std::nullopt, "p"},
        {"filed in unsorted already", "s", std::nullopt, {"s"}, {}, {}, std::nullopt},
        {"filed in its chapter already", "s", "ch", {}, {"a", "s"}, {}, std::nullopt},
        {"cut", "s", "ch", {}, {}, {"s"}, std::nullopt},
        {"no sheet yet (a new book)", std::nullopt, std::nullopt, {}, {}, {}, std::nullopt},
    };
    for (const Case &c : cases) {
        Book book;
        book.lastPlace.sheetId = c.sheetId;
        book.lastPlace.sceneId = c.sceneId;
        Placement order;
        order.unsorted = c.unsorted;
        order.listOf("ch") = c.chapter;
        const Desk desk{.items = {paper("p", "d"), paper("q", "other")}};
        const std::optional<SheetInTypewriter> found = sheetInTypewriter(book, structure, order, desk, c.cut);
        ASSERT_EQ(found.has_value(), c.place.has_value()) << c.name;
        if (!found) continue;
        // Every case that expects a place also sets a sheet id.
        EXPECT_EQ(found->sheetId, *c.sheetId) << c.name;
        EXPECT_EQ(found->place, *c.place) << c.name;
        EXPECT_EQ(found->chapterId, c.chapterId) << c.name;
        EXPECT_EQ(found->deskItemId, c.deskItemId) << c.name;
    }
}

} // namespace
