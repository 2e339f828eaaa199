/*
 * Checks writeMirrors, which writes a book's planned files into its folder and moves files it no
 * longer plans to the book's trash folder. It also records the hash, sheet id and base text of
 * each file in md-sync.json. The MirrorWrite fixture writes at a one-hour offset and reads the
 * record back with readMirrorSync. Passes can share a MirrorMemo, so a later pass can reuse what
 * an earlier one wrote; the tests require such passes to leave the same files and record as passes
 * without a memo. The last test checks that MirrorSyncIndex::toBytes matches writing its JSON
 * tree.
 */
#include "storage/mirror_write.h"

#include "storage/checksum.h"
#include "storage/mirror_sync.h"
#include "storage/persist_error.h"

#include "storage/mirror_books.h"
#include "storage/mirror_workspace.h"

using namespace qf;
using namespace qf::test;

namespace {

const QString unsorted = "Novel/Рукопись/00 Не разобранное";

class MirrorWrite : public MirrorWorkspace {
protected:
    // Both overloads pass false and a one-hour zone; the memo overload lets a later call reuse
    // what an earlier one remembered.
    void mirror(const MirrorBook &book, qint64 now = march5) {
        awaitTask(writeMirrors(fs, book, mirrorOptions(now, false, QTimeZone(3600))));
    }
    void mirror(const MirrorBook &book, MirrorMemo &memo) {
        awaitTask(writeMirrors(fs, book, mirrorOptions(march5, false, QTimeZone(3600)), memo));
    }
    MirrorSyncIndex sync() { return awaitTask(readMirrorSync(fs, "Novel")); }
};

// Three typed sheets in the unsorted list; their ids cut to eight characters give the files "01
// aaaaaaaa.md" to "03 cccccccc.md".
MirrorBook threeUnsortedSheets() {
    MirrorBook book = emptyBook();
    for (const QString id : {"aaaaaaaa-1", "bbbbbbbb-2", "cccccccc-3"}) {
        book.placement.unsorted << id;
        book.sheets << typedSheet(id, "Sheet " + id);
    }
    return book;
}

} // namespace

TEST_F(MirrorWrite, AnEmptyBookGetsItsFoldersFilesAndSyncRecord) {
    mirror(emptyBook());
    for (const QString folder : {"Novel/Дневник", "Novel/Материалы/Заметки", "Novel/Импорт/Оригиналы",
                                 "Novel/.typewriter/sheets"})
        EXPECT_TRUE(exists(folder)) << folder.toStdString();
    // The unsorted folder is made even when there are no sheets, and it stays empty.
    EXPECT_EQ(names(unsorted), QStringList());
    EXPECT_EQ(names("Novel"), (QStringList{".typewriter", "README.md", "Дневник", "Импорт", "Материалы", "Рукопись",
                                           "Титульный лист.md"}));
    EXPECT_EQ(text("Novel/Рукопись/Рукопись целиком.md"), "# Novel\n\n<!-- Derived file. Not imported back. -->\n");

    const MirrorSyncIndex index = sync();
    EXPECT_EQ(index.updatedAt, march5);
    // The README, the title page and the assembled manuscript: the three files an empty book
    // writes.
    ASSERT_EQ(index.paths().size(), 3);
    const QString readme = text("Novel/README.md");
    // A file that is not a sheet gets no sheet id, and its base text is the whole content written.
    EXPECT_EQ(*index.find("Novel/README.md"), (MirrorSyncEntry{sha256Hex(readme), std::nullopt, readme}));
    EXPECT_EQ(historyKinds("Novel"), QStringList()); // mirror files are plain writes
}

