/*
 * Tests how typed sheets become manuscript paragraphs: indents and blank lines part paragraphs,
 * broken words are joined, mark-only lines become scene breaks, paragraphs run on across sheets,
 * and spacing is collapsed. A further test types onto a real Sheet to check overstrikes and
 * correction tape. The page helper sets each line at the same margin and first row, so the cases
 * list only the typed text.
 */
#include "model/desk/typescript_paragraphs.h"

#include "model/machine/sheet.h"

#include <gtest/gtest.h>

using namespace qf;

namespace {

// The paragraphs as the test reads them: a scene break as "#".
QStringList shown(const QList<TypescriptParagraph> &paragraphs) {
    QStringList lines;
    // Maps a scene break to "#" so expected results are plain strings.
    for (const TypescriptParagraph &paragraph : paragraphs) lines.append(paragraph.sceneBreak ? "#" : paragraph.text);
    return lines;
}

// A sheet's text as the machine leaves it: the writer's margin at column 10, the first typed row 6.
QString page(const QStringList &lines) {
    // Six empty rows come first, then each line is set ten columns in. Empty lines stay truly
    // empty so that they read as blank lines.
    QStringList text(6); // the rows above the first line
    for (const QString &line : lines) text.append(line.isEmpty() ? QString() : QString(10, u' ') + line);
    return text.join(u'\n');
}

} // namespace

TEST(TypescriptParagraphs, TypedPagesBecomeParagraphs) {
    struct Case {
        const char *name;
        QStringList sheets;
        QStringList expected;
    };
    // The margin is learned across all sheets of a chapter, and an indent is measured from it. In
    // the "1990-" case the hyphen stays, and the words keep a space, because no letter stands
    // before it. In the "**" case, "**" and "# heading" are not mark-only lines, so they join the
    // text.
    const Case cases[] = {
        {"an indented line starts a paragraph, the lines after it continue it",
         {page({"     The rain had not stopped for", "three days.", "     She typed the first", "line twice."})},
         {"The rain had not stopped for three days.", "She typed the first line twice."}},
        {"a blank line parts paragraphs typed without indent; several blank lines are one break",
         {page({"One line", "and its end.", "", "", "", "Another."})},
         {"One line and its end.", "Another."}},
        {"a word broken with a hyphen between letters is joined, Cyrillic too",
         {page({"     It was won-", "derful, and пере-", "писать was not needed."})},
         {"It was wonderful, and переписать was not needed."}},
        {"the hyphen stays before a capital, and a hyphen after no letter is no broken word",
         {page({"     An Anglo-", "Saxon hoard of 1990-", "91, a pause -", "then more--", "and more."})},
         {"An Anglo-Saxon hoard of 1990- 91, a pause - then more-- and more."}},
        {"a hyphen before a line that starts with no letter is kept with a space",
         {page({"     The well-", "\"known\" tale."})},
         {"The well- \"known\" tale."}},
        {"lines of only #, * or * * * are scene breaks, wherever they are set; other marks are text",
         {page({"     Before.", "", "                                    #", "     After one.", "*", "     After two.",
                "  * * *  ", "     After three.", "**", "# heading"})},
         {"Before.", "#", "After one.", "#", "After two.", "#", "After three. ** # heading"}},
        {"scene breaks at the start, at the end and twice in a row are dropped",
         {page({"#", "     First.", "#", "", "* * *", "     Second.", "*"})},
         {"First.", "#", "Second."}},
        {"a paragraph runs on to the next sheet below its top margin",
         {page({"     It went on and", "on until"}), page({"the page ran out.", "     Next one."})},
         {"It went on and on until the page ran out.", "Next one."}},
        {"a sheet that starts indented starts a paragraph, also after a single line",
         {page({"     All of it.", "And more."}), page({"     The end."})},
         {"All of it. And more.", "The end."}},
        {"runs of spaces inside a line are one space",
         {page({"     Two  spaces after.   Three here.", "Then    four."})},
         {"Two spaces after. Three here. Then four."}},
        {"the margin is the chapter's, so a sheet of single-line paragraphs keeps them apart",
         {page({"     Long first", "paragraph."}), page({"     \"Where?\"", "     \"There.\"", "     \"Why?\""})},
         {"Long first paragraph.", "\"Where?\"", "\"There.\"", "\"Why?\""}},
        {"tabs, no-break and wide spaces part words as spaces do, and a line's trailing ones go",
         {page({"     Tab\there,\u00A0no-break\u2003wide \t end.\t", "And\u00A0\u00A0on. \u3000"})},
         {"Tab here, no-break wide end. And on."}},
        {"blank sheets and no sheets give no paragraphs", {QString(), page({}), QString("\n\n")}, {}},
    };
    // All sheets of a case are passed together as one chapter.
    for (const Case &c : cases) EXPECT_EQ(shown(typescriptParagraphs(c.sheets)), c.expected) << c.name;
}

TEST(TypescriptParagraphs, OverstruckAndCorrectedCellsGiveTheLastStrike) {
    Sheet sheet(pageCols, 43);
    // Each non-space character becomes one strike on its cell with fixed values the test does not
    // vary. Spaces leave cells untouched, so earlier strikes there remain.
    const auto type = [&](int row, int col, const QString &text, Ribbon ribbon = Ribbon::Black) {
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] != u' ') sheet.imprint(row, int(col + i), {text.mid(i, 1), 0.7, 0, 0, 0, 0.9, ribbon});
    };
    // Column 15 is five past the margin at 10, so this line starts a paragraph. The "a" of "cat"
    // sits at column 20.
    type(6, 15, "The cat sat on the");
    type(6, 20, "o");                      // "cat" struck over to "cot"
    type(7, 10, "mat, wet.");
    // A correction strike reads as a blank, and the later "dry" is the last strike, so it is what
    // reads.
    type(7, 15, "wet", Ribbon::Correction); // covered with the tape: reads as blank
    type(7, 15, "dry");                     // and typed again
    type(8, 10, "A typo-");
    // With column 10 blanked, "typo-" begins one column in and so starts a new paragraph. "free"
    // starts with a lowercase letter, so the hyphen joins the two into "typofree".
    type(8, 10, "A", Ribbon::Correction); // the tape alone leaves a blank, and the line indented
    type(9, 10, "free line.");
    EXPECT_EQ(shown(typescriptParagraphs({sheetText(sheet)})),
              QStringList({"The cot sat on the mat, dry.", "typofree line."}));
}
