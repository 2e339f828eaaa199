/*
 * Tests the outline rules for deciding which chapter typing goes to, whether to ask where a new
 * chapter goes, how new parts and chapters are numbered, reading order, and one-step moves of rows
 * and sheets. The case strings write "P1[a b]" for a part holding chapters a and b and a bare id
 * for a top-level chapter, and lineOf writes an outline back in the same form for comparison. A
 * row step returns a drop that applyDrop carries out. A sheet step returns only the drop, which
 * the test compares field by field.
 */
#include "model/desk/outline_edits.h"
#include "model/desk/stacks.h"
#include "support/outline_lines.h"

#include <gtest/gtest.h>

using namespace qf;
using qf::test::lineOf;
using qf::test::outlineOf;

namespace {

// Shorthand for an empty optional, so that the case tables line up.
std::optional<QString> none = std::nullopt;

} // namespace

TEST(TargetChapter, FollowsTheFocusThenAnOnlyChapter) {
    // A focused chapter wins. A focused part gives its first chapter, or none if the part is
    // empty. With no focus, a chapter is picked only when the whole book holds exactly one,
    // whether that chapter is inside a part or at the top level.
    const struct {
        const char *outline;
        std::optional<QString> part, chapter, expected;
    } cases[] = {
        {"", none, none, none},
        {"a", none, none, "a"},                // a new book's first chapter needs no selection
        {"P1[a]", none, none, "a"},            // one part with one chapter
        {"P1[] a", none, none, "a"},           // the first top-level chapter
        {"P1[a] P2[b]", none, none, none},     // two parts: the writer picks
        {"P1[a b]", none, none, none},         // two chapters: the writer picks
        {"P1[a b]", "P1", none, "a"},          // a focused part gives its first chapter
        {"P1[] P2[b]", "P1", none, none},      // a focused part without chapters gives none
        {"P1[a b]", "P1", "b", "b"},           // the focused chapter wins
        {"a b", none, "b", "b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(targetChapter(outlineOf(c.outline), c.part, c.chapter), c.expected) << c.outline;
}

// The writer is asked only when there are two or more parts and none is focused. A single part is
// taken as the place, and with no parts the chapter goes to the top level, so the part is none.
TEST(ChapterPlace, AsksOnlyAmongSeveralPartsWithoutFocus) {
    const struct {
        const char *outline;
        std::optional<QString> focusedPart;
        bool ask;
        std::optional<QString> part;
    } cases[] = {
        {"", none, false, none},        {"a b", none, false, none},     {"P1[a]", none, false, "P1"},
        {"P1[] P2[]", none, true, none}, {"P1[] P2[]", "P2", false, "P2"},
    };
    for (const auto &c : cases) {
        const ChapterPlace place = chapterPlace(outlineOf(c.outline), c.focusedPart);
        EXPECT_EQ(place.ask, c.ask) << c.outline;
        EXPECT_EQ(place.partId, c.part) << c.outline;
    }
}

TEST(NewItems, NumberedInTheirPlaceAndOrderedLast) {
    const Outline items = outlineOf("P1[a b c d] P2[e] f");
    // Parts are numbered by the count of existing parts plus one: two parts give "Part 3". The
    // order equals the item count, so the new part sorts after everything else.
    const StructureItem part = newPart(items, "n");
    EXPECT_EQ(part.title, "Part 3");
    EXPECT_EQ(part.kind, kindPart);
    EXPECT_EQ(part.parentId, none);
    EXPECT_EQ(part.order, items.size());
    // Chapters are numbered within their own place: P1 holds four, so the new one is 5. P2 and the
    // top level each hold one, so theirs is 2, and an empty outline gives 1.
    EXPECT_EQ(newChapter(items, QString("P1"), "n").title, "Chapter 5");
    EXPECT_EQ(newChapter(items, QString("P2"), "n").title, "Chapter 2");
    EXPECT_EQ(newChapter(items, none, "n").title, "Chapter 2");
    EXPECT_EQ(newChapter(outlineOf(""), none, "n").title, "Chapter 1");
    // After normalizing, the new chapter sits last in its part, or last at the top level.
    EXPECT_EQ(lineOf(normalizeStructure(Outline(items) << newChapter(items, QString("P1"), "n"))),
              "P1[a b c d n] P2[e] f");
    EXPECT_EQ(lineOf(normalizeStructure(Outline(items) << newChapter(items, none, "n"))), "P1[a b c d] P2[e] f n");
}

TEST(ChaptersInReadingOrder, PartsOpenedWhereTheyStand) {
    // Each part's chapters are spliced in where the part stands, and an empty part adds nothing.
    EXPECT_EQ(chaptersInReadingOrder(outlineOf("a P1[b c] d P2[] P3[e]")), (QStringList{"a", "b", "c", "d", "e"}));
}

TEST(RowStep, MovesWithinAndAcrossParts) {
    const struct {
        const char *row;
        Step step;
        const char *expected; // empty when the row cannot move
    } cases[] = {
        {"b", Step::Up, "P1[b a] c P2[d]"},
        {"a", Step::Up, ""},
        {"b", Step::Down, ""},
        {"c", Step::Up, "c P1[a b] P2[d]"},
        {"P1", Step::Down, "c P1[a b] P2[d]"},
        {"P2", Step::Down, ""},
        {"a", Step::Left, "P1[b] a c P2[d]"},    // out, just below its part
        {"c", Step::Left, ""},
        {"P1", Step::Left, ""},
        {"c", Step::Right, "P1[a b c] P2[d]"},   // into the part above, last
        {"a", Step::Right, ""},
        {"P2", Step::Right, ""},                 // parts never go into a part
    };
    // Every case starts from this outline. Up and Down swap a row with its neighbour at the same
    // level, so c passes over all of P1, and the first or last row cannot move. Left takes a
    // chapter out of its part to just after it. Right puts a top-level chapter last in the part
    // directly above it.
    const Outline items = outlineOf("P1[a b] c P2[d]");
    for (const auto &c : cases) {
        const std::optional<RowDrop> drop = rowStep(items, c.row, c.step);
        // An empty string stands for no possible move.
        const QString moved = drop ? lineOf(applyDrop(items, drop->parentId, drop->ids)) : QString();
        EXPECT_EQ(moved, c.expected) << c.row << " " << int(c.step);
    }
}

TEST(SheetStep, AStackMovesAsOne) {
    const Outline items = outlineOf("P1[a b] c");
    // Chapter a holds s1 to s4, with s2 and s3 stacked together as X, so a step skips over that
    // stack in one move. A beforeId of none means the end of the chapter. Right goes to the start
    // of the next chapter in reading order, Left goes to the end of the previous one, and c has no
    // chapter after it.
    Placement order;
    order.listOf("a") = {"s1", "s2", "s3", "s4"};
    order.listOf("b") = {"t1"};
    const StackLookup stackOf = stackLookup({{"s2", "X"}, {"s3", "X"}});
    const struct {
        QString chapter;
        QStringList sheets;
        Step step;
        std::optional<SheetDrop> expected;
    } cases[] = {
        {"a", {"s4"}, Step::Up, SheetDrop{"a", "s2"}},        // past the whole stack
        {"a", {"s2", "s3"}, Step::Up, SheetDrop{"a", "s1"}},
        {"a", {"s1"}, Step::Down, SheetDrop{"a", "s4"}},      // past the stack
        {"a", {"s2", "s3"}, Step::Down, SheetDrop{"a", none}}, // to the end
        {"a", {"s1"}, Step::Up, std::nullopt},
        {"a", {"s4"}, Step::Down, std::nullopt},
        {"a", {"s1"}, Step::Left, std::nullopt},               // no chapter before
        {"a", {"s1"}, Step::Right, SheetDrop{"b", "t1"}},      // to the start of the next
        {"b", {"t1"}, Step::Left, SheetDrop{"a", none}},       // to the end of the one before
        {"b", {"t1"}, Step::Right, SheetDrop{"c", none}},      // an empty chapter
        {"c", {"t1"}, Step::Right, std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<SheetDrop> drop = sheetStep(items, order, c.chapter, c.sheets, stackOf, c.step);
        // An assertion rather than an expectation, because the field checks below dereference the
        // expected drop.
        ASSERT_EQ(drop.has_value(), c.expected.has_value()) << c.sheets.join(' ').toStdString() << int(c.step);
        if (!drop) continue;
        EXPECT_EQ(drop->chapterId, c.expected->chapterId);
        EXPECT_EQ(drop->beforeId, c.expected->beforeId) << c.sheets.join(' ').toStdString() << int(c.step);
    }
}
