/*
 * Tests that the unplaced sheets are the sheet files that nothing else names. A file is taken out
 * if it is in unsorted or a chapter list, held by any desk item as its sheet or in its pile, or in
 * the extra list of ids such as cut or in-machine sheets. The remaining files keep their order.
 */
#include "model/desk/unplaced_sheets.h"

#include <gtest/gtest.h>

using namespace qf;

TEST(UnplacedSheets, AreThoseNoListPaperCutRecordOrMachineNames) {
    Placement order;
    order.unsorted = {"listed"};
    order.byScene = {{"c1", {"in-chapter"}}};
    Desk desk;
    DeskItem single;
    single.kind = QString(kindPaper);
    single.sheetId = "on-paper";
    DeskItem pile;
    pile.kind = QString(kindPaper);
    pile.sheetIds = QStringList{"pile-1", "pile-2"};
    DeskItem oddKind; // an item of another kind that names a sheet keeps it too
    oddKind.kind = "probe";
    oddKind.sheetId = "probe-sheet";
    desk.items = {single, pile, oddKind};

    const QStringList files{"orphan-1", "listed",      "in-chapter", "on-paper", "pile-2",
                            "cut",      "probe-sheet", "in-machine", "orphan-2"};
    // Only the two orphans remain, in file order.
    EXPECT_EQ(unplacedSheets(files, order, desk, {"cut", "in-machine"}), (QStringList{"orphan-1", "orphan-2"}));
    // When nothing places any sheet, every file is returned unchanged.
    EXPECT_EQ(unplacedSheets(files, {}, {}, {}), files);
    EXPECT_EQ(unplacedSheets({}, order, desk, {}), QStringList());
}
