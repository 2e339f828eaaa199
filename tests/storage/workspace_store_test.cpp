/*
 * Covers the library and the life of a book in the store: the library file an empty folder gets,
 * folder names made unique, renaming and moving book folders, shelving, taking in an old journal
 * or an older folder layout, reporting a save that was cut off, and writing nothing after close.
 * Each test works through the fixture's store, then checks the tree of files, the library index
 * and the messages in reported.
 */
#include "store_fixture.h"

namespace qf {
namespace {

using test::awaitTask;

class WorkspaceStoreTest : public test::StoreFixture {};

// The library file must match this text exactly: format 5, no books and a null lastBookId.
TEST_F(WorkspaceStoreTest, ANewFolderGetsAnEmptyLibrary) {
    EXPECT_EQ(readFile("library.json"), "{\n  \"format\": 5,\n  \"books\": [],\n  \"lastBookId\": null\n}");
    EXPECT_TRUE(store->index().books.isEmpty());
    EXPECT_TRUE(reported.isEmpty());
}

// The title is trimmed before it names the folder; the second "Роман" finds that folder taken and
// gets "Роман 2", is listed after the first and becomes lastBookId.
TEST_F(WorkspaceStoreTest, TwoBooksOfOneTitleGetTheSuffixTwo) {
    const Book first = createBook("  Роман ");
    const Book second = createBook("Роман");
    EXPECT_EQ(first.folderName, "Роман");
    EXPECT_EQ(first.title, "Роман");
    EXPECT_EQ(second.folderName, "Роман 2");
    ASSERT_EQ(store->index().books.size(), 2);
    EXPECT_EQ(store->index().books[1].folderName, "Роман 2");
    EXPECT_EQ(store->index().lastBookId, second.id);

    // The five records match the five "json" entries in the new book's history.
    for (const char *record : {"project.json", "structure.json", "order.json", "desk.json", "journal.json"})
        EXPECT_TRUE(exists(twRel(u"Роман 2", QString::fromLatin1(record)))) << record;
    EXPECT_EQ(historyKinds("Роман 2"), QStringList(5, "json"));
    EXPECT_TRUE(exists("Роман 2/README.md"));
    EXPECT_EQ(parseRecordJson(readFile("library.json").toUtf8())["books"].size(), 2u);
}

// A folder the library does not list counts as taken: the new book goes to "Роман 2" and the old
// record stays untouched.
TEST_F(WorkspaceStoreTest, AFolderTheLibraryDoesNotListIsNeverWrittenOver) {
    writeFile("Роман/.typewriter/project.json", "{\"id\": \"an older book\"}");
    const Book book = createBook("Роман");
    EXPECT_EQ(book.folderName, "Роман 2");
    EXPECT_EQ(readFile("Роман/.typewriter/project.json"), "{\"id\": \"an older book\"}");
}

// An empty or blank title fails with an empty error path, and renaming to it fails too; the tree
// of files afterwards matches the one taken before.
TEST_F(WorkspaceStoreTest, ABlankTitleFailsAndWritesNothing) {
    const Book book = createBook("Роман");
    const QStringList before = tree();
    for (const QString &title : {QString(), QStringLiteral("   ")}) {
        try {
            awaitTask(store->createBook(title));
            ADD_FAILURE() << "created";
        } catch (const PersistError &error) {
            EXPECT_EQ(error.message(), "Enter a book title");
            EXPECT_EQ(error.path(), "");
        }
        EXPECT_THROW(awaitTask(store->renameBookFolder(book, title)), PersistError);
    }
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(store->index().books.size(), 1);
}

// Renaming to the same title keeps the folder. A title with ':' gets '_' in its folder name, while
// the title keeps the colon, and the open book follows the move.
TEST_F(WorkspaceStoreTest, RenamingMovesTheFolderOnlyWhenTheNameChanges) {
    const Book book = createBook("Роман");
    ASSERT_TRUE(awaitTask(store->loadBook(book.id)));

    const Book same = awaitTask(store->renameBookFolder(book, "Роман"));
    EXPECT_EQ(same.folderName, "Роман");

    const Book renamed = awaitTask(store->renameBookFolder(same, "Повесть: вторая"));
    EXPECT_EQ(renamed.folderName, "Повесть_ вторая");
    EXPECT_EQ(renamed.title, "Повесть: вторая");
    EXPECT_FALSE(exists("Роман"));
    EXPECT_TRUE(exists("Повесть_ вторая/.typewriter/project.json"));
    EXPECT_EQ(store->index().books[0].folderName, "Повесть_ вторая");
    EXPECT_EQ(store->activeBookFolder(), "Повесть_ вторая");
    const std::optional<Book> stored = awaitTask(store->loadBookMeta(book.id));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, "Повесть: вторая");
}

// When the book's folder is gone, renaming makes the whole tree afresh, with its hidden record
// folders, the manuscript folder and the trash.
TEST_F(WorkspaceStoreTest, RenamingABookWhoseFolderIsGoneMakesAFreshTree) {
    const Book book = createBook("Роман");
    QDir(absolute("Роман")).removeRecursively();
    const Book renamed = awaitTask(store->renameBookFolder(book, "Новый"));
    EXPECT_EQ(renamed.folderName, "Новый");
    for (const char *folder : {".typewriter/sheets", ".typewriter/revisions", "Рукопись/00 Не разобранное", "Корзина"})
        EXPECT_TRUE(exists("Новый/" + QString::fromUtf8(folder))) << folder;
    EXPECT_TRUE(exists("Новый/.typewriter/project.json"));
}

// Renaming a shelved book sets its status back to "book", which moves it from the shelf list to
// the home list.
TEST_F(WorkspaceStoreTest, RenamingAShelvedBookBringsItBackHome) {
    const Book book = createBook("Роман");
    awaitTask(store->setShelved(book.id, true));
    EXPECT_TRUE(awaitTask(store->listForHome()).isEmpty());
    ASSERT_EQ(awaitTask(store->listShelved()).size(), 1);

    const std::optional<Book> shelved = awaitTask(store->loadBookMeta(book.id));
    const Book renamed = awaitTask(store->renameBookFolder(*shelved, "Роман"));
    EXPECT_EQ(renamed.status, "book");
    const QList<ListedBook> home = awaitTask(store->listForHome());
    ASSERT_EQ(home.size(), 1);
    EXPECT_EQ(home[0].book.id, book.id);
    EXPECT_TRUE(awaitTask(store->listShelved()).isEmpty());
}

// Entries in journal.md are separated by "---", each a time line followed by text; the test
// expects the later entry, "Вторая", first, both when read and in journal.json.
TEST_F(WorkspaceStoreTest, AnOldPlainTextJournalIsReadAndWrittenAsTheJournalFile) {
    const Book book = createBook("Роман");
    QFile::remove(absolute("Роман/.typewriter/journal.json"));
    writeFile("Роман/journal.md", "05.03.2024, 14:22:10\nПервая запись\n---\n06.03.2024 09:00\nВторая\n");

    const std::optional<OpenBook> open = awaitTask(store->loadBook(book.id));
    ASSERT_TRUE(open);
    ASSERT_EQ(open->journal.size(), 2);
    EXPECT_EQ(open->journal[0].text, "Вторая");
    EXPECT_EQ(open->journal[1].text, "Первая запись");
    const Json written = parseRecordJson(readFile("Роман/.typewriter/journal.json").toUtf8());
    ASSERT_EQ(written["entries"].size(), 2u);
    EXPECT_EQ(textOf(written["entries"][0]["text"]), "Вторая");
}

// pending.json names the record, and the appended newline leaves its text out of step with its
// stored checksum; opening still works, reports once and keeps the marker.
TEST_F(WorkspaceStoreTest, OpeningABookReportsASaveThatWasCutOff) {
    const Book book = createBook("Роман");
    const QString record = "Роман/.typewriter/project.json";
    writeFile("Роман/.typewriter/pending.json", "{\"at\": 1, \"paths\": [\"" + record + "\"]}");
    writeFile(record, readFile(record) + "\n"); // new text, old checksum

    const std::optional<OpenBook> open = awaitTask(store->loadBook(book.id));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->book.id, book.id);
    EXPECT_EQ(reported, QStringList{"Роман: unfinished save — check .typewriter/checksums.json and history/ops.jsonl"});
    EXPECT_TRUE(exists("Роман/.typewriter/pending.json"));
}

