/*
 * Checks how plain text is laid onto typewriter sheets of 82 columns by 70 rows. textToSheet types
 * from row 6, column 10, with 72 characters to a line and 64 lines to a sheet. It returns the text
 * it could not fit as rest, and consumed counts what it used. paginateText repeats this until the
 * text is used up, and it refuses more than 10000 sheets. The local helpers read a sheet back as
 * strings so each case compares text, and the line-breaking rules are driven from tables with one
 * row per rule.
 */
#include "storage/text_import_pages.h"

#include "storage/persist_error.h"

#include <gtest/gtest.h>

#include "support/qt_print.h"

using namespace qf;

namespace {

// The characters of one sheet row, by column.
QString rowText(const Sheet &sheet, int row) {
    // Each column gives exactly one character, so the result is always cols() long and column
    // indexes map straight to string positions. A cell struck several times shows its last strike,
    // and an empty cell shows a space.
    QString text;
    for (int col = 0; col < sheet.cols(); ++col) {
        const QList<Strike> strikes = sheet.get(row, col);
        text += strikes.isEmpty() ? QStringLiteral(" ") : strikes.last().ch;
    }
    return text;
}

// Cycles a to z, so letters(28) is the alphabet followed by "ab". A run has no spaces and so
// counts as a single word.
QString letters(int count) {
    QString text;
    for (int i = 0; i < count; ++i) text += QChar(u'a' + i % 26);
    return text;
}

// The typed lines of a sheet from its first text row, each from column 10 and without trailing
// blanks, up to the last line that holds something.
QStringList typedLines(const Sheet &sheet) {
    // Blank rows inside the text stay as empty strings. Only the run of empty lines at the end is
    // dropped, so a blank line between paragraphs can still be checked.
    QStringList lines;
    for (int row = textFirstRow; row <= textLastRow; ++row) {
        QString line = rowText(sheet, row).mid(textFirstCol);
        while (line.endsWith(u' ')) line.chop(1);
        lines << line;
    }
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

} // namespace

TEST(TextToSheet, TypesFromRowSixColumnTenWithTheTypewritersInk) {
    const LaidSheet laid = textToSheet("Hi");
    // Even two characters get a full-size sheet. entries() counts one strike per typed character,
    // here 2, and nothing is left over.
    EXPECT_EQ(laid.sheet.cols(), 82);
    EXPECT_EQ(laid.sheet.rows(), 70);
    EXPECT_EQ(laid.sheet.get(6, 10), (QList<Strike>{Strike{"H", 0.72, 0, 0, 0, 0.9, Ribbon::Black}}));
    EXPECT_EQ(laid.sheet.entries().size(), 2);
    EXPECT_EQ(laid.rest, "");
    EXPECT_EQ(laid.consumed, 2);
}

TEST(TextToSheet, CutsLinesAfterTheSeventySecondCharacter) {
    const QString line = letters(72);
    const struct {
        const char *name;
        QString text;
        QString secondLine; // from column 10
    } cases[] = {
        {"exactly 72", line, ""},
        {"73rd character", line + "Z", "Z"},
        {"edge at a space", line + " next word", "next word"},
        {"edge at two spaces", line + "  next", "next"},
        {"line feed", "one\n  two", "two"},
    };
    for (const auto &c : cases) {
        const Sheet sheet = textToSheet(c.text).sheet;
        // The first row must hold the first paragraph's first 72 characters. Row 7's first ten
        // columns must stay blank, so a wrapped line starts at the margin again with no indent.
        EXPECT_EQ(rowText(sheet, 6).mid(10).trimmed(), c.text.section(u'\n', 0, 0).left(72)) << c.name;
        EXPECT_EQ(rowText(sheet, 7).mid(10).trimmed(), c.secondLine) << c.name;
        EXPECT_EQ(rowText(sheet, 7).left(10).trimmed(), "") << c.name;
    }
}

TEST(TextToSheet, BreaksLinesAtSpacesAndKeepsWordsWithTheirPunctuation) {
    const struct {
        const char *name;
        QString text;
        QStringList lines;
    } cases[] = {
        {"a word that does not fit goes whole", letters(68) + " word", {letters(68), "word"}},
        {"a word ending at the margin stays", letters(67) + " word", {letters(67) + " word"}},
        {"a comma goes with its word", letters(67) + " word,", {letters(67), "word,"}},
        {"a closing quote and stop go with their word", letters(67) + " “so.”", {letters(67), "“so.”"}},
        {"a mark set apart stays behind its word", letters(70) + " a ;", {letters(70), "a ;"}},
        {"a dash set apart stays behind its word", letters(70) + " a — b", {letters(70), "a — b"}},
        {"an opening mark set apart leads into its word", letters(68) + " « Oui »", {letters(68), "« Oui »"}},
        {"a word longer than a line is cut from where it stands", "ab " + letters(80),
         {"ab " + letters(69), letters(80).mid(69)}},
        {"a word of exactly a line fills it", letters(72) + " next", {letters(72), "next"}},
        {"spaces inside a line stay, those at a break go", "one  two " + letters(62) + "   three",
         {"one  two " + letters(62), "three"}},
        {"a paragraph's leading blanks go, blank lines stay", "one\n\n    two\n", {"one", "", "two"}},
        {"a line feed after a full line starts one new line", letters(72) + "\nnext", {letters(72), "next"}},
        {"a word of marks alone starts its own line", "* * *\n" + letters(72), {"* * *", letters(72)}},
    };
    // The lengths are chosen around the 72-column limit. 67 letters, a space and "word" make
    // exactly 72 and stay, while "word," makes 73 and moves whole. In the cut case, "ab " plus 69
    // letters fills the line and the other 11 letters begin the next.
    for (const auto &c : cases) EXPECT_EQ(typedLines(textToSheet(c.text).sheet), c.lines) << c.name;
}

TEST(TextToSheet, AWordThatNoLongerFitsOnTheLastLineBeginsTheRest) {
    // 63 line feeds bring the letters to row 69, the last. 70 letters, a space and "word," would
    // need 76 columns, so with no row left the word starts the rest and the space at the break is
    // dropped.
    const QString text = QString(63, u'\n') + letters(70) + " word, and more";
    const LaidSheet laid = textToSheet(text);
    EXPECT_EQ(rowText(laid.sheet, textLastRow).mid(textFirstCol).trimmed(), letters(70));
    EXPECT_EQ(laid.rest, "word, and more");
    // consumed plus the length of rest gives back the length of the whole input.
    EXPECT_EQ(laid.consumed, text.size() - laid.rest.size());
}

TEST(TextToSheet, StopsAfterSixtyFourLinesAndHandsBackTheRest) {
    QStringList lines;
    for (int i = 0; i < 70; ++i) lines << QString("line %1").arg(i);
    const LaidSheet laid = textToSheet("\xEF\xBB\xBF" + lines.join("\r\n"));
    EXPECT_EQ(rowText(laid.sheet, 69).trimmed(), "line 63");
    EXPECT_EQ(laid.rest, lines.mid(64).join("\n"));
    EXPECT_EQ(laid.consumed, lines.mid(0, 64).join("\n").size() + 1);
}

TEST(TextToSheet, AFullLastLineStopsBeforeTheCharacterThatNoLongerFits) {
    const QString text = QString(63, u'\n') + letters(72) + "XY";
    const LaidSheet laid = textToSheet(text);
    // With no space to break at, the cut falls right after the 72nd letter, leaving "XY" as rest.
    EXPECT_EQ(rowText(laid.sheet, 69).mid(10), letters(72));
    EXPECT_EQ(laid.rest, "XY");
}

TEST(PaginateText, AnEmptyTextIsOneBlankSheet) {
    // A text with nothing to type still yields one blank sheet of the usual size, never an empty
    // list.
    const QList<Sheet> sheets = paginateText("\xEF\xBB\xBF\r");
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_TRUE(sheets[0].isBlank());
    EXPECT_EQ(sheets[0].cols(), 82);
    EXPECT_EQ(sheets[0].rows(), 70);
}

TEST(PaginateText, LaysEveryCharacterOntoSheetsInOrder) {
    QStringList lines;
    for (int i = 0; i < 150; ++i) lines << QString("paragraph %1 ").arg(i) + letters(90);
    const QList<Sheet> sheets = paginateText(lines.join("\n"));
    // 150 paragraphs of two lines each: 300 lines, 64 to a sheet.
    ASSERT_EQ(sheets.size(), 5);
    QString typed;
    for (const Sheet &sheet : sheets)
        for (int row = 6; row < 70; ++row) typed += rowText(sheet, row).mid(10).trimmed();
    QString expected = lines.join("");
    // Breaks and trimming drop spaces, so only the other characters are compared, in order.
    expected.remove(u' ');
    typed.remove(u' ');
    EXPECT_EQ(typed, expected);
    // The last of the 300 lines is the 44th line on the fifth sheet, which is row 49. "paragraph
    // 149 " takes 14 columns, so that line holds the 90 letters from position 58 on.
    EXPECT_EQ(rowText(sheets[4], 6 + 300 - 4 * 64 - 1).mid(10).trimmed(), letters(90).mid(72 - 14));
}

TEST(PaginateText, RefusesATextOfMoreThanTenThousandSheets) {
    const QString tenThousandSheets(10000 * 64, u'\n');
    // 640000 line feeds fill exactly 10000 sheets. One more character would need a 10001st sheet,
    // so paginateText throws instead.
    EXPECT_EQ(paginateText(tenThousandSheets).size(), 10000);
    try {
        paginateText(tenThousandSheets + "x");
        FAIL() << "no failure";
    } catch (const StorageError &error) {
        EXPECT_EQ(error.message(), "pagination did not terminate");
    }
}
