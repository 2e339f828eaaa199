/*
 * Checks sheetTextAt, which returns a sheet's text with a caret offset for a carriage position.
 * The caret's offset sums every earlier line with its newline, then adds the column. When the
 * caret falls past a line's end or on an empty row, the text grows with the blanks, lines or
 * in-between row needed to reach it. The last test checks that with the caret at the text's end,
 * the result reads the same as sheetText.
 */
#include "model/machine/sheet_caret.h"

#include <gtest/gtest.h>

using namespace qf;

namespace {

// Imprints each character of text as a plain strike on the given row, one column further per
// character.
void type(Sheet &sheet, double row, int col, const QString &text) {
    for (const QChar ch : text) {
        Strike strike;
        strike.ch = QString(ch);
        sheet.imprint(row, col++, strike);
    }
}

} // namespace

TEST(SheetCaret, TheCaretStandsWhereTheCarriageIsAndTheLinesStayTheSheetsText) {
    Sheet typed(82, 43);
    type(typed, 2, 10, "Dusk fell.");
    type(typed, 3, 10, "The lamp");
    // Offsets add up line by line: two empty rows give 2, and the row-2 line of ten blanks and ten
    // letters plus its newline gives 21. A row past the page's bottom leaves the text as it is and
    // puts the caret at its end, 2 + 21 + 18 = 41.
    const struct {
        const char *what;
        double row;
        int col;
        QString text;
        qsizetype caret;
    } cases[] = {
        {"right after the last letter", 3, 18, "\n\n          Dusk fell.\n          The lamp", 2 + 21 + 18},
        {"inside a typed word", 2, 12, "\n\n          Dusk fell.\n          The lamp", 2 + 12},
        {"blanks typed after the line", 3, 22, "\n\n          Dusk fell.\n          The lamp    ", 2 + 21 + 22},
        {"a fresh line below the text", 5, 10, "\n\n          Dusk fell.\n          The lamp\n\n          ", 2 + 21 + 19 + 11},
        {"a line between lines (spacing 1½)", 2.5, 4, "\n\n          Dusk fell.\n    \n          The lamp", 2 + 21 + 4},
        {"the top left corner", 0, 0, "\n\n          Dusk fell.\n          The lamp", 0},
        {"past the bottom of the page", 43, 10, "\n\n          Dusk fell.\n          The lamp", 2 + 21 + 18},
    };
    for (const auto &c : cases) {
        const TextWithCaret seen = sheetTextAt(typed, c.row, c.col);
        EXPECT_EQ(seen.text, c.text) << c.what;
        EXPECT_EQ(seen.caret, c.caret) << c.what;
    }
}

TEST(SheetCaret, WithTheCaretOnTheTextItReadsAsTheSheetText) {
    Sheet typed(82, 43);
    type(typed, 0, 0, "over");
    Strike corrected;
    corrected.ch = QStringLiteral("v");
    corrected.color = Ribbon::Correction;
    typed.imprint(0, 1, corrected); // the tape reads as a blank
    type(typed, 1.25, 3, "low");     // a quarter row
    type(typed, 4, 0, "end");
    EXPECT_EQ(sheetTextAt(typed, 4, 3).text, sheetText(typed));
}
