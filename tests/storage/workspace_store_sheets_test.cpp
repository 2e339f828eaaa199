/*
 * Exercises how the store saves, revises, loads, searches and mirrors sheets, in a fixture whose
 * SetUp creates one book, "Роман". Each test drives the store's asynchronous calls to their end
 * with awaitTask. It then checks the files on disk, the book's history kinds and the messages the
 * fixture gathers in reported. What a load or a search sees depends on the book's placement order,
 * so most tests save an order before reading. Several tests change files outside the store to
 * check that the store reads them again rather than answering from memory.
 */
#include "store_fixture.h"

#include "model/manuscript/outline.h"
#include "storage/mirror_names.h"

#include <QFileInfo>

#include <functional>

namespace qf {
namespace {

using test::awaitTask;

class WorkspaceStoreSheetsTest : public test::StoreFixture {
protected:
    // The book every test works in; SetUp replaces it with what createBook answers, so folderName
    // is the folder the store actually chose.
    Book book;
    void SetUp() override {
        StoreFixture::SetUp();
        book = createBook("Роман");
    }
    // Lists the revision files kept for one sheet, from that sheet's folder under the revisions
    // folder; when the folder does not exist QDir lists nothing, so the answer is an empty list.
    QStringList revisionFiles(const QString &sheetId) const {
        return QDir(absolute(twRel(book.folderName, revisionsFolder, sheetId))).entryList(QDir::Files);
    }
    // Saves an order whose only placed sheets are the given ids in the unsorted list, in the given
    // order, replacing whatever order the book had before.
    void placeUnsorted(const QStringList &ids) {
        Placement order;
        order.unsorted = ids;
        awaitTask(store->saveOrder(book.folderName, order, false));
    }
};

// A first save and a save that changes only stackId keep no revision and leave variantOf empty;
// only the later text change from "кот" to "кит" keeps one.
TEST_F(WorkspaceStoreSheetsTest, OnlyAChangedTextKeepsARevision) {
    SheetRecord sheet = sheetWithText("кот");
    sheet = awaitTask(store->saveSheet(book.folderName, sheet));
    sheet.stackId = "stack"; // everything but the text may change without a revision
    sheet = awaitTask(store->saveSheet(book.folderName, sheet));
    EXPECT_TRUE(revisionFiles(sheet.id).isEmpty());
    EXPECT_FALSE(sheet.variantOf);

    const SheetRecord changed = awaitTask(store->saveSheet(book.folderName, [&] {
        SheetRecord next = sheet;
        next.sheet = textToSheet("кит").sheet;
        return next;
    }()));
    // Once a revision is kept, the saved record points back to the sheet's own id through
    // variantOf.
    EXPECT_EQ(changed.variantOf, sheet.id);
    ASSERT_EQ(revisionFiles(sheet.id).size(), 1);
    const Json revision = parseRecordJson(
        readFile(twRel(book.folderName, revisionsFolder, sheet.id, revisionFiles(sheet.id)[0])).toUtf8());
    // The single revision holds the text as it was before the change, "кот", not the new text.
    EXPECT_EQ(sheetText(sheetRecordFromJson(revision["sheet"])->sheet).trimmed(), "кот");
    // mid(5) skips the five entries that creating the book writes, as the library test sees for a
    // new book; after them come the two plain saves, then the revision before the sheet that
    // caused it.
    EXPECT_EQ(historyKinds(book.folderName).mid(5), (QStringList{"sheet", "sheet", "revision", "sheet"}));

    // Reading back from disk shows the new text and that variantOf was stored with the sheet, not
    // only answered by the save.
    const std::optional<SheetRecord> stored = awaitTask(store->loadSheet(book.folderName, sheet.id));
    ASSERT_TRUE(stored);
    EXPECT_EQ(sheetText(stored->sheet).trimmed(), "кит");
    EXPECT_EQ(stored->variantOf, sheet.id);
}

// Between beginSheetVisit and endSheetVisit three text changes ("ab", "abc", "abcd") keep one
// revision in all; the first change after the visit ends keeps a second, so a visit counts as one
// edit.
TEST_F(WorkspaceStoreSheetsTest, ATypingVisitKeepsOneRevisionHoweverOftenTheSheetIsSaved) {
    SheetRecord sheet = awaitTask(store->saveSheet(book.folderName, sheetWithText("a")));
    store->beginSheetVisit(sheet.id);
    for (const char *text : {"ab", "abc", "abcd"}) {
        sheet.sheet = textToSheet(QString::fromLatin1(text)).sheet;
        sheet = awaitTask(store->saveSheet(book.folderName, sheet));
    }
    EXPECT_EQ(revisionFiles(sheet.id).size(), 1);
    store->endSheetVisit(sheet.id);

    sheet.sheet = textToSheet("abcde").sheet;
    awaitTask(store->saveSheet(book.folderName, sheet));
    EXPECT_EQ(revisionFiles(sheet.id).size(), 2);
}

// The test expects unsorted ids before the lists such as "chapter", each sheet once, and ids
// without a file skipped: unsorted {second, missing} and chapter {first, second} give [second,
// first].
TEST_F(WorkspaceStoreSheetsTest, AllSheetsComeInPlacementOrderAndMissingOnesAreSkipped) {
    const SheetRecord first = awaitTask(store->saveSheet(book.folderName, sheetWithText("первый")));
    const SheetRecord second = awaitTask(store->saveSheet(book.folderName, sheetWithText("второй")));
    Placement order;
    order.unsorted = {second.id, "missing"};
    order.listOf("chapter") = {first.id, second.id};
    const QList<SheetRecord> all = awaitTask(store->loadAllSheets(book.folderName, order));
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].id, second.id);
    EXPECT_EQ(all[1].id, first.id);

