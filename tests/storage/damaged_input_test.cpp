/*
 * Tests how the store treats damaged input met while a book opens. The inputs are a mirror file in
 * a legacy encoding, sheet records that are cut, reshaped or oversized, an order entry that cannot
 * be a file name, a book record that cannot be mended, and a damaged library index. The fixtures
 * build a book through the store, damage files on disk directly and reopen through the store. The
 * checks cover the messages gathered in reported, what lands in the conflicts folder or the trash,
 * and that the damaged bytes are never written over.
 */
#include "store_fixture.h"

#include "shell/platform/file_faults.h"
#include "storage/mirror_names.h"

#include <cerrno>

#include <QDir>

// Damaged input met while opening a book: nothing of it may be lost or written over.
namespace qf {
namespace {

using test::awaitTask;

class DamagedInputTest : public test::StoreFixture {
protected:
    Book book;
    // SetUp replaces this with what saveSheet answers, so the tests use the saved record and its
    // id.
    SheetRecord sheet = sheetWithText("first line");

    void SetUp() override {
        StoreFixture::SetUp();
        book = createBook("Novel");
        sheet = awaitTask(store->saveSheet(book.folderName, sheet));
        // The sheet is placed first in the unsorted list, which is where mirrorFile expects its
        // Markdown file: "01 " plus the first eight characters of its id.
        Placement order;
        order.unsorted = {sheet.id};
        awaitTask(store->saveOrder(book.folderName, order, true));
    }

    QString mirrorFile() const {
        return bookRel(book.folderName, u"Рукопись/00 Не разобранное", "01 " + sheet.id.left(8) + ".md");
    }

    // Answers empty bytes when the file cannot be opened, so a missing file compares equal to an
    // empty one.
    QByteArray bytesOf(const QString &path) const {
        QFile file(absolute(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Append keeps the text the store wrote and adds the bytes after it, as an outside edit would.
    void appendBytes(const QString &path, const QByteArray &bytes) const {
        QFile file(absolute(path));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(bytes);
    }

    // Files only, so subfolders and the dot entries are not counted.
    QStringList conflictFiles() const {
        return QDir(absolute(twRel(book.folderName, conflictsFolder))).entryList(QDir::Files);
    }

    // loadSheet's optional is dereferenced unchecked, so call this only for a sheet that loads.
    QString storedText() const {
        return sheetText(awaitTask(store->loadSheet(book.folderName, sheet.id))->sheet);
    }
};

// Opening takes the appended edit into the stored text, keeps the edited bytes unchanged in the
// conflicts folder, rewrites the mirror, and reports once, naming the kept file.
TEST_F(DamagedInputTest, AMirrorFileSavedInALegacyEncodingIsKeptAndItsEditTakenBack) {
    appendBytes(mirrorFile(), "un caf\xE9 d\xE9j\xE0 vu\n"); // Windows-1252, as another editor saved it
    // Captured before loading, because loadBook rewrites the mirror file.
    const QByteArray edited = bytesOf(mirrorFile());

    ASSERT_TRUE(awaitTask(store->loadBook(book.id)));

    EXPECT_TRUE(storedText().contains(u"un café déjà vu"));
    const QStringList kept = conflictFiles();
    ASSERT_EQ(kept.size(), 1); // the original, and no conflict copy of two equal sides
    EXPECT_EQ(bytesOf(twRel(book.folderName, conflictsFolder, kept[0])), edited);
    EXPECT_TRUE(readFile(mirrorFile()).contains(u"un café déjà vu")); // written anew, in UTF-8
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains(kept[0]));

    // The file is the mirror's own again: the next opening finds nothing to take back.
    reported.clear();
    // A second opening must find the mirror matching the stored text: nothing reported and no new
    // conflict file.
    ASSERT_TRUE(awaitTask(store->loadBook(book.id)));
    EXPECT_EQ(reported, QStringList());
    EXPECT_EQ(conflictFiles(), kept);
}

// Here the application changed the sheet after the outside edit, so both sides differ: the
// application's text is kept, and the conflicts folder holds the original bytes plus a conflict
// copy carrying the decoded edit.
TEST_F(DamagedInputTest, ALegacyFileThatConflictsKeepsItsBytesAndGetsAConflictCopy) {
    appendBytes(mirrorFile(), "un caf\xE9\n");
    const QByteArray edited = bytesOf(mirrorFile());
    SheetRecord changed = sheet;
    changed.sheet = textToSheet("changed in the application").sheet;
    awaitTask(store->saveSheet(book.folderName, changed));

    ASSERT_TRUE(awaitTask(store->loadBook(book.id)));

    EXPECT_TRUE(storedText().contains(u"changed in the application"));
    const QStringList kept = conflictFiles();
    ASSERT_EQ(kept.size(), 2);
    EXPECT_TRUE(kept.contains(conflictCopyFileName(sheet.id)));
    EXPECT_TRUE(readFile(twRel(book.folderName, conflictsFolder, conflictCopyFileName(sheet.id))).contains(u"un café"));
    // entryList order is not relied on: the original is whichever file is not the conflict copy.
    const QString original = kept[0] == conflictCopyFileName(sheet.id) ? kept[1] : kept[0];
    EXPECT_EQ(bytesOf(twRel(book.folderName, conflictsFolder, original)), edited);
}

} // namespace
} // namespace qf

namespace qf {
namespace {

// A filed sheet with a revision of its earlier text, beside a sound one.
class DamagedSheetTest : public DamagedInputTest {
protected:
    // A second sheet that stays sound shows the book still opens and lists the rest.
    SheetRecord sound = sheetWithText("sound sheet");
    QString damagedPath;