TEST_F(MirrorWrite, RemovingTheFirstUnsortedSheetRenumbersTheRestAndTrashesTheOldNames) {
    MirrorBook book = threeUnsortedSheets();
    mirror(book);
    // A file and a folder the mirror did not write, to show that cleanup leaves them alone.
    put(unsorted + "/my notes.txt", "kept");
    awaitTask(fs.mkdir(unsorted + "/drafts"));
    EXPECT_EQ(names(unsorted),
              (QStringList{"01 aaaaaaaa.md", "02 bbbbbbbb.md", "03 cccccccc.md", "drafts", "my notes.txt"}));

    book.placement.unsorted.removeFirst();
    mirror(book);
    // The remaining sheets move up one place, so none of the three old names is written again.
    EXPECT_EQ(names(unsorted), (QStringList{"01 bbbbbbbb.md", "02 cccccccc.md", "drafts", "my notes.txt"}));
    QStringList trashed = names("Novel/Корзина");
    ASSERT_EQ(trashed.size(), 3);
    // The trashed name ends with the old path, each slash turned into an underscore; the part
    // before it is not checked.
    EXPECT_TRUE(trashed[0].endsWith("-Novel_Рукопись_00 Не разобранное_01 aaaaaaaa.md"));
    EXPECT_TRUE(text("Novel/Корзина/" + trashed[0]).contains("Sheet aaaaaaaa-1"));
    // Each trashed file is logged once as "trash" in the history.
    EXPECT_EQ(historyKinds("Novel"), (QStringList{"trash", "trash", "trash"}));
    // The entries of files no longer written stay in the sync record.
    EXPECT_TRUE(sync().find(unsorted + "/03 cccccccc.md"));
}

TEST_F(MirrorWrite, ARenamedLooseChapterLeavesButTheWholeManuscriptStays) {
    MirrorBook book = emptyBook();
    book.outline = {outlineItem("chapter-1", "scene", "Old title", 0)};
    mirror(book);
    // "chapter-1" cut to eight characters gives "chapter-".
    EXPECT_TRUE(exists("Novel/Рукопись/Old title -- chapter-.md"));

    book.outline[0].title = "New title";
    mirror(book);
    EXPECT_EQ(names("Novel/Рукопись"),
              (QStringList{"00 Не разобранное", "New title -- chapter-.md", "Рукопись целиком.md"}));
    // Only the old chapter file is trashed; the assembled manuscript is written again at the same
    // path.
    EXPECT_EQ(historyKinds("Novel"), QStringList{"trash"});
}

TEST_F(MirrorWrite, OnlyUnsortedSheetFilesOfExistingSheetsAreMarkedForReadBack) {
    mirror(fullBook());
    const MirrorSyncIndex index = sync();
    const MirrorSyncEntry *sheet = index.find(unsorted + "/01 unsorted.md");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->sheetId, "unsorted-1-xxxx");
    EXPECT_EQ(sheet->baseText, "Loose thoughts");
    EXPECT_EQ(sheet->sha256, sha256Hex(text(unsorted + "/01 unsorted.md")));
    for (const auto &[path, entry] : index.paths()) {
        if (path != unsorted + "/01 unsorted.md") {
            // Every other entry has no sheet id, including the chapters and the missing sheet's
            // file.
            EXPECT_EQ(entry.sheetId, std::nullopt) << path.toStdString();
        }
    }
    // The missing sheet's entry has an empty base text rather than none.
    EXPECT_EQ(index.find(unsorted + "/02 missing-.md")->baseText, "");
}

TEST_F(MirrorWrite, ADamagedSyncRecordFailsThePassAndIsLeftAsItWas) {
    put("Novel/.typewriter/md-sync.json", "{ not json");
    try {
        mirror(emptyBook());
        // Reaching this line means writeMirrors returned instead of throwing.
        FAIL() << "no failure";
    } catch (const PersistError &error) {
        EXPECT_EQ(error.message(), "file is corrupt and is not valid JSON");
        EXPECT_EQ(error.path(), "Novel/.typewriter/md-sync.json");
    }
    // The pass fails without writing the record, so the damaged bytes stay as they were.
    EXPECT_EQ(text("Novel/.typewriter/md-sync.json"), "{ not json");
    // Mirror files written earlier in the pass are not rolled back.
    EXPECT_TRUE(exists("Novel/README.md")); // files written before stay
}

// Whether the pass remembers what it wrote or not, the record is read again once another flow wrote it.
TEST_F(MirrorWrite, EntriesSetMeanwhileByAnotherFlowAreKept) {
    // The same steps run once without a memo and once with one, and both must keep the entry that
    // was set from outside.
    for (const bool remembering : {false, true}) {
        SCOPED_TRACE(remembering ? "remembering" : "forgetful");
        MirrorMemo memo;
        const auto pass = [&](const MirrorBook &book, qint64 now) {
            const MirrorOptions options = mirrorOptions(now, false, QTimeZone(3600));
            if (remembering) awaitTask(writeMirrors(fs, book, options, memo));
            else awaitTask(writeMirrors(fs, book, options));
        };
        MirrorBook book = emptyBook();
        pass(book, march5);
        awaitTask(
            updateMirrorSync(fs, "Novel", {{"Novel/other.md", MirrorSyncEntry{"abc", "sheet", "base"}}}, march5 + 1));
        // The number differs between the two runs, so in each run the second pass has a changed
        // title page to write.
        book.book.spark.text = QStringLiteral("A new spark %1").arg(remembering);
        pass(book, march5 + 2);
        const MirrorSyncIndex index = sync();
        EXPECT_EQ(index.updatedAt, march5 + 2);
        EXPECT_EQ(*index.find("Novel/other.md"), (MirrorSyncEntry{"abc", "sheet", "base"}));
        // Existing entries keep their place and new ones are appended, so the README, written
        // first, stays first.
        EXPECT_EQ(index.paths().first().first, "Novel/README.md"); // record order is first-written order
    }
}

