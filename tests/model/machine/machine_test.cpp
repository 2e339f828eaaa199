/*
 * Drives a Machine only through its public calls and checks both the MachineEvents each call
 * returns and the state it leaves behind: carriage stops, bell, margin release, line spacing, the
 * bottom of the sheet, typing rhythm, ribbon and glyph offsets. pagedMachine gives most tests a
 * known start by setting the page rows before inserting paper. The TallSheet fixture and the
 * snapshot tests check two things: lines below a shorter page stay on the stored sheet, and a
 * MachineSnapshot round-trips through JSON field by field, with damaged values replaced.
 */
#include "model/machine/machine.h"

#include "model/machine/glyph_variation.h"
#include "model/machine/machine_settings.h"

#include <gtest/gtest.h>

using namespace qf;
using Type = MachineEvent::Type;

namespace {

QList<Type> typesOf(const MachineEvents &events) {
    QList<Type> types;
    for (const auto &e : events) types.append(e.type);
    return types;
}

// True when any event in the list has the given type, whatever its position.
bool holds(const MachineEvents &events, Type type) { return typesOf(events).contains(type); }

// A machine on the 43-line screen page with a fresh sheet: row 0, column 10.
Machine pagedMachine(int rows = 43) {
    Machine machine;
    // Page rows are set first so that the sheet insertPaper puts in already has that many rows.
    machine.setPageRows(rows);
    machine.insertPaper();
    return machine;
}

// Builds a strike for imprinting straight onto a Sheet, bypassing the machine's rhythm and ribbon.
Strike letter(const QString &ch) { return Strike{.ch = ch, .weight = 0.72}; }

} // namespace

TEST(Machine, StartsInItsInitialState) {
    Machine machine;
    // Without setPageRows or insertPaper the machine starts partway down the sheet, at row 6, on a
    // sheet of 82 by 70 cells.
    EXPECT_EQ(machine.row(), 6);
    EXPECT_EQ(machine.col(), 10);
    EXPECT_TRUE(machine.hasPaper());
    EXPECT_EQ(machine.sheet().cols(), 82);
    EXPECT_EQ(machine.sheet().rows(), 70);
}

TEST(Machine, BellRingsOnceOnArrivalAtColumn67AndTheStopLocksAt75) {
    Machine machine = pagedMachine();
    QList<int> bellStrikes;
    // Strike n lands at column 9 + n, so 65 strikes fill columns 10 to 74 and leave the carriage
    // at 75.
    for (int n = 1; n <= 65; ++n) {
        const MachineEvents events = machine.strike("x", 1000 + n * 200);
        ASSERT_EQ(events.first().type, Type::Struck) << "strike " << n;
        if (holds(events, Type::Bell)) bellStrikes.append(n);
    }
    EXPECT_EQ(bellStrikes, QList<int>{57}); // struck at column 66, carriage arrives at 67
    EXPECT_EQ(machine.col(), 75);
    EXPECT_FALSE(machine.sheet().get(machine.row(), 74).isEmpty());

    // At the stop, both strike and space give only Locked, imprint nothing at column 75 and leave
    // the carriage where it is.
    EXPECT_EQ(typesOf(machine.strike("x", 99999)), QList<Type>{Type::Locked});
    EXPECT_EQ(typesOf(machine.space()), QList<Type>{Type::Locked});
    EXPECT_TRUE(machine.sheet().get(machine.row(), 75).isEmpty());
    EXPECT_EQ(machine.col(), 75);
}

TEST(Machine, MarginReleaseOpensSixColumnsUntilBackspaceOrReturn) {
    Machine machine = pagedMachine();
    for (int n = 0; n < 65; ++n) machine.space();
    ASSERT_EQ(machine.col(), 75);

    // With the release, strikes go on at columns 75 to 80. The one at 81 is locked again, six
    // columns past the stop.
    EXPECT_EQ(typesOf(machine.releaseMargin()), QList<Type>{Type::MarginReleased});
    for (int col = 75; col <= 80; ++col) {
        const MachineEvents events = machine.strike("x", 0);
        ASSERT_EQ(events.first().type, Type::Struck) << col;
        EXPECT_EQ(events.first().col, col);
    }
    EXPECT_EQ(typesOf(machine.strike("x", 0)), QList<Type>{Type::Locked}); // column 81

    // Backspace both moves back to 80 and drops the release, so the next space meets the stop
    // again.
    EXPECT_EQ(typesOf(machine.backspace()), QList<Type>{Type::Backspaced});
    EXPECT_FALSE(machine.marginReleased());
    EXPECT_EQ(machine.col(), 80);
    EXPECT_EQ(typesOf(machine.space()), QList<Type>{Type::Locked});

    machine.releaseMargin();
    machine.carriageReturn();
    EXPECT_FALSE(machine.marginReleased());
}