    // Breaking the first sheet's record leaves the summaries with the one sound sheet and makes
    // exactly one report, whose text starts with the JSON error.
    writeFile(recordFile(book.folderName, sheetsFolder, first.id), "[broken");
    const QList<SheetSummary> readable = awaitTask(store->loadSheetSummaries(book.folderName, order));
    ASSERT_EQ(readable.size(), 1); // the broken sheet left out, the sound one read
    EXPECT_EQ(readable[0].head.id, second.id);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].startsWith("file is corrupt and is not valid JSON"));
}

// The first search makes the store read the sheet; the changes that follow must show in later
// searches even when neither the file's size nor its time gives them away.
TEST_F(WorkspaceStoreSheetsTest, ASheetChangedBehindTheStoresBackIsReadAfresh) {
    const SheetRecord sheet = awaitTask(store->saveSheet(book.folderName, sheetWithText("альфа")));
    placeUnsorted({sheet.id});
    ASSERT_EQ(awaitTask(store->search("альфа")).size(), 1);

    const QString path = absolute(recordFile(book.folderName, sheetsFolder, sheet.id));
    // Taken before the swap so the same time can be put back on the new file.
    const QDateTime modified = QFileInfo(path).lastModified();

    // Another program replaces the file with one of the same size and puts the old time back.
    SheetRecord edited = sheet;
    // "бетаж" has as many letters as "альфа", so the encoded record keeps its byte size; the size
    // assertion below checks that.
    edited.sheet = textToSheet("бетаж").sheet;
    const QString replacement = path + ".new";
    {
        QFile file(replacement);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(recordText(sheetRecordToJson(edited)).toUtf8());
    }
    ASSERT_EQ(QFileInfo(replacement).size(), QFileInfo(path).size());
    // Renaming over the path puts a new file in place instead of writing into the old one, as a
    // program saving through a temporary file would.
    ASSERT_TRUE(std::rename(replacement.toLocal8Bit().constData(), path.toLocal8Bit().constData()) == 0);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Puts the old modification time back, so size and time both match what the store saw
        // before.
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(awaitTask(store->search("альфа")).isEmpty());
    // "бета" matches as the start of "бетаж", showing that the replaced text was read.
    EXPECT_EQ(awaitTask(store->search("бета")).size(), 1);

    // And then edits it in place, growing it.
    edited.sheet = textToSheet("гамма и дельта").sheet;
    // This rewrite makes the file longer, so it is a change in place that the size alone reveals.
    writeFile(recordFile(book.folderName, sheetsFolder, sheet.id), recordText(sheetRecordToJson(edited)));
    EXPECT_TRUE(awaitTask(store->search("бета")).isEmpty());
    EXPECT_EQ(awaitTask(store->search("дельта")).size(), 1);

    // The next save keeps the outside version as its revision.
    edited.sheet = textToSheet("эпсилон").sheet;
    // The save after the outside edits keeps as its revision what was last on disk, "гамма и
    // дельта", not the text the store wrote itself.
    awaitTask(store->saveSheet(book.folderName, edited));
    ASSERT_EQ(revisionFiles(sheet.id).size(), 1);
    // The letter looked for appears only in the outside version's text, not in any text the store
    // saved.
    EXPECT_TRUE(readFile(twRel(book.folderName, revisionsFolder, sheet.id, revisionFiles(sheet.id)[0])).contains("\"д\""));
}