// A pass that changes no file still writes the sync record with its time, and its entries as they were.
TEST_F(MirrorWrite, APassThatChangesNothingStillStampsTheSyncRecord) {
    MirrorMemo memo;
    mirror(threeUnsortedSheets(), memo);
    const MirrorSyncIndex first = sync();
    // The same book and memo, at a later time only.
    awaitTask(writeMirrors(fs, threeUnsortedSheets(), mirrorOptions(march5 + 5, false, QTimeZone(3600)), memo));
    EXPECT_EQ(sync().updatedAt, march5 + 5);
    // The entries are unchanged; only updatedAt moves.
    EXPECT_EQ(sync().paths(), first.paths());
}

// What a remembered pass skips must never show: files edited outside are written again, and the sync
// record reads as after a pass that remembers nothing.
TEST_F(MirrorWrite, ARememberingPassRestoresOutsideEditsAndFollowsChangedSheets) {
    MirrorMemo memo;
    MirrorBook book = threeUnsortedSheets();
    mirror(book, memo);
    const QString second = unsorted + "/02 bbbbbbbb.md";
    const QString asWritten = text(second);
    // An outside edit to a file the memo already holds.
    put(second, QString(asWritten).replace("Sheet", "Shirt"));
    book.sheets[0] = typedSheet("aaaaaaaa-1", "Changed on the machine");
    mirror(book, memo);

    // The edited file is written back as the mirror wrote it, even though the memo had already
    // seen this sheet.
    EXPECT_EQ(text(second), asWritten);
    EXPECT_TRUE(text(unsorted + "/01 aaaaaaaa.md").contains("Changed on the machine"));
    const MirrorSyncIndex remembered = sync();
    mirror(book);
    // A pass without the memo gives the same entries, so the memo leaves no visible trace.
    EXPECT_EQ(sync().paths(), remembered.paths());
}

// The sync record is laid out without its tree, byte for byte as the tree would be.
TEST(MirrorSyncRecord, IsLaidOutAsItsTreeIs) {
    // An empty record, one plain entry, and entries with quotes, a backslash, a tab, a control
    // character, non-Latin text, an emoji in the path, and missing or empty fields.
    const QList<QList<std::pair<QString, MirrorSyncEntry>>> cases{
        {},
        {{"Novel/README.md", {"abc", std::nullopt, "# Novel\n"}}},
        {{"Novel/Рукопись/00 Не разобранное/01 aaaaaaaa.md", {"def", "aaaaaaaa-1", "Тело «в кавычках» \"и\" \\ \t\x01"}},
         {"Novel/only-hash.md", {"0123", std::nullopt, std::nullopt}},
         {"Novel/emoji 📜.md", {"", "id", QString()}}},
    };
    for (const auto &entries : cases) {
        MirrorSyncIndex index;
        index.updatedAt = 1709647330123;
        for (const auto &[path, entry] : entries) index.set(path, entry);
        // toBytes must give exactly the bytes of writing the JSON tree.
        EXPECT_EQ(index.toBytes(), writeJson(index.toJson()));
        // An entry changed after the record was laid out once is laid out anew; a copy keeps its own.
        if (entries.isEmpty()) continue;
        // A copy made after one layout, to check that later changes to the original do not reach
        // it.
        const MirrorSyncIndex before = index;
        // Both a changed entry and a new entry must show in the next layout.
        index.set(entries.first().first, {"changed", "other-id", "Другой текст"});
        index.set("Novel/new.md", {"new", std::nullopt, "new"});
        EXPECT_EQ(index.toBytes(), writeJson(index.toJson()));
        EXPECT_EQ(before.toBytes(), writeJson(before.toJson()));
    }
}