TEST(Machine, WithTheRightMarginAt80TheReleaseReachesTheLastColumn) {
    Machine machine = pagedMachine();
    // With the margin at 80, the release reaches column 81, the last of the 82 columns. A strike
    // there still prints, and only the space after it locks.
    machine.setRightMargin(80);
    for (int n = 0; n < 70; ++n) machine.space();
    ASSERT_EQ(machine.col(), 80);
    machine.releaseMargin();
    EXPECT_EQ(machine.strike("x", 0).first().type, Type::Struck);
    EXPECT_EQ(machine.col(), 81);
    EXPECT_EQ(machine.strike("x", 0).first().type, Type::Struck); // column 81 is the sheet's last
    EXPECT_EQ(typesOf(machine.space()), QList<Type>{Type::Locked});
}

TEST(Machine, BellIsReArmedByReturnAndPlatenButNotByBackspace) {
    Machine machine = pagedMachine();
    // 57 spaces from column 10 reach 67 and ring on arrival. Backspacing and then spacing back to
    // 67 does not ring a second time.
    for (int n = 0; n < 57; ++n) machine.space();
    ASSERT_EQ(machine.col(), 67);
    machine.backspace();
    EXPECT_FALSE(holds(machine.space(), Type::Bell));

    // A platen turn re-arms the bell, so the next space, from 67 to 68, rings.
    machine.platen(+1, false);
    EXPECT_TRUE(holds(machine.space(), Type::Bell));

    // After the return to column 10, 56 spaces reach 66 and the 57th rings on arriving at 67.
    machine.carriageReturn();
    for (int n = 0; n < 56; ++n) machine.space();
    EXPECT_TRUE(holds(machine.space(), Type::Bell));
}

TEST(Machine, LineSpacingMovesReturnsAndPlatenTurns) {
    struct Case {
        double spacing;
        QList<double> returns;
        double halfTurn;
    };
    // Each case gives the rows after three returns from row 0 and the rise of one half turn, which
    // is half the spacing. For example, spacing 1.5 gives rows 1.5, 3 and 4.5 and a half turn of
    // 0.75.
    for (const Case &c : {Case{1, {1, 2, 3}, 0.5}, Case{2, {2, 4, 6}, 1}, Case{1.5, {1.5, 3, 4.5}, 0.75}}) {
        Machine machine = pagedMachine();
        machine.setLineSpacing(c.spacing);
        QList<double> rows;
        for (int n = 0; n < 3; ++n) {
            const MachineEvents events = machine.carriageReturn();
            // A return reports the line feed before the carriage return. The feed carries the new
            // row and the return carries the left margin column.
            ASSERT_EQ(typesOf(events), (QList<Type>{Type::LineFeed, Type::Returned}));
            EXPECT_EQ(events[0].row, machine.row());
            EXPECT_EQ(events[1].col, 10);
            rows.append(machine.row());
        }
        EXPECT_EQ(rows, c.returns) << c.spacing;

        const double before = machine.row();
        const MachineEvent turn = machine.platen(+1, true).first();
        EXPECT_EQ(turn.type, Type::Platen);
        EXPECT_TRUE(turn.half);
        EXPECT_EQ(turn.direction, 1);
        EXPECT_DOUBLE_EQ(machine.row() - before, c.halfTurn) << c.spacing;
        // paperFeed follows the row because every turn here is forward with paper in.
        EXPECT_EQ(machine.paperFeed(), machine.row());
    }
}

