/*
 * Drives importPlainText against the mirror workspace fixture. The file's original is kept under
 * the book's Импорт/Оригиналы folder, and its text is paginated into sheets saved through a save
 * callback. The sheet ids are written into the book's placement file, either as unsorted or after
 * a chapter's sheets, and the mirror is rewritten once. Ids come from a counter, so each test
 * knows which id is the stack and which are sheets. The long-import cases swap in save callbacks
 * that fail or overwrite the placement midway, then check what the placement file still names.
 */
#include "storage/text_import.h"

#include "storage/checksum.h"
#include "storage/persist_error.h"

#include "storage/mirror_books.h"
#include "storage/mirror_workspace.h"

using namespace qf;
using namespace qf::test;

namespace {

// A fixed import time, so every timestamp of an imported sheet can be compared to it exactly.
constexpr qint64 importedAt = march5 + 5000;

class TextImport : public MirrorWorkspace {
protected:
    int mirrorPasses = 0;

    // Each book starts with one unsorted sheet and one sheet in chapter-1. This lets a test see
    // that imported ids are appended after what was there and that the other list is left alone.
    void SetUp() override {
        Placement placement;
        placement.unsorted = {"old-unsorted"};
        placement.byScene = {{"chapter-1", {"old-in-chapter"}}};
        awaitTask(writePlacementFile(fs, "Novel", placement));
    }

    // Each call starts its own counter, so the first id handed out is always id-1. No progress
    // callback is passed.
    QStringList import(const QString &name, const QString &text, std::optional<QString> chapter = std::nullopt) {
        int next = 0;
        RewriteMirror rewrite = [this] { return countMirrorPass(); };
        return awaitTask(importPlainText(fs, "Novel", name, text, std::move(chapter), saveHook(), rewrite, {}, importedAt,
                                         [next]() mutable { return QString("id-%1").arg(++next); }));
    }

    Placement placement() { return awaitTask(readPlacementFile(fs, "Novel")); }

private:
    QCoro::Task<void> countMirrorPass() {
        // Counted so a test can check that the mirror is rewritten once after a good import and
        // not at all after a failed one.
        ++mirrorPasses;
        co_return;
    }
};

} // namespace

TEST_F(TextImport, AMarkdownFileLosesItsFrontMatterButItsOriginalIsKeptAsRead) {
    const QString file = "\xEF\xBB\xBF---\r\ntitle: Draft\r\n---\r\n\r\nChapter one begins.\r\n";
    // In the stored name the "?" becomes "_", and the hash is taken of the file exactly as read,
    // leading bytes and CR LF included.
    EXPECT_EQ(import("Draft?.MD", file), QStringList{"id-1"});

    const QString original = "Novel/Импорт/Оригиналы/Draft_.MD-" + shortHash(file);
    EXPECT_EQ(names("Novel/Импорт/Оригиналы"), QStringList{original.section('/', -1)});
    EXPECT_EQ(text(original), file);

    ASSERT_EQ(saved.size(), 1);
    const SheetRecord &sheet = saved[0];
    // Only the body remains, because the dash-delimited block at the top was dropped for a name
    // ending in .MD.
    EXPECT_EQ(sheetText(sheet.sheet).trimmed(), "Chapter one begins.");
    EXPECT_EQ(sheet.createdAt, importedAt);
    EXPECT_EQ(sheet.completedAt, importedAt);
    EXPECT_EQ(sheet.ejectedAt, importedAt);
    // Without a chapter no stack id is drawn, so the sheet is id-1 and belongs to no scene.
    EXPECT_EQ(sheet.sceneId, std::nullopt);
    EXPECT_EQ(sheet.stackId, std::nullopt);
    EXPECT_EQ(sheet.variantOf, std::nullopt);
    EXPECT_FALSE(sheet.machine.has_value());

    EXPECT_EQ(placement().unsorted, (QStringList{"old-unsorted", "id-1"}));
    EXPECT_EQ(historyKinds("Novel").last(), "json"); // the placement is a checked write
    EXPECT_EQ(mirrorPasses, 1);
}

