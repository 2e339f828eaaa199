/*
 * Checks the JSON form of the stored records: books, outlines, placements, journals, desks, sheet
 * records, cut records and the library index. expectRoundTrip writes a record, reads it back and
 * writes it again, then compares the two texts, so a lost field or a changed key order shows.
 * Other tests pin the key order, how absent and null fields are kept apart, and what null input
 * reads as. They also pin which values are refused with std::invalid_argument or PersistError, and
 * the library format number.
 */
#include "storage/record_json.h"

#include "storage/json_read.h"
#include "storage/persist_error.h"

#include <gtest/gtest.h>

#include "support/qt_print.h"

namespace qf {
namespace {

// Compares written text rather than trees, so key order counts as well.
QString textOfJson(const Json &value) { return QString::fromUtf8(writeJson(value)); }

// Written, read back and written again: the same text, so nothing is lost or reordered on the way.
template <class ToJson, class FromJson, class Record>
void expectRoundTrip(const Record &record, ToJson toJson, FromJson fromJson) {
    const Json first = toJson(record);
    // The first tree is written out and parsed again before reading, so the text form is tested
    // and not only the tree.
    const auto read = fromJson(parseJson(writeJson(first)));
    // Some readers return an optional and others a plain value; this chooses at compile time
    // whether to unwrap.
    if constexpr (requires { read.has_value(); }) {
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(textOfJson(toJson(*read)), textOfJson(first));
    } else {
        EXPECT_EQ(textOfJson(toJson(read)), textOfJson(first));
    }
}

Book sampleBook() {
    // The title is passed with spaces around it, and the written title has none.
    Book book = newBook("Роман", "  Война и мир  ", 1700000000000, [] { return QStringLiteral("b-1"); });
    book.lastPlace.sceneId = "scene-1";
    book.manuscriptChars = 1201;
    book.workingTitle = "Рабочее название";
    book.workingNamedAt = 1700000000500;
    book.pubTitle = "Final";
    // The field is an optional of an optional; here the outer one is set and holds a value.
    book.pubDate = std::optional<qint64>(1710000000000);
    return book;
}

SheetRecord sampleSheet() {
    SheetRecord record = newSheetRecord(82, 70, 1000, [] { return QStringLiteral("s-1"); });
    // One strike on row 6, column 10, with every field of the strike set, so the round trip checks
    // them all.
    record.sheet.imprint(6, 10, Strike{"Ж", 0.8, 0.125, -0.25, 0.5, 0.9, Ribbon::Red});
    // A default snapshot, which is present rather than absent.
    record.machine = MachineSnapshot{};
    record.sceneId = "scene-1";
    record.completedAt = 2000;
    return record;
}

TEST(RecordJsonTest, BookIsWrittenInTableOrderWithCyrillicAsIs) {
    const Book book = sampleBook();
    const QByteArray text = writeJson(bookToJson(book));
    EXPECT_TRUE(text.contains("\"title\": \"Война и мир\"")) << text.toStdString();
    EXPECT_FALSE(text.contains("\\u"));
    QStringList keys;
    const Json stored = bookToJson(book);
    for (const auto &[key, value] : stored.items()) keys.append(QString::fromStdString(key));
    // The writer fixes this key order; it is not alphabetical.
    EXPECT_EQ(keys, (QStringList{"id", "folderName", "title", "status", "spark", "promise", "lastPlace", "createdAt",
                                 "updatedAt", "preview", "sheetCount", "manuscriptChars", "workingTitle",
                                 "workingNamedAt", "pubTitle", "pubDate"}));
    expectRoundTrip(book, bookToJson, bookFromJson);
    EXPECT_EQ(bookFromJson(bookToJson(book))->lastPlace.sceneId, "scene-1");
}

TEST(RecordJsonTest, AbsentFieldsStayAbsentAndNullStaysNull) {
    Book book = newBook("A", "A", 1, [] { return QStringLiteral("b"); });
    const Json plain = bookToJson(book);
    // Unset optional fields are left out of the written object.
    EXPECT_FALSE(plain.contains("manuscriptChars"));
    EXPECT_FALSE(plain.contains("pubDate"));
    // An unset scene id inside lastPlace is written as null rather than left out.
    EXPECT_TRUE(plain["lastPlace"]["sceneId"].is_null());

    book.pubDate = std::optional<qint64>(); // cleared: stored as null, not left out
    EXPECT_TRUE(bookToJson(book)["pubDate"].is_null());
    const auto read = bookFromJson(bookToJson(book));
    ASSERT_TRUE(read->pubDate.has_value());
    // The value reads back as present but empty, so the difference between absent and null
    // survives.
    EXPECT_FALSE(read->pubDate->has_value());
}

TEST(RecordJsonTest, EveryRecordReadsBackAsWritten) {
    Outline outline = {{"p-1", "part", "Часть 1", "", "", std::nullopt, 0}, {"c-1", "scene", "Глава", "i", "c", "p-1", 1}};
    expectRoundTrip(outline, outlineToJson, outlineFromJson);

    Placement placement;
    placement.byScene = {{"z-scene", {"s-2", "s-1"}}, {"a-scene", {"s-3"}}}; // stored order, not sorted
    placement.unsorted = {"s-4"};
    expectRoundTrip(placement, placementToJson, placementFromJson);
    // The first scene read back is still z-scene, the one written first.
    EXPECT_EQ(placementFromJson(placementToJson(placement)).byScene.first().sceneId, "z-scene");

    const QList<JournalEntry> journal = {{"j-2", 20, "Вторая"}, {"j-1", 10, "First"}};
    expectRoundTrip(journal, journalToJson, journalFromJson);

    Desk desk;
    // A paper item with every field set, including a rotation of -1.25 and its list of sheets.
    desk.items.append({"d-1", "paper", 12.5, 40, -1.25, "#e8dcc4", "", {"tag"}, "c-1", "s-1", QStringList{"s-1", "s-2"}, 5});
    desk.items.append({"d-2", "sticker", 0, 0, std::nullopt, "#f5e6a8", "Заметка", {}, std::nullopt, std::nullopt,
                       std::nullopt, 6});
    desk.links.append({"l-1", "d-1", "d-2", "e", "w"});
    expectRoundTrip(desk, deskToJson, deskFromJson);
    // An empty optional drops its key rather than writing null.
    EXPECT_FALSE(deskToJson(desk)["items"][1].contains("rotation"));
    EXPECT_FALSE(deskToJson(desk)["items"][1].contains("sheetIds"));

    expectRoundTrip(sampleSheet(), sheetRecordToJson, sheetRecordFromJson);
    const SheetRecord sheet = *sheetRecordFromJson(sheetRecordToJson(sampleSheet()));
    // The grid read back equals the one written, strikes included.
    EXPECT_EQ(sheet.sheet, sampleSheet().sheet);
    EXPECT_TRUE(sheet.machine.has_value());

    // One cut for each payload kind: a sheet record, a desk item and a legacy note.
    const CutRecord cutSheet{"cut-1", QString(originStructure), 3000, sampleSheet()};
    const CutRecord cutSticker{"cut-2", QString(originDesk), 3000, desk.items[1]};
    const CutRecord cutNote{"cut-3", QString(originDesk), 3000, LegacyNote{"note", std::nullopt, "old", {}, std::nullopt, 1}};
    for (const CutRecord &cut : {cutSheet, cutSticker, cutNote}) expectRoundTrip(cut, cutRecordToJson, cutRecordFromJson);
    // A desk item payload is written with the kind "sticker".
    EXPECT_EQ(cutRecordToJson(cutSticker)["kind"], "sticker");

    LibraryIndex library{{{"b-1", "Роман", 100}, {"b-2", "Роман 2", 200}}, "b-2"};
    expectRoundTrip(library, libraryToJson, libraryFromJson);
}

TEST(RecordJsonTest, SheetRecordKeysAndAMissingStackId) {
    QStringList keys;
    const Json stored = sheetRecordToJson(sampleSheet());
    for (const auto &[key, value] : stored.items()) keys.append(QString::fromStdString(key));
    EXPECT_EQ(keys, (QStringList{"id", "createdAt", "completedAt", "sheet", "machine", "sceneId", "variantOf",
                                 "ejectedAt", "stackId"}));
    // A record with no stackId key and a null machine.
    Json older = sheetRecordToJson(sampleSheet());
    older.erase("stackId");
    older["machine"] = nullptr;
    const SheetRecord read = *sheetRecordFromJson(older);
    EXPECT_FALSE(read.stackId.has_value());
    EXPECT_FALSE(read.machine.has_value());
    // Written again, the missing stack id becomes an explicit null.
    EXPECT_TRUE(sheetRecordToJson(read)["stackId"].is_null());
}

TEST(RecordJsonTest, NullReadsAsTheEmptyOrAbsentRecord) {
    const Json null;
    EXPECT_FALSE(bookFromJson(null).has_value());
    EXPECT_TRUE(outlineFromJson(null).isEmpty());
    EXPECT_TRUE(placementFromJson(null).byScene.isEmpty());
    EXPECT_TRUE(deskFromJson(null).items.isEmpty());
    EXPECT_FALSE(journalFromJson(null).has_value());
    // An object with no entries counts as no journal at all.
    EXPECT_FALSE(journalFromJson(Json::object()).has_value()); // no entries: as missing
    EXPECT_FALSE(sheetRecordFromJson(null).has_value());
    EXPECT_FALSE(cutRecordFromJson(null).has_value());
    EXPECT_FALSE(legacyNoteFromJson(null).has_value());
}

TEST(RecordJsonTest, AValueThatIsNotTheRecordIsRefused) {
    EXPECT_THROW(bookFromJson(Json::array()), std::invalid_argument);
    EXPECT_THROW(outlineFromJson(Json::object()), std::invalid_argument);
    EXPECT_THROW(deskFromJson("desk"), std::invalid_argument);
    // A sheet record must carry a grid.
    EXPECT_THROW(sheetRecordFromJson(Json{{"id", "s"}}), std::invalid_argument); // no grid
    // A column count of 1e10, zero rows, and a cell column of 1e300 are each refused.
    for (const Json &grid : {Json{{"cols", 1e10}, {"rows", 70}}, Json{{"cols", 82}, {"rows", 0}},
                             Json{{"cols", 82}, {"rows", 70}, {"cells", {{{"row", 6}, {"col", 1e300}}}}}})
        EXPECT_THROW(sheetRecordFromJson(Json{{"id", "s"}, {"sheet", grid}}), std::invalid_argument) << grid.dump();
    // An unknown kind is refused.
    EXPECT_THROW(cutRecordFromJson(Json{{"kind", "poem"}, {"payload", Json::object()}}), std::invalid_argument);
}

TEST(RecordJsonTest, ATextThatBeginsWithAByteOrderMarkKeepsIt) {
    SheetRecord record = newSheetRecord(pageCols, nominalRows, 1, [] { return QStringLiteral("s"); });
    // U+FEFF is the struck character here and also begins the scene id, and both must come back
    // through parseRecordJson unchanged.
    record.sheet.imprint(6, 10, Strike{QString(QChar(0xFEFF)), 0.72, 0, 0, 0, 0.9, Ribbon::Black});
    record.sceneId = QString(QChar(0xFEFF)) + QStringLiteral("scene");
    const std::optional<SheetRecord> read = sheetRecordFromJson(parseRecordJson(writeJson(sheetRecordToJson(record))));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->sheet, record.sheet);
    EXPECT_EQ(read->sceneId, record.sceneId);
}

TEST(RecordJsonTest, LibraryDefaultsAndOlderFormats) {
    // An empty library is written at format 5, with an empty book list and a null last book id.
    EXPECT_EQ(writeJson(libraryToJson({})), "{\n  \"format\": 5,\n  \"books\": [],\n  \"lastBookId\": null\n}");

    const LibraryIndex older = libraryFromJson(parseJson(R"({"format": 3, "books": []})"));
    EXPECT_TRUE(older.books.isEmpty());
    // A format 3 library reads, and it is written back at format 5.
    EXPECT_EQ(libraryToJson(older)["format"], 5);

    // An empty object, null, and a null book list are each refused as a library without a book
    // list.
    for (const char *text : {"{}", "null", R"({"books": null})"}) {
        SCOPED_TRACE(text);
        try {
            libraryFromJson(parseJson(text));
            // Reaching this line means the text was accepted.
            FAIL() << "accepted";
        } catch (const PersistError &error) {
            EXPECT_EQ(error.message(), "library.json is corrupt: no book list");
            EXPECT_EQ(error.path(), "library.json");
        }
    }
}

} // namespace
} // namespace qf