TEST(Machine, PlatenStaysOnTheSheetAndFeedRecordsOnlyForwardTurnsWithPaper) {
    Machine machine = pagedMachine();
    // A backward turn at row 0 is held at 0. Forward turns stop at row 43, one past the last line
    // of the 43-row page.
    machine.platen(-1, false);
    EXPECT_EQ(machine.row(), 0);
    for (int n = 0; n < 50; ++n) machine.platen(+1, false);
    EXPECT_EQ(machine.row(), 43);
    EXPECT_EQ(machine.paperFeed(), 43);
    machine.platen(-1, false);
    // Turning back does not lower paperFeed.
    EXPECT_EQ(machine.paperFeed(), 43);

    // Eject puts the carriage at row 0. The forward turn after it moves the row but adds nothing
    // to paperFeed without paper.
    machine.ejectPaper();
    machine.platen(+1, false);
    EXPECT_EQ(machine.row(), 1);
    EXPECT_EQ(machine.paperFeed(), 0);
}

TEST(Machine, AReturnOnTheLastLineGoesPastTheBottom) {
    Machine machine = pagedMachine();
    for (int n = 0; n < 42; ++n) machine.carriageReturn();
    ASSERT_EQ(machine.row(), 42);
    EXPECT_FALSE(machine.pastBottom());
    // Row 42 is the last line. The return from it goes to 43, where strikes lock and further
    // returns stay put.
    machine.carriageReturn();
    EXPECT_EQ(machine.row(), 43);
    EXPECT_TRUE(machine.pastBottom());
    EXPECT_FALSE(machine.canAdvance());
    EXPECT_EQ(typesOf(machine.strike("x", 0)), QList<Type>{Type::Locked});
    machine.carriageReturn();
    EXPECT_EQ(machine.row(), 43);
}

TEST(Machine, TheLastThreeLinesAreLooseAndSink) {
    // On a 43-row page, rows 40 to 42 are loose. The strike's dy beyond the glyph's own offset
    // grows by 0.35 per line past 40: 0 at 40, 0.35 at 41 and 0.7 at 42.
    for (auto [row, drift] : {std::pair{39.0, 0.0}, {40.0, 0.0}, {41.0, 0.35}, {42.0, 0.7}}) {
        Machine machine = pagedMachine();
        machine.platen(+1, false);
        while (machine.row() < row) machine.platen(+1, false);
        EXPECT_EQ(machine.isLoose(), row >= 40) << row;
        const Strike struck = machine.strike("a", 0).first().strike;
        EXPECT_NEAR(struck.dy - glyphVariation(1947, "a").dy, drift, 1e-12) << row;
    }
    // Without paper the machine is never loose, even on row 42.
    Machine withoutPaper = pagedMachine();
    withoutPaper.ejectPaper();
    for (int n = 0; n < 42; ++n) withoutPaper.carriageReturn();
    EXPECT_FALSE(withoutPaper.isLoose());
}

TEST(Machine, TypingRhythmSetsWeightAndInk) {
    // Both calls give 0.78, the same weight the first strike of a fresh machine gets below.
    EXPECT_EQ(strikeWeight(500, 0), 0.78);
    EXPECT_EQ(strikeWeight(0, 500), 0.78);
    struct Case {
        qint64 gap;
        double weight;
        double opacity;
    };
    // Longer gaps give heavier strikes and darker ink: 50 ms gives weight 0.42, 100 ms gives 0.58,
    // 300 ms gives 0.72, and 600 ms reaches weight and opacity 1.
    for (const Case &c : {Case{50, 0.42, 0.739}, {100, 0.58, 0.811}, {300, 0.72, 0.874}, {600, 1, 1}}) {
        Machine machine = pagedMachine();
        const Strike first = machine.strike("a", 1000).first().strike;
        EXPECT_EQ(first.weight, 0.78);
        EXPECT_NEAR(first.opacity, 0.901, 5e-4);
        const Strike second = machine.strike("b", 1000 + c.gap).first().strike;
        EXPECT_EQ(second.weight, c.weight) << c.gap;
        EXPECT_NEAR(second.opacity, c.opacity, 5e-4) << c.gap;
    }
}