// Builds a book in the older layout (book.json and a manuscript folder) and reopens the store,
// which copies the sheet into the present folders, leaves book.json where it was and writes the
// mirror file "01 " followed by the id's first eight characters.
TEST_F(WorkspaceStoreTest, AnOlderBookFolderIsCopiedIntoThePresentLayoutOnce) {
    Book old = newBook("Старая", "Старая");
    writeFile("Старая/book.json", recordText(bookToJson(old)));
    const SheetRecord sheet = sheetWithText("старый лист");
    writeFile("Старая/manuscript/sheets/" + sheet.id + ".json", recordText(sheetRecordToJson(sheet)));
    Placement order;
    order.unsorted = {sheet.id};
    writeFile("Старая/manuscript/order.json", recordText(placementToJson(order)));
    LibraryIndex library;
    library.books = {LibraryEntry{old.id, "Старая", 1}};
    writeFile("library.json", recordText(libraryToJson(library)));
    store = openStore();

    const std::optional<OpenBook> open = awaitTask(store->loadBook(old.id));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->order.unsorted, QStringList{sheet.id});
    EXPECT_EQ(readFile("Старая/.typewriter/sheets/" + sheet.id + ".json"),
              readFile("Старая/manuscript/sheets/" + sheet.id + ".json"));
    EXPECT_TRUE(exists("Старая/book.json"));
    EXPECT_TRUE(readFile("Старая/Рукопись/00 Не разобранное/01 " + sheet.id.left(8) + ".md").contains("старый лист"));
}

// After close every write throws PersistError and the tree of files stays as it was.
TEST_F(WorkspaceStoreTest, AClosedStoreWritesNothingMore) {
    const Book book = createBook("Роман");
    store->close();
    const QStringList before = tree();
    EXPECT_THROW(awaitTask(store->createBook("Другой")), PersistError);
    EXPECT_THROW(awaitTask(store->saveBook(book)), PersistError);
    EXPECT_THROW(awaitTask(store->saveSheet(book.folderName, sheetWithText("x"))), PersistError);
    EXPECT_EQ(tree(), before);
}

} // namespace
} // namespace qf
