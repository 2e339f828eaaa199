/*
 * Exercises Sheet as a grid of cells, each keeping every strike imprinted on it in order, with
 * rows that may fall on quarter steps. The tests cover which positions imprint accepts and how
 * sheetText reads each cell's last strike into lines. They also check that a clone is independent
 * of its source. For JSON they check that toJSON and fromJSON keep the size, the entry order and
 * every double exactly, and that fromJSON throws std::invalid_argument on input that is not a
 * sheet.
 */
#include "model/machine/sheet.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace qf;

namespace {

// Uses fixed weight 0.72 and opacity 0.874, the values the compact JSON test expects to see
// written back.
Strike ink(const char *ch, Ribbon color = Ribbon::Black) {
    Strike s;
    s.ch = QString::fromUtf8(ch);
    s.weight = 0.72;
    s.opacity = 0.874;
    s.color = color;
    return s;
}

void type(Sheet &sheet, double row, int col, const char *text) {
    for (const QChar ch : QString::fromUtf8(text)) sheet.imprint(row, col++, ink(QString(ch).toUtf8().constData()));
}

} // namespace

TEST(Sheet, ImprintOutsideTheGridLeavesNoTrace) {
    Sheet sheet(82, 43);
    // Rows -1 and 43, columns -1 and 82, and row -0.25 all fall outside an 82 by 43 sheet. Row
    // 42.75 and column 81 are the last quarter row and the last column inside it.
    for (auto [row, col] : {std::pair{-1.0, 0}, {43.0, 0}, {0.0, -1}, {0.0, 82}, {-0.25, 5}}) sheet.imprint(row, col, ink("x"));
    EXPECT_TRUE(sheet.isBlank());
    sheet.imprint(42.75, 81, ink("x"));
    EXPECT_EQ(sheet.get(42.75, 81).size(), 1);
}

TEST(Sheet, TextReadsTheLastStrikeOfEveryCell) {
    // Trailing blanks, including no-break and ideographic spaces, are cut from each line while
    // leading ones stay. A corrected cell reads as a blank, but a later letter over it reads
    // again. A quarter row with text becomes a line of its own between whole rows, giving rows 1,
    // 1.5, an empty 2, then 3.
    const struct {
        const char *what;
        std::function<void(Sheet &)> typing;
        const char *text;
    } cases[] = {
        {"blank sheet", [](Sheet &) {}, ""},
        {"overstrike", [](Sheet &s) { s.imprint(0, 0, ink("a")); s.imprint(0, 0, ink("b")); }, "b"},
        {"correction reads blank",
         [](Sheet &s) { s.imprint(0, 2, ink("a")); s.imprint(0, 2, ink("a", Ribbon::Correction)); s.imprint(0, 3, ink("z")); },
         "   z"},
        {"letter over correction",
         [](Sheet &s) { s.imprint(0, 0, ink("a")); s.imprint(0, 0, ink("a", Ribbon::Correction)); s.imprint(0, 0, ink("e")); },
         "e"},
        {"leading blanks stay, trailing go", [](Sheet &s) { type(s, 0, 2, "ab    "); }, "  ab"},
        {"only row 5", [](Sheet &s) { type(s, 5, 0, "hi"); }, "\n\n\n\n\nhi"},
        {"no-break space trimmed at the end", [](Sheet &s) { type(s, 1, 0, "a\u00a0\u3000"); }, "\na"},
        {"red counts as text", [](Sheet &s) { s.imprint(0, 0, ink("r", Ribbon::Red)); }, "r"},
        {"Cyrillic", [](Sheet &s) { type(s, 0, 10, "Жук"); }, "          Жук"},
        {"quarter rows form lines of their own in row order",
         [](Sheet &s) { type(s, 1, 0, "one"); type(s, 1.5, 0, "half"); type(s, 3, 0, "three"); }, "\none\nhalf\n\nthree"},
        {"a corrected quarter row adds no line",
         [](Sheet &s) { type(s, 0, 0, "x"); s.imprint(0.5, 0, ink("y", Ribbon::Correction)); type(s, 1, 0, "z"); }, "x\nz"},
    };
    // Each case starts from a fresh sheet so earlier typing cannot leak in.
    for (const auto &c : cases) {
        Sheet sheet(82, 43);
        c.typing(sheet);
        EXPECT_EQ(sheetText(sheet).toStdString(), c.text) << c.what;
    }
}

// get returns all strikes of a cell oldest first, corrections included, and an empty list for a
// cell never struck.
TEST(Sheet, KeepsEveryStrikeOfACellInOrder) {
    Sheet sheet;
    sheet.imprint(3, 4, ink("a"));
    sheet.imprint(3, 4, ink("a", Ribbon::Correction));
    sheet.imprint(3, 4, ink("e"));
    const auto strikes = sheet.get(3, 4);
    ASSERT_EQ(strikes.size(), 3);
    EXPECT_EQ(strikes[0].ch, "a");
    EXPECT_EQ(strikes[1].color, Ribbon::Correction);
    EXPECT_EQ(strikes[2].ch, "e");
    EXPECT_TRUE(sheet.get(0, 0).isEmpty());
}

