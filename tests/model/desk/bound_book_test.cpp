/*
 * Checks how an outline and a placement of sheets become a reading sequence, bound chapters,
 * manuscript text, a cover title and an export file name. The helpers part and chapter build
 * outline items, and placing builds a placement in the given order. lines turns a sequence into
 * short strings so a whole sequence can be compared at once. A placement feeds both
 * readingSequence and boundChapters, and boundChapters takes the sequence readingSequence returns.
 */
#include "model/desk/bound_book.h"

#include <gtest/gtest.h>

using namespace qf;

namespace {

// A part has no parent, and its title falls back to its id when none is given.
StructureItem part(const QString &id, double order, const QString &title = {}) {
    return {id, QString(kindPart), title.isEmpty() ? id : title, {}, {}, std::nullopt, order};
}

// A chapter is a scene item titled with its own id, so it can be recognised in the expected
// strings.
StructureItem chapter(const QString &id, double order, std::optional<QString> parent = std::nullopt) {
    return {id, QString(kindScene), id, {}, {}, std::move(parent), order};
}

// The sequence as "id" for a part, "id*" for an empty chapter and "id" for one with sheets.
QStringList lines(const QList<ReadingEntry> &sequence) {
    // In the output, parts are also prefixed with "part ", so a part and a chapter with the same
    // id stay distinct.
    QStringList shown;
    for (const ReadingEntry &entry : sequence)
        shown.append((entry.isPart ? QStringLiteral("part ") : QString()) + entry.item.id + (entry.empty ? "*" : ""));
    return shown;
}

// Lists keep the order given; the unsorted list is held apart from every chapter.
Placement placing(std::initializer_list<std::pair<QString, QStringList>> lists, QStringList unsorted = {}) {
    Placement order;
    for (const auto &[sceneId, sheets] : lists) order.byScene.append({sceneId, sheets});
    order.unsorted = unsorted;
    return order;
}

} // namespace

// Parts come in their order field, each followed by its chapters; chapters with no part, or whose
// part is not in the outline, are read after all parts.
TEST(ReadingSequence, PartsWithTheirChaptersThenLooseChapters) {
    struct Case {
        const char *name;
        Outline outline;
        Placement order;
        QStringList expected;
    };
    // In the first case "loose" has order 2, between P1 (0) and P2 (3), yet it is read after P2's
    // chapter. In the fourth, "none" has no list and "blank" an empty one, and the sheet in the
    // unsorted list gives neither any content.
    const Case cases[] = {
        {"a loose chapter between two parts is read after the second",
         {part("P1", 0), chapter("a", 1, "P1"), chapter("loose", 2), part("P2", 3), chapter("b", 4, "P2")},
         placing({{"a", {"s1"}}, {"loose", {"s2"}}, {"b", {"s3"}}}),
         {"part P1", "a", "part P2", "b", "loose"}},
        {"a chapter of a missing part is loose; gaps are no lines",
         {chapter("orphan", 0, "gone"), {"g", QString(kindGap), {}, {}, {}, std::nullopt, 1}, part("P", 2)},
         placing({{"orphan", {"s"}}}),
         {"part P", "orphan"}},
        {"chapters follow their order, not their place in the list",
         {chapter("late", 5, "P"), part("P", 0), chapter("early", 1, "P")},
         placing({{"early", {}}, {"late", {"s"}}}),
         {"part P", "early*", "late"}},
        {"a chapter with no list, or an empty one, is empty",
         {chapter("none", 0), chapter("blank", 1), chapter("full", 2)},
         placing({{"blank", {}}, {"full", {"s"}}}, {"unsorted"}),
         {"none*", "blank*", "full"}},
    };
    for (const Case &c : cases) EXPECT_EQ(lines(readingSequence(c.outline, c.order)), c.expected) << c.name;
}

TEST(ReadingSequence, KnowsWhetherAnyChapterHoldsSheets) {
    const Outline outline{part("P", 0), chapter("a", 1, "P")};
    // Sheets held only in the unsorted list do not count.
    EXPECT_FALSE(hasSheets(readingSequence(outline, placing({}, {"u1", "u2"}))));
    // A list keyed by a part's id does not count, since only chapters hold sheets.
    EXPECT_FALSE(hasSheets(readingSequence(outline, placing({{"P", {"on-the-part"}}}))));
    EXPECT_TRUE(hasSheets(readingSequence(outline, placing({{"a", {"s"}}}))));
}