// A search answers from what it read before only while the files keep their stamps: each change
// made behind the store's back, to a sheet, the order, a record or the library, shows in the next
// search.
TEST_F(WorkspaceStoreSheetsTest, EverySearchSeesTheFilesAsTheyAreNow) {
    // Both sheets are written straight to disk; only the first is placed, so the second gives no
    // hit until a step puts it in the order.
    const SheetRecord first = sheetWithText("альфа один");
    const SheetRecord second = sheetWithText("альфа два");
    placeSheetFile(book.folderName, first);
    placeUnsorted({first.id});
    Book other;
    // Turns each hit into kind, a colon and the first ten characters of the trimmed snippet, the
    // form the expected lists below use.
    const auto kinds = [&] {
        QStringList found;
        for (const SearchHit &hit : awaitTask(store->search("альфа"))) found.append(hit.kind + u':' + hit.snippet.trimmed().left(10));
        return found;
    };
    ASSERT_EQ(kinds(), QStringList{"sheet:альфа один"});

    const auto writeRecord = [&](QStringView file, const Json &record) {
        writeFile(twRel(book.folderName, file), recordText(record));
    };
    // The steps run in order and build on each other, so the hits each one expects take every
    // earlier change into account.
    struct Step {
        const char *change;
        std::function<void()> make;
        QStringList hits;
    };
    const QList<Step> steps{
        {"a sheet added to the order", [&] {
             placeSheetFile(book.folderName, second);
             Placement order;
             order.unsorted = {first.id, second.id};
             writeRecord(placementFile, placementToJson(order));
         }, {"sheet:альфа один", "sheet:альфа два"}},
        {"a sheet rewritten in place at the same size", [&] {
             // The size is taken before the rewrite; "гамма" and "альфа" have the same length, so
             // the record keeps its size and the second sheet drops out of the hits.
             const QString file = absolute(recordFile(book.folderName, sheetsFolder, second.id));
             const qint64 size = QFileInfo(file).size();
             SheetRecord edited = second;
             edited.sheet = textToSheet("гамма два").sheet;
             placeSheetFile(book.folderName, edited);
             EXPECT_EQ(QFileInfo(file).size(), size);
         }, {"sheet:альфа один"}},
        {"a sheet file removed", [&] { QFile::remove(absolute(recordFile(book.folderName, sheetsFolder, first.id))); }, {}},
        {"the outline rewritten", [&] {
             // A scene titled "альфа-глава" becomes a scene hit, cut by kinds to "альфа-глав".
             writeRecord(outlineFile, outlineToJson({{"c", "scene", "альфа-глава", "", "", std::nullopt, 0}}));
         }, {"scene:альфа-глав"}},
        {"the desk rewritten", [&] {
             DeskItem note;
             note.id = "note";
             note.kind = kindSticker;
             note.text = "альфа-заметка";
             Desk desk;
             desk.items = {note};
             // A sticker on the desk adds a note hit, listed before the scene.
             writeRecord(deskFile, deskToJson(desk));
         }, {"note:альфа-заме", "scene:альфа-глав"}},
        {"the desk file removed: written anew, empty", [&] { QFile::remove(absolute(twRel(book.folderName, deskFile))); },
         {"scene:альфа-глав"}},
        {"the book record rewritten", [&] {
             // The spark text on the book record adds a spark hit, listed before the scene.
             Book changed = book;
             changed.spark.text = "альфа-искра";
             writeRecord(bookRecordFile, bookToJson(changed));
         }, {"spark:альфа-искр", "scene:альфа-глав"}},
        {"a book added", [&] {
             // The second book's sheet is listed after every hit of the first book.
             other = createBook("Другая");
             const SheetRecord sheet = sheetWithText("альфа три");
             placeSheetFile(other.folderName, sheet);
             Placement order;
             order.unsorted = {sheet.id};
             awaitTask(store->saveOrder(other.folderName, order, false));
         }, {"spark:альфа-искр", "scene:альфа-глав", "sheet:альфа три"}},
        {"the book record holding null", [&] { writeRecord(bookRecordFile, Json(nullptr)); }, {"sheet:альфа три"}},
    };
    // SCOPED_TRACE names the step in any failure, since all the steps share one loop.
    for (const Step &step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        EXPECT_EQ(kinds(), step.hits);
    }
    // The desk file removed in an earlier step exists again, written anew by a later search.
    EXPECT_TRUE(exists(twRel(book.folderName, deskFile)));
}

