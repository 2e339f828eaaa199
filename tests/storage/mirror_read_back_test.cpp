/*
 * Checks importExternalEdits. It reads the mirrored unsorted sheet files, compares each with its
 * sync entry and with the stored sheet, and then remakes the sheet, writes a conflict copy or
 * leaves it alone. The ReadBack fixture mirrors a book of two typed unsorted sheets into a
 * temporary folder, and the workspace shelf plays the store. Each test edits the first sheet's
 * file by hand, calls readBack, and then inspects the report, the saves, the placement file and
 * the sync entry.
 */
#include "storage/mirror_read_back.h"

#include "storage/checksum.h"
#include "storage/mirror_sync.h"
#include "storage/mirror_write.h"
#include "storage/text_import.h"

#include "storage/mirror_books.h"
#include "storage/mirror_workspace.h"

using namespace qf;
using namespace qf::test;

namespace {

// One hour (3,600,000 ms) after march5; the import stamps this time on the sheets it completes or
// creates.
constexpr qint64 later = march5 + 3600000;
// "sheet-0001" cut to eight characters gives "sheet-00", and the 01 prefix is its place in the
// unsorted list.
const QString sheetFile = "Novel/Рукопись/00 Не разобранное/01 sheet-00.md";

// A book with two unsorted sheets, mirrored, the store holding both.
class ReadBack : public MirrorWorkspace {
protected:
    MirrorBook book = emptyBook();

    void SetUp() override {
        book.placement.unsorted = {"sheet-0001", "sheet-0002"};
        book.sheets = {typedSheet("sheet-0001", "Original text"), typedSheet("sheet-0002", "Other sheet")};
        // The shelf must hold both records before the mirror is written, because read-back loads
        // sheets through loadHook.
        for (const SheetRecord &record : book.sheets) shelf.insert(record.id, record);
        awaitTask(writePlacementFile(fs, "Novel", book.placement));
        awaitTask(writeMirrors(fs, book, mirrorOptions(march5)));
    }

    ReadBackReport readBack() {
        int next = 0;
        // next is captured by value into a mutable lambda, so each readBack call starts its ids
        // again at new-1, new-2 and so on.
        return awaitTask(importExternalEdits(fs, "Novel", loadHook(), saveHook(), later,
                                             [next]() mutable { return QString("new-%1").arg(++next); }));
    }

    void editBody(const QString &from, const QString &to) {
        QString content = text(sheetFile);
        // This fails loudly if the mirror layout changes, instead of silently editing nothing.
        ASSERT_TRUE(content.contains(from));
        put(sheetFile, content.replace(from, to));
    }

    // The result is dereferenced without a check, so this is valid only while the sync record
    // holds an entry for sheetFile.
    MirrorSyncEntry entry() { return *awaitTask(readMirrorSync(fs, "Novel")).find(sheetFile); }
};

} // namespace

TEST_F(ReadBack, AnOutsideEditRemakesTheSheetAndMovesTheAgreedText) {
    editBody("          Original text", "Edited outside,\nin two lines");
    const ReadBackReport report = readBack();
    EXPECT_EQ(report.imported, 1);
    EXPECT_EQ(report.conflicts, QStringList());
    EXPECT_EQ(report.addedSheets, QStringList());

    ASSERT_EQ(saved.size(), 1);
    const SheetRecord &remade = saved[0];
    EXPECT_EQ(remade.id, "sheet-0001");
    // The second line gets the same ten-space margin the mirror writes, and the first character
    // lands on row 6, column 10.
    EXPECT_EQ(sheetText(remade.sheet).trimmed(), "Edited outside,\n          in two lines");
    EXPECT_EQ(remade.sheet.get(6, 10).value(0).ch, "E");
    // The remade record names its own id as the sheet it is a variant of, and takes the import
    // time as its completion time.
    EXPECT_EQ(remade.variantOf, "sheet-0001");
    EXPECT_EQ(remade.completedAt, later);
    EXPECT_EQ(remade.stackId, std::nullopt);

    // The entry now holds the hash of the file as it stands and the edited text as its base, so
    // the next call sees no change.
    EXPECT_EQ(entry(), (MirrorSyncEntry{sha256Hex(text(sheetFile)), "sheet-0001", "Edited outside,\nin two lines"}));
    EXPECT_EQ(readBack().imported, 0); // taken back once
}