// Imprints on the copy, both on an existing cell and on a new one, must leave the source's
// strikes, entries and text unchanged.
TEST(Sheet, CloneIsIndependent) {
    Sheet sheet(82, 43);
    sheet.imprint(0, 0, ink("a"));
    Sheet copy = sheet.clone();
    copy.imprint(0, 0, ink("b"));
    copy.imprint(1, 1, ink("c"));
    EXPECT_EQ(sheet.get(0, 0).size(), 1);
    EXPECT_EQ(sheet.entries().size(), 1);
    EXPECT_EQ(sheetText(sheet), "a");
}

// Goes through writeJson and parseJson, not only toJSON, so the text form must keep doubles such
// as 0.31011524470522997 to the last bit. memcmp compares the raw bytes, which also tells 0.0 from
// -0.0.
TEST(Sheet, JsonRoundTripKeepsSizeOrderAndEveryNumberBitForBit) {
    Sheet sheet(82, 43);
    Strike odd = ink("ё");
    odd.dx = 0.31011524470522997;
    odd.dy = -0.09755170911923051 + 0.35;
    odd.rot = 0.42298637423664327;
    odd.opacity = (0.55 + 0.42 * 0.45) * (1 - 0.00035 * 0.7);
    odd.weight = 0.42;
    // Cell (7, 30) is imprinted first and again later, so entries stay in first-imprint order: (7,
    // 30), (1.5, 2), (0, 81).
    sheet.imprint(7, 30, ink("z"));
    sheet.imprint(1.5, 2, odd);
    sheet.imprint(7, 30, odd);
    sheet.imprint(0, 81, ink("\"", Ribbon::Red));

    const Json json = parseJson(writeJson(sheet.toJSON()));
    const Sheet back = Sheet::fromJSON(json);
    EXPECT_EQ(back.cols(), 82);
    EXPECT_EQ(back.rows(), 43);
    ASSERT_EQ(back.entries().size(), 3);
    EXPECT_EQ(back.entries()[0].row, 7);
    EXPECT_EQ(back.entries()[1].row, 1.5);
    EXPECT_EQ(back.entries()[2].col, 81);
    EXPECT_TRUE(back == sheet);
    const Strike restored = back.get(1.5, 2).first();
    for (auto [a, b] : {std::pair{odd.dx, restored.dx}, {odd.dy, restored.dy}, {odd.rot, restored.rot}, {odd.opacity, restored.opacity}})
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    // Writing the restored sheet again must give the same text, so key order and number formatting
    // are stable.
    EXPECT_EQ(writeJson(back.toJSON()), writeJson(sheet.toJSON()));
}

// Fixes the stored form: cols, rows and cells at the top, then row, col and strikes per cell. Each
// strike has char, weight, dx, dy, rot, opacity and a lower-case color name, and unset offsets are
// written as 0.
TEST(Sheet, JsonKeysAndFormAsStored) {
    Sheet sheet(82, 70);
    sheet.imprint(0, 1, ink("a"));
    EXPECT_EQ(writeJson(sheet.toJSON(), JsonLayout::Compact).toStdString(),
              R"({"cols":82,"rows":70,"cells":[{"row":0,"col":1,"strikes":[{"char":"a","weight":0.72,"dx":0,"dy":0,"rot":0,"opacity":0.874,"color":"black"}]}]})");
}

TEST(Sheet, FromJsonTakesEntriesAsStoredAndRejectsWhatIsNoSheet) {
    const Json stored = parseJson(R"({"cols":82,"rows":43,"cells":[
        {"row":99,"col":3,"strikes":[{"char":"x","weight":1,"dx":0,"dy":0,"rot":0,"opacity":1,"color":"black"}]},
        {"row":0,"col":0,"strikes":[{"char":"a","weight":1,"dx":0,"dy":0,"rot":0,"opacity":1,"color":"black"}]},
        {"row":0,"col":0,"strikes":[{"char":"b","weight":1,"dx":0,"dy":0,"rot":0,"opacity":1,"color":"red"}]}]})");
    // A second entry for cell (0, 0) replaces the first rather than adding to it, so only the red
    // b remains.
    const Sheet sheet = Sheet::fromJSON(stored);
    EXPECT_EQ(sheet.get(99, 3).size(), 1); // kept as stored, though outside the grid
    ASSERT_EQ(sheet.get(0, 0).size(), 1);
    EXPECT_EQ(sheet.get(0, 0)[0].ch, "b");
    EXPECT_EQ(sheetText(sheet), "b");

    // Each bad input lacks a required part or has the wrong JSON type: an array, no rows, cells as
    // an object, a cell without row and strikes, or cols as a string.
    for (const char *bad : {R"([])", R"({"cols":82})", R"({"cols":82,"rows":43,"cells":{}})",
                            R"({"cols":82,"rows":43,"cells":[{"col":1}]})", R"({"cols":"82","rows":43})"})
        EXPECT_THROW(Sheet::fromJSON(parseJson(bad)), std::invalid_argument) << bad;
}