// The store remembers the sheet texts and the mirror files it wrote; a sheet's Markdown file edited
// between two saves is still taken back at the next opening, and the mirror then follows the merged
// sheet, not what the store remembers.
TEST_F(WorkspaceStoreSheetsTest, AMirrorFileEditedBetweenSavesIsTakenBackNotOverwrittenFromMemory) {
    // The sheet is saved and placed first in unsorted, so the mirror names its Markdown file with
    // place 1 and its id.
    const SheetRecord sheet = awaitTask(store->saveSheet(book.folderName, sheetWithText("альфа")));
    placeUnsorted({sheet.id});
    awaitTask(store->writeMirrors(book.folderName));
    const QString file = bookRel(book.folderName, unsortedFolder, unsortedSheetFileName(1, sheet.id));
    const QString written = readFile(file);
    ASSERT_TRUE(written.contains("альфа"));
    // "омега" is as long as "альфа", so the mirror file keeps its size while its text changes.
    writeFile(file, QString(written).replace("альфа", "омега")); // the same size, in place

    // Opening the book takes the edited mirror text back into the sheet.
    ASSERT_TRUE(awaitTask(store->loadBook(book.id)));
    const std::optional<SheetRecord> merged = awaitTask(store->loadSheet(book.folderName, sheet.id));
    ASSERT_TRUE(merged);
    EXPECT_EQ(sheetText(merged->sheet).trimmed(), "омега");
    // This pass writes from the merged sheet; if it wrote what the store remembered, "альфа" would
    // come back.
    awaitTask(store->writeMirrors(book.folderName));
    EXPECT_TRUE(readFile(file).contains("омега"));
    EXPECT_FALSE(readFile(file).contains("альфа"));
    EXPECT_EQ(awaitTask(store->loadBook(book.id))->order.unsorted, QStringList{sheet.id}); // nothing more to take back
    // Only the merge changed the text after the first save, so exactly one revision appears in the
    // history.
    EXPECT_EQ(historyKinds(book.folderName).count("revision"), 1);
    EXPECT_TRUE(reported.isEmpty()) << reported.join('\n').toStdString();
}

// Mirror passes asked for together run one after the other: at once, each would find the same file
// left over, and a later one would fail to move what an earlier one had already put in the trash.
// How the passes interleave depends on the worker's timing, so the race is given many chances.
TEST_F(WorkspaceStoreSheetsTest, MirrorPassesAskedForTogetherTakeTurns) {
    const SheetRecord kept = awaitTask(store->saveSheet(book.folderName, sheetWithText("альфа")));
    const SheetRecord cut = awaitTask(store->saveSheet(book.folderName, sheetWithText("бета")));
    // With both sheets unsorted, cut stands second and its mirror file is named with place 2; once
    // cut leaves the order, that file is left over.
    const QString leftOver = bookRel(book.folderName, unsortedFolder, unsortedSheetFileName(2, cut.id));
    for (int round = 0; round < 12; ++round) {
        placeUnsorted({kept.id, cut.id});
        awaitTask(store->writeMirrors(book.folderName));
        ASSERT_TRUE(exists(leftOver));
        placeUnsorted({kept.id});

        std::vector<QCoro::Task<void>> passes;
        // All three passes are started before any is awaited, so they are asked for at the same
        // moment.
        for (int i = 0; i < 3; ++i) passes.push_back(store->writeMirrors(book.folderName));
        for (QCoro::Task<void> &pass : passes) ASSERT_NO_THROW(awaitTask(std::move(pass))) << "round " << round;
        EXPECT_FALSE(exists(leftOver));
    }
    // Each round moves one leftover into the trash, so twelve rounds leave twelve such files: no
    // pass lost or moved another pass's file.
    EXPECT_EQ(tree().filter(unsortedSheetFileName(2, cut.id)).size(), 12) << "in the trash, once a round";
    EXPECT_TRUE(reported.isEmpty()) << reported.join('\n').toStdString();
}