TEST(Machine, AWornRibbonPrintsFaintAndTheCorrectionTapeAlwaysCovers) {
    Machine machine = pagedMachine();
    // Wear can only be put straight to 1 through a snapshot and restore.
    MachineSnapshot worn = machine.snapshot();
    worn.ribbonWear = 1;
    machine.restore(worn);
    // Fully worn, the first strike prints at 0.28 opacity, and the heavier one after a 1000 ms gap
    // prints at 0.3.
    EXPECT_NEAR(machine.strike("a", 1000).first().strike.opacity, 0.28, 1e-12);
    EXPECT_NEAR(machine.strike("a", 2000).first().strike.opacity, 0.3, 1e-12);

    // On the correction ribbon, opacity is 0.92 whatever the wear, and the wear stays at 1.
    machine.setRibbonColor(Ribbon::Correction);
    const Strike covered = machine.strike("a", 2010).first().strike;
    EXPECT_EQ(covered.opacity, 0.92);
    EXPECT_EQ(covered.color, Ribbon::Correction);
    EXPECT_EQ(machine.ribbonWear(), 1);
}

TEST(Machine, RibbonWearGrowsWithEveryStrike) {
    Machine machine = pagedMachine();
    machine.setRibbonColor(Ribbon::Red);
    machine.strike("a", 0);
    machine.strike("b", 0);
    EXPECT_NEAR(machine.ribbonWear(), 0.0007, 1e-15);
    EXPECT_EQ(machine.sheet().get(0, 10).first().color, Ribbon::Red);
}

TEST(GlyphVariation, EveryMachineSeedBendsItsTypeAlike) {
    struct Case {
        QString ch;
        double dx, dy, rot;
    };
    // Offsets for seed 1947 are pinned to six decimals. They depend only on seed and character, so
    // the same letter two columns apart bends alike.
    for (const Case &c : {Case{"a", 0.310115, -0.097552, 0.422986}, Case{"e", 0.349977, -0.336906, 0.304358}}) {
        const GlyphOffsets offsets = glyphVariation(1947, c.ch);
        EXPECT_NEAR(offsets.dx, c.dx, 1e-6) << c.ch.toStdString();
        EXPECT_NEAR(offsets.dy, c.dy, 1e-6) << c.ch.toStdString();
        EXPECT_NEAR(offsets.rot, c.rot, 1e-6) << c.ch.toStdString();
    }
    Machine machine = pagedMachine();
    const Strike first = machine.strike("a", 0).first().strike;
    machine.space();
    const Strike again = machine.strike("a", 0).first().strike;
    EXPECT_EQ(first.dx, again.dx);
    EXPECT_EQ(first.rot, again.rot);
    EXPECT_NE(glyphVariation(1948, "a").dx, glyphVariation(1947, "a").dx);
}

TEST(GlyphVariation, SeedsWrapIntoThirtyTwoBits) {
    // seedState reduces a double to 32 bits. Fractions are cut toward zero and negatives wrap, so
    // -7.9 becomes -7 and then 2^32 - 7 = 4294967289. NaN and infinity give 0.
    EXPECT_EQ(seedState(4294967296.0 + 5), 5u);
    EXPECT_EQ(seedState(-1), 4294967295u);
    EXPECT_EQ(seedState(7.9), 7u);
    EXPECT_EQ(seedState(-7.9), 4294967289u);
    EXPECT_EQ(seedState(std::nan("")), 0u);
    EXPECT_EQ(seedState(INFINITY), 0u);
    // An empty string seeds like a single NUL character.
    EXPECT_EQ(glyphVariation(1947, ""), glyphVariation(1947, QString(QChar(0))));
    const double u = mulberry32First(0);
    EXPECT_GE(u, 0);
    EXPECT_LT(u, 1);
}

TEST(Machine, AStrikeWithoutPaperChangesNothing) {
    Machine machine = pagedMachine();
    machine.strike("q", 1000);
    auto ejected = machine.ejectPaper();
    ASSERT_TRUE(ejected);
    const MachineSnapshot before = machine.snapshot();

    // Without paper, a strike gives one Struck event flagged noPaper with zero weight and opacity,
    // and changes no stored state.
    const MachineEvents events = machine.strike("a", 1050);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].type, Type::Struck);
    EXPECT_TRUE(events[0].noPaper);
    EXPECT_EQ(events[0].strike, (Strike{.ch = "a", .weight = 0, .opacity = 0}));
    EXPECT_EQ(machine.snapshot().toJSON(), before.toJSON());

    machine.insertPaper();
    EXPECT_EQ(machine.strike("b", 1060).first().strike.weight, 0.42); // measured from 1000, not 1050
}