TEST_F(TextImport, APlainTextKeepsALeadingDashBlock) {
    import("notes.txt", "---\nnot front matter\n---\nbody");
    ASSERT_EQ(saved.size(), 1);
    // After trimming, the second line still starts with ten spaces, which are the left margin of
    // the next row.
    EXPECT_TRUE(sheetText(saved[0].sheet).trimmed().startsWith("---\n          not front matter"));
}

TEST_F(TextImport, AnEmptyFileGivesOneBlankSheet) {
    EXPECT_EQ(import("empty.txt", ""), QStringList{"id-1"});
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved[0].sheet.isBlank());
    // Even an empty file keeps its original, named with its hash like any other.
    EXPECT_TRUE(exists("Novel/Импорт/Оригиналы/empty.txt-" + shortHash("")));
}

TEST_F(TextImport, ALongTextBecomesOneStackAppendedToTheChapterInOrder) {
    QStringList lines;
    for (int i = 1; i <= 150; ++i) lines << QString("Line %1").arg(i);
    const QStringList ids = import("novel.txt", lines.join("\n"), "chapter-1");
    // id-1 is the stack; 150 lines take three sheets of 64.
    EXPECT_EQ(ids, (QStringList{"id-2", "id-3", "id-4"}));
    ASSERT_EQ(saved.size(), 3);
    for (const SheetRecord &sheet : saved) {
        EXPECT_EQ(sheet.stackId, "id-1");
        EXPECT_EQ(sheet.sceneId, "chapter-1");
    }
    EXPECT_TRUE(sheetText(saved[2].sheet).trimmed().startsWith("Line 129"));
    // The sheets go after the chapter's earlier sheet in the order they were laid out, and the
    // unsorted list is not touched.
    EXPECT_EQ(placement().sheetsOf("chapter-1"), (QStringList{"old-in-chapter", "id-2", "id-3", "id-4"}));
    EXPECT_EQ(placement().unsorted, QStringList{"old-unsorted"});
}

// A long import places its sheets as it goes, each batch before its sheets are written: quitting or
// failing midway never leaves a sheet file that nothing refers to, and a failure takes the sheets not
// written out of the order again.
TEST_F(TextImport, ALongImportPlacesEachSheetBeforeWritingItAndKeepsThemWhenAWriteFails) {
    QStringList lines;
    // 1920 lines make 30 full sheets, which is three batches of ten.
    for (int i = 1; i <= 30 * 64; ++i) lines << QString("Line %1").arg(i);
    QStringList unplacedWhenSaving;
    QList<qsizetype> placedWhenSaving;
    QStringList told;
    int next = 0;
    // At each save this records whether the id is already in the placement file and how many
    // imported ids are there.
    const SaveSheet failingAt24 = [&](SheetRecord record) -> QCoro::Task<void> {
        const QStringList unsorted = placement().unsorted;
        if (!unsorted.contains(record.id)) unplacedWhenSaving << record.id;
        placedWhenSaving << unsorted.size() - 1;
        // saved holds 23 records when the 24th save starts, so this is the save that fails.
        if (saved.size() == 23) throw StorageError("Read-only file system (os error 30)");
        saved.append(record);
        co_return;
    };
    const ImportProgress progress = [&](int written, int total) { told << QString("%1/%2").arg(written).arg(total); };
    try {
        awaitTask(importPlainText(fs, "Novel", "long.txt", lines.join("\n"), std::nullopt, failingAt24,
                                  []() -> QCoro::Task<void> { co_return; }, progress, importedAt,
                                  [&next] { return QString("id-%1").arg(++next); }));
        FAIL() << "no failure";
    } catch (const StorageError &error) {
        EXPECT_EQ(error.message(), "Read-only file system (os error 30)");
    }
    ASSERT_EQ(saved.size(), 23);
    EXPECT_EQ(unplacedWhenSaving, QStringList());
    EXPECT_EQ(placedWhenSaving.value(0), 10); // one write of the order for each batch of ten
    EXPECT_EQ(placedWhenSaving.value(10), 20);
    QStringList written{"old-unsorted"};
    for (const SheetRecord &record : saved) written << record.id;
    // After the failure the placement names exactly the 23 written sheets, in order. The failed
    // sheet and the rest of its batch were taken out again.
    EXPECT_EQ(placement().unsorted, written);
    EXPECT_EQ(told.first(), "1/30");
    // Progress counts sheets written: the first report is 1/30 and the failed write is never
    // counted.
    EXPECT_EQ(told.last(), "23/30");
}