    // Saving "second text" over the first save gives the sheet the earlier revision that the
    // restore is expected to bring back as "first line".
    void SetUp() override {
        DamagedInputTest::SetUp();
        SheetRecord later = sheet;
        later.sheet = textToSheet("second text").sheet;
        awaitTask(store->saveSheet(book.folderName, later));
        sound = awaitTask(store->saveSheet(book.folderName, sound));
        Placement order;
        order.unsorted = {sheet.id, sound.id};
        awaitTask(store->saveOrder(book.folderName, order, true));
        // Cleared so that only messages caused by each test are counted.
        damagedPath = recordFile(book.folderName, sheetsFolder, sheet.id);
        reported.clear();
    }

    // Opens the book and answers the ids of its sheet summaries in order; a failed open is
    // recorded as a failure and answers an empty list.
    QStringList summaryIds() {
        const std::optional<OpenBook> open = awaitTask(store->loadBook(book.id));
        EXPECT_TRUE(open);
        QStringList ids;
        if (!open) return ids;
        for (const SheetSummary &summary : awaitTask(store->loadSheetSummaries(book.folderName, open->order)))
            ids << summary.head.id;
        return ids;
    }

    // Listed before and after a restore to find the file the restore adds.
    QStringList trashFiles() const { return QDir(absolute(bookRel(book.folderName, trashFolder))).entryList(QDir::Files); }
};

// Each damage must leave the book opening with only the sound sheet, report once per opening,
// refuse saveSheet with DamagedFile, and keep its bytes until restoreSheet brings back "first
// line" and moves them into the trash.
TEST_F(DamagedSheetTest, ADamagedSheetIsLeftOutToldOnceAndRestoredFromItsLastRevision) {
    const struct {
        const char *name;
        std::function<QByteArray(const QByteArray &)> damage;
        const char *told;
    } cases[] = {
        {"cut in half", [](const QByteArray &whole) { return whole.left(whole.size() / 2); },
         "file is corrupt and is not valid JSON"},
        {"another shape", [](const QByteArray &) { return QByteArray(R"({"id": 5})"); }, "file is not a sheet record"},
        // Its text would take every row into memory: refused, not read.
        {"two billion rows",
         [](const QByteArray &) { return QByteArray(R"({"id": "x", "sheet": {"cols": 82, "rows": 2000000000}})"); },
         "file is not a sheet record"},
    };
    for (const auto &probe : cases) {
        SCOPED_TRACE(probe.name);
        reported.clear();
        // Applied to the current bytes, which from the second case on are those of the record
        // restored by the case before.
        const QByteArray damaged = probe.damage(bytesOf(damagedPath));
        {
            QFile file(absolute(damagedPath));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(damaged);
        }

        EXPECT_EQ(summaryIds(), QStringList{sound.id}); // the book opens, the sound sheet works
        const std::optional<OpenBook> open = awaitTask(store->loadBook(book.id));
        ASSERT_TRUE(open);
        awaitTask(store->loadSheetSummaries(book.folderName, open->order));
        awaitTask(store->loadSheetSummaries(book.folderName, open->order));
        // Two openings, one in summaryIds and one above, give two equal reports; the two extra
        // summary reads must add none.
        ASSERT_EQ(reported.size(), 2) << reported.join("\n").toStdString(); // told once at each opening
        EXPECT_EQ(reported[0], reported[1]);
        EXPECT_TRUE(reported[0].startsWith(probe.told));
        EXPECT_TRUE(reported[0].endsWith("its last revision can be restored"));
        EXPECT_THROW(awaitTask(store->saveSheet(book.folderName, sheet)), DamagedFile); // never written over
        EXPECT_EQ(bytesOf(damagedPath), damaged);

        const QStringList trashBefore = trashFiles();
        const SheetRecord restored = awaitTask(store->restoreSheet(book.folderName, sheet.id));
        EXPECT_EQ(sheetText(restored.sheet).trimmed(), "first line");
        EXPECT_EQ(summaryIds(), (QStringList{sheet.id, sound.id}));
        QStringList trashed = trashFiles();
        // removeOne for each earlier name leaves only what this restore put into the trash.
        for (const QString &name : trashBefore) trashed.removeOne(name);
        ASSERT_EQ(trashed.size(), 1);
        EXPECT_EQ(bytesOf(bookRel(book.folderName, trashFolder, trashed[0])), damaged);
    }
}

// "../../x" would point outside the sheets folder; the order is written on disk directly, so only
// the reader can refuse it. It is dropped with one report, and loading that id answers nullopt
// without reporting again.
TEST_F(DamagedSheetTest, AnIdThatCannotNameAFileIsLeftOutOfTheOrder) {
    Placement order;
    order.unsorted = {"../../x", sheet.id, sound.id};
    writeFile(twRel(book.folderName, placementFile), recordText(placementToJson(order)));

    EXPECT_EQ(summaryIds(), (QStringList{sheet.id, sound.id}));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0], "the order names a sheet \"../../x\" that cannot be a file name, so it is left out");
    EXPECT_EQ(awaitTask(store->loadSheet(book.folderName, "../../x")), std::nullopt);
    EXPECT_EQ(reported.size(), 1);
}

// A damaged book record is mended as it is read (see record_mending_test); where the folder refuses
// the mending, the library keeps the book's card, marked damaged.
TEST_F(DamagedInputTest, ADamagedBookRecordThatCannotBeMendedKeepsItsCardAndItsArchiveCopyCanBeRestored) {
    const QString record = twRel(book.folderName, bookRecordFile);
    const QString whole = readFile(record);
    const QString cut = whole.left(whole.size() / 2);
    writeFile(record, cut);
    // Renames fail with EACCES while the home list is built, so the store cannot put a mended
    // record in place; faults are disarmed right after.
    const auto listUnmended = [this] {
        file_faults::arm(file_faults::Step::Rename, 1, EACCES, 10);
        QList<ListedBook> listed = awaitTask(store->listForHome());
        file_faults::disarm();
        return listed;
    };

    QList<ListedBook> listed = listUnmended();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].entry.id, book.id);
    ASSERT_TRUE(listed[0].damage);
    EXPECT_TRUE(listed[0].damage->contains(record));
    // Before any backup there is no copy to restore, so restoreBookRecord throws and the cut
    // record stays as it was.
    EXPECT_FALSE(listed[0].restorable); // no copy yet
    EXPECT_THROW(awaitTask(store->restoreBookRecord(book.id)), PersistError);
    EXPECT_EQ(readFile(record), cut);