TEST(Machine, SpaceBackspaceReturnAndPlatenWorkWithoutPaper) {
    Machine machine = pagedMachine();
    machine.ejectPaper();
    // Space without paper gives Escaped rather than Locked. Return and platen still move the row,
    // from 0 to 1 to 2.
    EXPECT_EQ(typesOf(machine.space()), QList<Type>{Type::Escaped});
    EXPECT_EQ(typesOf(machine.backspace()), QList<Type>{Type::Backspaced});
    EXPECT_EQ(typesOf(machine.carriageReturn()), (QList<Type>{Type::LineFeed, Type::Returned}));
    EXPECT_EQ(typesOf(machine.platen(+1, false)), QList<Type>{Type::Platen});
    EXPECT_EQ(machine.row(), 2);
    // With no paper in, eject gives an empty result.
    EXPECT_FALSE(machine.ejectPaper());
}

TEST(Machine, BackspaceStopsAtColumnZero) {
    Machine machine = pagedMachine();
    // Ten backspaces reach column 0 from 10. The remaining ones, and one more, stay there and
    // still report column 0.
    for (int n = 0; n < 12; ++n) machine.backspace();
    EXPECT_EQ(machine.col(), 0);
    EXPECT_EQ(machine.backspace().first().col, 0);
}

TEST(Machine, InsertAndEjectSwapTheSheet) {
    Machine machine = pagedMachine();
    machine.strike("a", 0);
    machine.carriageReturn();
    // The release set here must not survive the eject and the insert below.
    machine.releaseMargin();

    auto ejected = machine.ejectPaper();
    ASSERT_TRUE(ejected);
    EXPECT_EQ(typesOf(ejected->events), QList<Type>{Type::PaperEjected});
    // The ejected sheet holds the typed strike: ten blank columns, then the a at column 10.
    EXPECT_EQ(sheetText(ejected->sheet), QStringLiteral("          a"));
    EXPECT_FALSE(machine.hasPaper());
    EXPECT_TRUE(machine.sheet().isBlank());
    EXPECT_EQ(machine.row(), 0);
    EXPECT_EQ(machine.col(), 10);

    // Insert puts the carriage at the current left margin, resets paperFeed and clears the
    // release.
    machine.setLeftMargin(5);
    EXPECT_EQ(typesOf(machine.insertPaper()), QList<Type>{Type::PaperInserted});
    EXPECT_TRUE(machine.hasPaper());
    EXPECT_EQ(machine.col(), 5);
    EXPECT_EQ(machine.paperFeed(), 0);
    EXPECT_FALSE(machine.marginReleased());
    EXPECT_EQ(machine.sheet().rows(), 43);
}

TEST(Machine, PageRowsAreAtLeastTwelve) {
    Machine machine;
    // Fewer than 12 rows are raised to 12. Row 6 is already on that page, so it is kept.
    machine.setPageRows(5);
    EXPECT_EQ(machine.pageRows(), 12);
    EXPECT_EQ(machine.sheet().rows(), 12);
    EXPECT_EQ(machine.row(), 6);
    machine.platen(+1, false);
    // Passing through 43 rows and back to 12 leaves row 7, which fits either page.
    machine.setPageRows(43);
    machine.setPageRows(12);
    EXPECT_EQ(machine.row(), 7);
    // Twenty returns from row 7 on the 12-row page stop at 12, past the bottom.
    for (int n = 0; n < 20; ++n) machine.carriageReturn();
    machine.setPageRows(12);
    EXPECT_EQ(machine.row(), 12);
    machine.setPageRows(10);
    EXPECT_EQ(machine.row(), 12) << "a page already of 12 lines is left alone";
    // Shrinking from 13 rows to 12 pulls row 12, a line on the 13-row page, back to the last line,
    // 11.
    machine.setPageRows(13);
    machine.setPageRows(12);
    EXPECT_EQ(machine.row(), 11);
}

// Two strikes stacked in one cell keep their order when the sheet is laid out again for a new page
// size.
TEST(Machine, PageRelayKeepsStrikesInOrder) {
    Machine machine;
    machine.strike("a", 0);
    machine.backspace();
    machine.strike("b", 0);
    machine.setPageRows(43);
    const QList<Strike> strikes = machine.sheet().get(6, 10);
    ASSERT_EQ(strikes.size(), 2);
    EXPECT_EQ(strikes[0].ch, "a");
    EXPECT_EQ(strikes[1].ch, "b");
}