// "Empty" has one chapter and no sheets, so it gets no heading. In P, "x" opens the part (shown "
// > "), "y" holds nothing and is left out, and "z" only belongs to P (shown " / ").
TEST(BoundChapters, PartHeadingBeforeItsFirstPrintedChapterOnly) {
    const Outline outline{part("Empty", 0),  chapter("e1", 1, "Empty"), part("P", 2), chapter("x", 3, "P"),
                          chapter("y", 4, "P"), chapter("z", 5, "P"),   chapter("loose", 6)};
    const Placement order = placing({{"x", {"s1", "s2"}}, {"z", {"s3"}}, {"loose", {"s4"}}});
    const QList<BoundChapter> chapters = boundChapters(readingSequence(outline, order), order);

    QStringList shown;
    // Each line is part id and mark (when the chapter has a part), chapter id, a space, then the
    // sheet ids joined by commas.
    for (const BoundChapter &c : chapters)
        shown.append((c.part ? c.part->id + QString(c.opensPart ? " > " : " / ") : QString()) + c.chapter.id +
                     u' ' + c.sheetIds.join(u','));
    // A book part whose chapters are all empty gets no heading; the loose chapter none either.
    EXPECT_EQ(shown, QStringList({"P > x s1,s2", "P / z s3", "loose s4"}));
}

TEST(ManuscriptText, SectionsRepeatThePartBeforeEveryChapter) {
    struct Case {
        const char *name;
        QList<ChapterText> chapters;
        QString expected;
    };
    // Each chapter is (part title, chapter title, sheet texts). Blocks are joined by one blank
    // line with no trailing newline, and "## part" is repeated before every chapter of a titled
    // part.
    const Case cases[] = {
        {"part One with A (x, y) and B (z)",
         {{"One", "A", {"x", "y"}}, {"One", "B", {"z"}}},
         "## One\n\n# A\n\nx\n\ny\n\n## One\n\n# B\n\nz"},
        {"a loose chapter, or one of an untitled part, has no part line",
         {{"", "Loose", {"a"}}, {"", "Other", {"b"}}},
         "# Loose\n\na\n\n# Other\n\nb"},
        {"a chapter whose sheets all failed is left out",
         {{"One", "Lost", {}}, {"", "Kept", {"k"}}},
         "# Kept\n\nk"},
        {"an empty sheet text still stands between blank lines",
         {{"", "C", {"a", "", "b"}}},
         "# C\n\na\n\n\n\nb"},
        {"nothing at all", {}, ""},
    };
    // The empty list yields an empty string, not a lone newline.
    for (const Case &c : cases) EXPECT_EQ(manuscriptText(c.chapters), c.expected) << c.name;
}

TEST(CoverTitle, PublicationThenWorkingThenTitleThenSpark) {
    struct Case {
        std::optional<QString> pub, working;
        QString title, spark, expected;
    };
    // 130 characters, so the fourth case shows the spark cut to its first 120.
    const QString longSpark = QString(130, u's');
    // Titles are trimmed before use; a blank publication title falls through to the working title,
    // and empty working title and title fall through to the spark. When every source is blank the
    // result is "Untitled".
    const Case cases[] = {
        {" The Atlas ", "Tides", "Book", "spark", "The Atlas"},
        {"  ", " Tides ", "Book", "spark", "Tides"},
        {std::nullopt, std::nullopt, " Book ", "spark", "Book"},
        {std::nullopt, "", "", longSpark, longSpark.left(120)},
        {std::nullopt, std::nullopt, "  ", "", "Untitled"},
    };
    for (const Case &c : cases) {
        Book book;
        book.pubTitle = c.pub;
        book.workingTitle = c.working;
        book.title = c.title;
        book.spark.text = c.spark;
        EXPECT_EQ(coverTitle(book), c.expected);
    }
}

// Characters such as ":" are kept in the name; an empty title falls back to "manuscript", and the
// given extension is appended after a dot.
TEST(ExportFileName, TitleAsItIsElseManuscript) {
    Book book;
    book.title = "Tides: a novel";
    EXPECT_EQ(exportFileName(book, "txt"), "Tides: a novel.txt");
    book.title.clear();
    EXPECT_EQ(exportFileName(book, "pdf"), "manuscript.pdf");
}