    // The whole record is put back only to take a backup, then cut again; now the listing marks
    // the book restorable.
    writeFile(record, whole);
    awaitTask(store->backupBook(book.folderName));
    writeFile(record, cut);
    listed = listUnmended();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_TRUE(listed[0].restorable);

    // Without faults the restore succeeds, later listings show no damage, and the cut text is kept
    // in the trash.
    const Book restored = awaitTask(store->restoreBookRecord(book.id));
    EXPECT_EQ(restored.id, book.id);
    EXPECT_EQ(restored.title, "Novel");
    listed = awaitTask(store->listForHome());
    ASSERT_EQ(listed.size(), 1);
    EXPECT_FALSE(listed[0].damage);
    bool kept = false;
    for (const QString &name : QDir(absolute(bookRel(book.folderName, trashFolder))).entryList(QDir::Files))
        kept |= readFile(bookRel(book.folderName, trashFolder, name)) == cut;
    EXPECT_TRUE(kept);
}

// Each damaged library text (empty, cut, no books member, books not a list) must be kept in one
// library.damaged-*.json file and reported once, while the index is rebuilt from both book
// folders.
TEST_F(DamagedInputTest, ADamagedLibraryIsKeptAsideAndRebuiltFromTheBookFolders) {
    const Book second = createBook("Second");
    const QString whole = readFile("library.json");
    const QString cases[] = {"", whole.left(whole.size() / 2), "{}", "{\"books\": 3}"};
    for (const QString &damaged : cases) {
        SCOPED_TRACE(damaged.toStdString());
        // Copies kept by earlier cases are removed, so each case finds exactly one.
        for (const QString &name : QDir(dir.path()).entryList({"library.damaged-*"})) QFile::remove(absolute(name));
        writeFile("library.json", damaged);
        reported.clear();

        const std::shared_ptr<WorkspaceStore> reopened = openStore();
        QStringList ids;
        for (const LibraryEntry &entry : reopened->index().books) ids << entry.id;
        // Both lists are sorted, since only which books were rebuilt matters, not their order.
        ids.sort();
        QStringList expected{book.id, second.id};
        expected.sort();
        EXPECT_EQ(ids, expected);

        const QStringList kept = QDir(dir.path()).entryList({"library.damaged-*.json"});
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(readFile(kept[0]), damaged);
        ASSERT_EQ(reported.size(), 1);
        EXPECT_TRUE(reported[0].contains(kept[0]));
        EXPECT_EQ(awaitTask(reopened->listForHome()).size(), 2);
    }
}

} // namespace
} // namespace qf