// A sheet of the nominal 70 lines (blank paper from the desk, imported text) visiting the
// 43-line machine keeps its lower lines through typing, snapshots and ejects.
class TallSheet : public ::testing::Test {
protected:
    // The stored sheet has 70 rows, with strikes on row 5, on row 42 (the last line of a 43-row
    // page) and on row 60, below it. The carriage is restored to row 20 before the page shrinks to
    // 43.
    void SetUp() override {
        Sheet tall(82, 70);
        tall.imprint(5, 10, letter("t"));
        tall.imprint(60, 12, letter("b"));
        tall.imprint(42, 0, letter("e"));
        MachineSnapshot stored = machine.snapshot();
        stored.sheet = tall;
        stored.row = 20;
        machine.restore(stored);
        machine.setPageRows(43);
    }

    Machine machine;
};

TEST_F(TallSheet, LinesBelowThePageAreOutOfReachOfTheType) {
    EXPECT_EQ(machine.sheet().rows(), 43);
    // Row 60 is outside the 43-row page, so the visible sheet reads it as empty.
    EXPECT_EQ(machine.sheet().get(60, 12), QList<Strike>{});
    EXPECT_EQ(machine.sheet().get(42, 0).size(), 1);
    // Thirty returns from row 20 would pass row 43, so they end past the bottom.
    for (int n = 0; n < 30; ++n) machine.carriageReturn();
    EXPECT_TRUE(machine.pastBottom());
}

TEST_F(TallSheet, SnapshotAndEjectKeepTheWholeSheet) {
    machine.strike("n", 0);
    const Sheet stored = machine.snapshot().sheet;
    EXPECT_EQ(stored.rows(), 70);
    EXPECT_EQ(stored.get(60, 12).first().ch, "b");
    EXPECT_EQ(stored.get(20, 10).first().ch, "n");
    // The text runs to the last row holding a strike, row 60, which gives 61 lines.
    EXPECT_EQ(sheetText(stored).split('\n').size(), 61);
    EXPECT_EQ(Sheet::fromJSON(machine.snapshot().toJSON()["sheet"]), stored);

    auto ejected = machine.ejectPaper();
    ASSERT_TRUE(ejected);
    EXPECT_EQ(ejected->sheet, stored);
    machine.insertPaper();
    // The sheet inserted afterwards is a blank 43-row one, not the tall sheet.
    EXPECT_EQ(machine.snapshot().sheet.rows(), 43);
    EXPECT_TRUE(machine.snapshot().sheet.isBlank());
}

TEST_F(TallSheet, ATallerPageBringsTheLinesBack) {
    machine.setPageRows(70);
    EXPECT_EQ(machine.sheet().get(60, 12).first().ch, "b");
    // With a 70-row page, the visible sheet and the whole stored sheet are the same.
    EXPECT_EQ(machine.wholeSheet(), machine.sheet());
}

TEST_F(TallSheet, ASnapshotRestoredAgainStillHoldsEverything) {
    const MachineSnapshot first = machine.snapshot();
    Machine next;
    // Setting 43 rows both before and after restore checks that repeating the page size loses none
    // of the hidden lines.
    next.setPageRows(43);
    next.restore(*MachineSnapshot::fromJSON(first.toJSON()));
    next.setPageRows(43);
    EXPECT_EQ(next.snapshot().sheet, first.sheet);
}

TEST(Machine, CellsOutsideTheGridOfADamagedRecordAreKept) {
    Json stored = Sheet(82, 70).toJSON();
    // Row -1 lies outside any grid and row 50 lies outside the 43-row page. Both cells must still
    // be written back unchanged.
    stored["cells"].push_back(Json{{"row", -1}, {"col", 3}, {"strikes", Json::array({strikeToJson(letter("q"))})}});
    stored["cells"].push_back(Json{{"row", 50}, {"col", 3}, {"strikes", Json::array({strikeToJson(letter("w"))})}});
    Machine machine;
    MachineSnapshot snapshot = machine.snapshot();
    snapshot.sheet = Sheet::fromJSON(stored);
    machine.restore(snapshot);
    machine.setPageRows(43);
    EXPECT_EQ(machine.snapshot().sheet.toJSON(), stored);
}