// A save may fail after its file was written (its checksum or history line failing): that sheet stays.
TEST_F(TextImport, ASheetWhoseSaveFailedAfterItsFileWasWrittenStaysPlaced) {
    QStringList lines;
    for (int i = 1; i <= 3 * 64; ++i) lines << QString("Line %1").arg(i);
    int next = 0;
    const SaveSheet writtenThenFailing = [&](SheetRecord record) -> QCoro::Task<void> {
        if (saved.size() == 1) {
            // A file now lies at id-3's sheet path although its save fails. Because of that file,
            // the placement is expected to keep id-3.
            const QString path = "Novel/.typewriter/sheets/" + record.id + ".json";
            const QString json = "{}";
            co_await fs.write(path, json);
            throw StorageError("Input/output error (os error 5)");
        }
        saved.append(record);
    };
    EXPECT_THROW(awaitTask(importPlainText(fs, "Novel", "long.txt", lines.join("\n"), std::nullopt, writtenThenFailing,
                                           []() -> QCoro::Task<void> { co_return; }, {}, importedAt,
                                           [&next] { return QString("id-%1").arg(++next); })),
                 StorageError);
    // id-1 is the stack: id-2 was saved, id-3 was written when its save failed, id-4 never came.
    EXPECT_EQ(placement().unsorted, (QStringList{"old-unsorted", "id-2", "id-3"}));
}

// The open book's order, saved from memory while the import runs, lacks the sheets placed so far.
TEST_F(TextImport, SheetsPlacedBeforeASaveOfTheOrderFromMemoryAreNotLost) {
    QStringList lines;
    for (int i = 1; i <= 30 * 64; ++i) lines << QString("Line %1").arg(i);
    const Placement inMemory = placement();
    int next = 0;
    const SaveSheet savedOverMemory = [&](SheetRecord record) -> QCoro::Task<void> {
        // At the 16th save the placement file is overwritten with the copy read before the import,
        // which lacks the 20 ids placed so far.
        if (saved.size() == 15) co_await writePlacementFile(fs, "Novel", inMemory);
        saved.append(record);
    };
    const QStringList ids = awaitTask(importPlainText(fs, "Novel", "long.txt", lines.join("\n"), std::nullopt,
                                                      savedOverMemory, []() -> QCoro::Task<void> { co_return; }, {},
                                                      importedAt, [&next] { return QString("id-%1").arg(++next); }));
    ASSERT_EQ(ids.size(), 30);
    QStringList unsorted = placement().unsorted;
    EXPECT_EQ(unsorted.takeFirst(), "old-unsorted");
    // Only membership is checked, since ids put back after the overwrite need not keep their
    // laid-out order.
    std::sort(unsorted.begin(), unsorted.end());
    QStringList expected = ids;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(unsorted, expected);
}

TEST_F(TextImport, ATextTooLongToLayOutWritesNothingButItsOriginal) {
    // One line feed more than 10000 sheets can hold, so pagination fails.
    const QString endless(10000 * 64 + 1, u'\n');
    try {
        import("endless.txt", endless);
        FAIL() << "no failure";
    } catch (const StorageError &error) {
        EXPECT_EQ(error.message(), "pagination did not terminate");
    }
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(placement().unsorted, QStringList{"old-unsorted"});
    EXPECT_EQ(mirrorPasses, 0);
    // The original is written before the text is laid out, so it is still there after the failure.
    EXPECT_EQ(names("Novel/Импорт/Оригиналы").size(), 1);
}