// Puts one match for each kind into the first book, then a second, untitled book with a sheet
// written in capitals; the query "  иГл " is trimmed and matched regardless of case.
TEST_F(WorkspaceStoreSheetsTest, SearchFindsEveryKindInBookAndLibraryOrder) {
    book.spark.text = "Искра про Иглу";
    book = awaitTask(store->saveBook(book, false));
    Desk desk;
    DeskItem note;
    note.id = "note";
    note.kind = kindSticker;
    note.text = "заметка об игле";
    desk.items = {note};
    awaitTask(store->saveDesk(book.folderName, desk, false));
    // The part and the first scene match; "другая" does not, so it gives no hit.
    const Outline outline{{"part", "part", "Игла: часть", "", "", std::nullopt, 0},
                          {"scene", "scene", "глава без иглы?", "", "", "part", 1},
                          {"other", "scene", "другая", "", "", "part", 2}};
    awaitTask(store->saveStructure(book.folderName, outline, false));
    SheetRecord sheet = sheetWithText("лист с иглой");
    sheet.sceneId = "scene";
    sheet = awaitTask(store->saveSheet(book.folderName, sheet));
    Placement order;
    order.listOf("scene") = {sheet.id};
    awaitTask(store->saveOrder(book.folderName, order, false));

    Book other = createBook("Без названия");
    // A cleared title makes the second book appear as "Untitled" in its hits.
    other.title.clear();
    other = awaitTask(store->saveBook(other, false));
    const SheetRecord loose = awaitTask(store->saveSheet(other.folderName, sheetWithText("ИГЛА")));
    Placement looseOrder;
    looseOrder.unsorted = {loose.id};
    awaitTask(store->saveOrder(other.folderName, looseOrder, false));

    // In each expected hit the last two numbers are where the match starts in the snippet and its
    // length: in "Искра про Иглу", "Искра про " takes ten characters, so the match starts at 10
    // and runs for 3.
    const QList<SearchHit> hits = awaitTask(store->search("  иГл "));
    // Each with the words around the match on one line, and where in them the match stands.
    const QList<SearchHit> expected{
        {book.id, "Роман", "spark", "Title page", "Искра про Иглу", std::nullopt, 10, 3},
        {book.id, "Роман", "note", "Desk", "заметка об игле", std::nullopt, 11, 3},
        {book.id, "Роман", "scene", "Part", "Игла: часть", std::nullopt, 0, 3},
        {book.id, "Роман", "scene", "Scene", "глава без иглы?", "scene", 10, 3},
        {book.id, "Роман", "sheet", "Sheet", "лист с иглой", "scene", 7, 3},
        {other.id, "Untitled", "sheet", "Sheet", "ИГЛА", std::nullopt, 0, 3},
    };
    EXPECT_EQ(hits, expected);
    // Searching reads the books without making any of them the open book.
    EXPECT_EQ(store->activeBookFolder(), std::nullopt) << "searching opens no book";
}

// Fifty matching sheets are placed in the order they were made, so the hits come in that order and
// stop at maxSearchHits; the last hit kept is sheet 39, the fortieth.
TEST_F(WorkspaceStoreSheetsTest, SearchStopsAtFortyHits) {
    QStringList ids;
    for (int i = 0; i < 50; ++i) {
        const SheetRecord sheet = sheetWithText(QStringLiteral("иголка %1").arg(i));
        placeSheetFile(book.folderName, sheet);
        ids.append(sheet.id);
    }
    placeUnsorted(ids);
    const QList<SearchHit> hits = awaitTask(store->search("иголка"));
    ASSERT_EQ(hits.size(), maxSearchHits);
    EXPECT_TRUE(hits.last().snippet.contains("иголка 39"));
}

TEST_F(WorkspaceStoreSheetsTest, ABlankSearchReadsNoBook) {
    // A damaged book record shows whether a book was read: reading it mends it, and says so.
    const QString record = "Роман/.typewriter/project.json";
    writeFile(record, "{ damaged");
    // Clears the count so that the single report expected later can only come from the search
    // reading the book.
    reported.clear();
    // "   " is blank once trimmed, so the search answers nothing, leaves the damaged record as it
    // is and reports nothing.
    EXPECT_TRUE(awaitTask(store->search("   ")).isEmpty());
    EXPECT_EQ(readFile(record), "{ damaged");
    EXPECT_EQ(reported, QStringList());
    awaitTask(store->search("a"));
    EXPECT_NE(readFile(record), "{ damaged") << "a real search reads the book";
    EXPECT_EQ(reported.size(), 1);
}

// The count takes only sheets that have files: "missing" is skipped, leaving two. The character
// count is their two texts joined by a newline, then trimmed.
TEST_F(WorkspaceStoreSheetsTest, StatisticsCountThePlacedSheets) {
    const SheetRecord first = awaitTask(store->saveSheet(book.folderName, sheetWithText("раз два")));
    const SheetRecord second = awaitTask(store->saveSheet(book.folderName, sheetWithText("три")));
    Placement order;
    order.unsorted = {first.id, second.id, "missing"};
    const Book counted = awaitTask(store->refreshBookStats(book, order));
    EXPECT_EQ(counted.sheetCount, 2);
    EXPECT_EQ(counted.manuscriptChars, (sheetText(first.sheet) + "\n" + sheetText(second.sheet)).trimmed().size());
    // refreshBookStats also stores the counts in the book's record, which loadBookMeta reads back
    // from disk.
    const std::optional<Book> stored = awaitTask(store->loadBookMeta(book.id));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->sheetCount, 2);
}

} // namespace
} // namespace qf