TEST(Machine, LinesTypedOnATallerPageSurviveAShorterOne) {
    Machine machine = pagedMachine(50);
    // 45 returns from row 0 reach row 45, a line on the 50-row page that the 43-row page then
    // hides.
    for (int n = 0; n < 45; ++n) machine.carriageReturn();
    machine.strike("z", 0);
    machine.setPageRows(43);
    const Sheet whole = machine.wholeSheet();
    EXPECT_EQ(whole.rows(), 50);
    EXPECT_EQ(whole.get(45, 10).first().ch, "z");
    // The sheet holds only the one strike, so its text trimmed of blanks is just z.
    EXPECT_EQ(sheetText(whole).trimmed(), QStringLiteral("z"));
}

TEST(MachineSnapshot, JsonKeepsTheFieldOrder) {
    Machine machine = pagedMachine();
    machine.strike("a", 0);
    const Json json = machine.snapshot().toJSON();
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
    // The snapshot JSON keeps its fields in this order. After one strike the column is written as
    // the integer 11, and the ribbon colour is written by name.
    EXPECT_EQ(keys, (std::vector<std::string>{"row", "col", "leftMargin", "rightMargin", "lineSpacing", "shiftLocked",
                                              "marginReleased", "hasPaper", "paperFeed", "ribbonColor", "ribbonWear",
                                              "machineSeed", "sheet"}));
    EXPECT_EQ(json["ribbonColor"], "black");
    EXPECT_EQ(writeJson(json["col"]), "11");
    EXPECT_EQ(json["sheet"], machine.sheet().toJSON());
}

TEST(MachineSnapshot, RestoreBringsBackEveryStoredField) {
    Machine machine = pagedMachine();
    MachineSnapshot s = machine.snapshot();
    // Every field is set away from its default, so a field dropped by toJSON, fromJSON or restore
    // would show in the comparison.
    s.row = 12.5;
    s.col = 33;
    s.leftMargin = 4;
    s.rightMargin = 70;
    s.lineSpacing = 1.5;
    s.shiftLocked = true;
    s.marginReleased = true;
    s.hasPaper = false;
    s.paperFeed = 9;
    s.ribbonColor = Ribbon::Red;
    s.ribbonWear = 0.5;
    s.machineSeed = 7;
    s.sheet.imprint(3, 3, letter("k"));

    const auto read = MachineSnapshot::fromJSON(parseJson(writeJson(s.toJSON())));
    ASSERT_TRUE(read);
    Machine other;
    other.restore(*read);
    EXPECT_EQ(other.snapshot().toJSON(), s.toJSON());
}

TEST(MachineSnapshot, DamagedValuesReadSafely) {
    // fromJSON refuses a value that is not an object or that has no object under sheet.
    EXPECT_FALSE(MachineSnapshot::fromJSON(Json()));
    EXPECT_FALSE(MachineSnapshot::fromJSON(Json::array()));
    EXPECT_FALSE(MachineSnapshot::fromJSON(Json{{"row", 3}}));
    EXPECT_FALSE(MachineSnapshot::fromJSON(Json{{"sheet", "nope"}}));

    // Once a sheet is present, bad fields are repaired: a text row gives 6, a huge column still
    // gives a positive one, 1 reads as true and an unknown colour as black.
    const auto read = MachineSnapshot::fromJSON(
        Json{{"row", "x"}, {"col", 1e300}, {"hasPaper", 1}, {"ribbonColor", "green"}, {"sheet", Sheet(82, 43).toJSON()}});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->row, 6);
    EXPECT_GT(read->col, 0);
    EXPECT_TRUE(read->hasPaper);
    EXPECT_EQ(read->ribbonColor, Ribbon::Black);
    EXPECT_EQ(read->sheet.rows(), 43);
}

TEST(Machine, SettingsGiveSeedAndMargins) {
    Machine machine;
    MachineSettings settings;
    settings.seed = 12;
    settings.leftMargin = 8;
    settings.rightMargin = 70;
    // The settings set the seed and both margins, so a return then lands on the new left margin,
    // 8.
    applySettingsToMachine(machine, settings);
    EXPECT_EQ(machine.machineSeed(), 12);
    EXPECT_EQ(machine.leftMargin(), 8);
    EXPECT_EQ(machine.rightMargin(), 70);
    machine.carriageReturn();
    EXPECT_EQ(machine.col(), 8);
}