TEST_F(ReadBack, AFrontMatterEditAloneChangesNothingButTheHash) {
    editBody("stack: none", "stack: none\ntags: [draft]");
    const MirrorSyncEntry before = entry();
    const ReadBackReport report = readBack();
    EXPECT_EQ(report.imported, 0);
    EXPECT_EQ(report.conflicts, QStringList());
    EXPECT_TRUE(saved.isEmpty());
    // Only the hash follows the file; the base text stays, because the body did not change.
    EXPECT_EQ(entry(), (MirrorSyncEntry{sha256Hex(text(sheetFile)), "sheet-0001", before.baseText}));
}

TEST_F(ReadBack, AChangeOnBothSidesWritesAConflictCopyAndChangesNothing) {
    // The store changes as well, so neither side still matches the base text.
    shelf["sheet-0001"].sheet = textToSheet("Changed in the app").sheet;
    editBody("          Original text", "Edited outside");
    const QString edited = text(sheetFile);
    const MirrorSyncEntry before = entry();

    const ReadBackReport report = readBack();
    const QString copy = "Novel/.typewriter/conflicts/sheet-0001.md";
    EXPECT_EQ(report.conflicts, QStringList{copy});
    EXPECT_EQ(report.imported, 0);
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(text(copy), "<!-- conflict: ours vs external -->\n\n## In the app\n\n\n\n\n\n\n\n"
                          "          Changed in the app"
                          "\n\n---\n\n## In the file\n\nEdited outside\n");
    // The conflict is logged in the history as md-conflict, with the file's path.
    EXPECT_EQ(historyKinds("Novel").last(), "md-conflict");
    EXPECT_TRUE(text("Novel/.typewriter/history/ops.jsonl").contains("\"path\":\"" + sheetFile + "\""));
    EXPECT_EQ(text(sheetFile), edited);
    EXPECT_EQ(entry(), before);

    // The sync entry was not touched, so the same conflict is found and copied again.
    EXPECT_EQ(readBack().conflicts, QStringList{copy}); // found again at the next opening
}

TEST_F(ReadBack, AnEditLongerThanASheetContinuesOnNewSheetsInOneStack) {
    QStringList lines;
    for (int i = 1; i <= 100; ++i) lines << QString("Line %1").arg(i);
    editBody("          Original text", lines.join("\n"));
    const ReadBackReport report = readBack();
    EXPECT_EQ(report.imported, 1);
    EXPECT_EQ(report.addedSheets, QStringList{"new-2"});

    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].id, "sheet-0001");
    // The original sheet joins a new stack whose id, new-1, is drawn before the added sheet's
    // new-2.
    EXPECT_EQ(saved[0].stackId, "new-1");
    EXPECT_TRUE(sheetText(saved[0].sheet).trimmed().endsWith("Line 64"));
    EXPECT_EQ(saved[1].id, "new-2");
    EXPECT_EQ(saved[1].stackId, "new-1");
    EXPECT_EQ(saved[1].createdAt, later);
    EXPECT_EQ(saved[1].ejectedAt, later);
    EXPECT_EQ(sheetText(saved[1].sheet).trimmed(), QStringList(lines.mid(64)).join("\n          "));

    const Placement placement = awaitTask(readPlacementFile(fs, "Novel"));
    // The added sheet goes right after the sheet it continues, ahead of sheet-0002.
    EXPECT_EQ(placement.unsorted, (QStringList{"sheet-0001", "new-2", "sheet-0002"}));
}

TEST_F(ReadBack, FilesOfMissingSheetsOrGoneFilesAreSkipped) {
    editBody("          Original text", "Edited outside");
    shelf.remove("sheet-0001");
    const MirrorSyncEntry before = entry();
    // Removes the second sheet's file, so that path has nothing to read.
    awaitTask(fs.remove("Novel/Рукопись/00 Не разобранное/02 sheet-00.md"));
    const ReadBackReport report = readBack();
    EXPECT_EQ(report.imported, 0);
    EXPECT_EQ(report.conflicts, QStringList());
    // With the first sheet gone from the store and the second file gone from disk, nothing is
    // imported or conflicted and the entry stays as it was.
    EXPECT_EQ(entry(), before);
}
