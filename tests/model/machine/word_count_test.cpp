/*
 * Checks that sheetWords counts runs of non-whitespace across a sheet's lines. The end of a row
 * ends a word, and corrected cells read as blanks.
 */
#include "model/machine/word_count.h"

#include <gtest/gtest.h>

using namespace qf;

namespace {

// Puts line i on row i, one character per column, as plain strikes.
Sheet sheetOf(const QList<QString> &lines) {
    Sheet sheet(82, 43);
    for (int row = 0; row < lines.size(); ++row)
        for (int col = 0; col < lines[row].size(); ++col) sheet.imprint(row, col, Strike{.ch = lines[row].mid(col, 1)});
    return sheet;
}

} // namespace

TEST(SheetWords, CountsRunsBetweenWhiteSpace) {
    struct Case {
        QList<QString> lines;
        int words;
    };
    for (const Case &c : {Case{{}, 0}, Case{{"   "}, 0}, Case{{"one"}, 1}, Case{{"  two   words  "}, 2},
                          Case{{"end-", "of line"}, 3}, Case{{"", "", "a\tb"}, 2}}) {
        EXPECT_EQ(sheetWords(sheetOf(c.lines)), c.words) << c.lines.join('|').toStdString();
    }
}

TEST(SheetWords, CorrectedLettersAreNotWords) {
    Sheet sheet = sheetOf({"ab cd"});
    // Covering cd with correction strikes leaves only ab as a word.
    for (int col = 3; col < 5; ++col) sheet.imprint(0, col, Strike{.ch = "x", .color = Ribbon::Correction});
    EXPECT_EQ(sheetWords(sheet), 1);
}
