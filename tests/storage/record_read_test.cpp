#include "storage/record_read.h"

#include "storage/json_read.h"
#include "storage/record_json.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/qt_print.h"

// Named apart: the helpers share their names with other reading tests of this folder.
namespace qf::record_read_test {
namespace {

// Both readings, direct and through the tree, get this one path, so the path part of an error
// outcome must match between them.
const QString path = QStringLiteral("Роман/.typewriter/record.json");
using Text = std::optional<QByteArray>; // none: a missing file

// What a reading makes of the text: the record written out again, or the error it raised.
template <class Read, class Write>
QString outcomeOf(Read read, Write write) {
    // Only DamagedFile is turned into text here; any other exception escapes and fails the test.
    try {
        const auto record = read();
        if constexpr (requires { record.has_value(); })
            return record ? QString::fromUtf8(writeJson(write(*record))) : QStringLiteral("<none>");
        else
            return QString::fromUtf8(writeJson(write(record)));
    } catch (const DamagedFile &error) {
        // Path, message and cause are joined with '|', so two readings agree only if all three
        // match.
        return error.path() + u'|' + error.message() + u'|' + error.cause();
    }
}

// One kind of record: its direct reading and its reading through the JSON tree, as text outcomes.
struct RecordKind {
    std::string name;
    // Reads the text with the kind's own text reader.
    std::function<QString(const Text &)> direct;
    // Parses the text into a Json value first, then reads that value the way a record file is
    // read.
    std::function<QString(const Text &)> throughTheTree;
    QList<QByteArray> texts; // besides the shapes every record is read against
};

// Builds both readings of one kind; the callables and `what` are captured by copy, so the closures
// outlive this call.
template <class FromText, class FromJson, class ToJson>
RecordKind kind(std::string name, FromText fromText, FromJson fromJson, const char *what, ToJson toJson,
                QList<QByteArray> texts) {
    return {name,
            [=](const Text &text) { return outcomeOf([&] { return fromText(path, text); }, toJson); },
            [=](const Text &text) {
                return outcomeOf(
                    [&] {
                        // Stays default-constructed when the text is missing, so a missing file
                        // reaches recordFromFile as that default value.
                        Json value;
                        try {
                            if (text) value = parseRecordJson(*text);
                        } catch (const std::invalid_argument &error) {
                            // A parse failure becomes the DamagedFile that corruptFile makes,
                            // carrying the parser's own message, so text that is not JSON must
                            // fail the same way in both readings.
                            throw corruptFile(path, QString::fromUtf8(error.what()));
                        }
                        // `what` names the kind for recordFromFile, for example "a book record".
                        return recordFromFile(path, value, fromJson, what);
                    },
                    toJson);
            },
            std::move(texts)};
}

// A page with strikes of both colours and the machine it was typed in.
SheetRecord typedPage() {
    // The fixed id keeps the written outcome the same on every run.
    SheetRecord page = newSheetRecord(82, 70, 5, [] { return QStringLiteral("s-2"); });
    // Two strikes share one position, one of them on the correction ribbon, and a third strike
    // holds a double quote that JSON must escape.
    page.sheet.imprint(3, 4, {"Ж", 0.8, 0.125, -0.25, 0.5, 0.9, Ribbon::Red});
    page.sheet.imprint(3, 4, {"x", 0.7, 0, 0, 0, 1, Ribbon::Correction});
    page.sheet.imprint(4.5, 0, {"\"", 1, 0, 0, 0, 1, Ribbon::Black});
    // The machine holds a copy of the sheet, so the cut's payload carries the sheet twice.
    page.machine.emplace();
    page.machine->sheet = page.sheet;
    return page;
}

// Notes of an earlier version are never written but as a cut's payload.
Json noteToJson(const LegacyNote &note) { return cutRecordToJson({"c-1", "desk", 5, note}); }

// A book record with its optional fields filled, written out as JSON text, with a fixed id.
QByteArray fullBook() {
    Book book = newBook("Роман", "Война и мир", 1700000000000, [] { return QStringLiteral("b-1"); });
    book.lastPlace.sceneId = "scene-1";
    book.manuscriptChars = 1201;
    book.workingTitle = "Рабочее";
    book.workingNamedAt = 1700000000500;
    book.pubTitle = "Final";
    // pubDate is set but holds no date, which is not the same as an absent pubDate;
    // ReadsTheFieldsItFinds checks that this survives reading.
    book.pubDate = std::optional<qint64>();
    return writeJson(bookToJson(book));
}

// One note with its fields filled, one stack with most of them left empty, and one link between
// the two.
QByteArray fullDesk() {
    Desk desk;
    desk.items.append({"n-1", "note", 12.5, -3, 0.25, "yellow", "Текст", {"a", "b"}, "scene-1", std::nullopt,
                       QStringList{"s-1", "s-2"}, 1700000000000});
    desk.items.append({"n-2", "stack", 0, 0, std::nullopt, "", "", {}, std::nullopt, "s-3", std::nullopt, 4});
    desk.links.append({"l-1", "n-1", "n-2", "left", ""});
    return writeJson(deskToJson(desk));
}

// Besides a well-formed record, each kind gets texts with repeated keys, fields of the wrong JSON
// type, and numbers beyond a field's range such as 1e400 or -2147483649, on which the two readings
// must still agree.
QList<RecordKind> recordKinds() {
    return {
        kind("book", bookFromText, bookFromJson, "a book record", bookToJson,
             {fullBook(),
              R"({"id": "a", "id": "b", "spark": {"text": "x", "text": "y", "writtenAt": 3},
                  "lastPlace": {"row": 2, "row": 3, "mode": "desk"}, "pubDate": 1, "pubDate": null})",
              R"({"id": 1, "title": null, "status": 5, "spark": [], "promise": {}, "lastPlace": "here",
                  "createdAt": 12.6, "updatedAt": "now", "sheetCount": 1e10, "manuscriptChars": 18446744073709551615,
                  "workingTitle": 3, "workingNamedAt": -9223372036854775808, "pubTitle": null, "pubDate": "soon"})",
              R"({"lastPlace": {"sceneId": null, "sheetId": 4, "row": -2147483649, "col": 2.9, "mode": null},
                  "spark": {"writtenAt": 1e400}})"}),
        kind("outline", outlineFromText, outlineFromJson, "a chapter outline", outlineToJson,
             {writeJson(outlineToJson({{"p-1", "part", "Часть", "i", "c", std::nullopt, 1},
                                       {"c-1", "chapter", "Глава", "", "", "p-1", 1.5}})),
              R"([1, null, "x", [], {"id": "a", "id": "b", "order": "1", "parentId": 3}, {"order": -0.0}])"}),
        kind("order", placementFromText, placementFromJson, "a sheet order", placementToJson,
             {writeJson(placementToJson({{{"scene-1", {"s-1", "s-2"}}, {"scene-2", {}}}, {"s-3"}})),
              R"({"byScene": {"a": ["1"], "b": ["2"], "a": ["3", 4, null]}, "unsorted": ["x", 5, {}]})",
              R"({"byScene": ["a"], "unsorted": "x"})", R"({"byScene": {"a": "1", "b": null}, "byScene": {"c": []}})"}),
        kind("journal", journalFromText, journalFromJson, "a journal", journalToJson,
             {writeJson(journalToJson({{"j-1", 1700000000000, "Запись"}, {"j-2", 5, ""}})),
              R"({"entries": [1, {"id": "a", "createdAt": "x", "text": 2}, {}], "entries": [{"id": "b"}, []]})",
              R"({"entries": {}})", R"({"entries": null})"}),
        kind("desk", deskFromText, deskFromJson, "a desk", deskToJson,
             {fullDesk(),
              R"({"items": [1, {"id": "a", "x": "1", "y": true, "rotation": null, "tags": ["t", 2], "sheetIds": "s",
                  "nearSceneId": 5, "sheetId": null, "createdAt": 2.5}, {"sheetIds": [null, "s"]}],
                  "links": [2, {"id": "l", "fromSide": null, "toSide": 3}, {}]})",
              R"({"items": {}, "links": "none"})", R"({"items": [{"id": "a"}], "items": [{"id": "b", "id": "c"}]})"}),
        kind("note", legacyNoteFromText, legacyNoteFromJson, "a note", noteToJson,
             {R"({"kind": "sheet-probe", "sheetId": "s-1", "text": "Заметка", "tags": ["a"], "nearSceneId": "x",
                  "createdAt": 7})",
              R"({"kind": 1, "sheetId": null, "text": [], "tags": "a", "nearSceneId": {}, "createdAt": "x"})"}),
        kind("cut", cutRecordFromText, cutRecordFromJson, "a cut record", cutRecordToJson,
             {writeJson(cutRecordToJson({"c-1", "desk", 9, newSheetRecord(82, 70, 5, [] { return QStringLiteral("s"); })})),
              R"({"id": "c", "kind": "sticker", "origin": "desk", "cutAt": 3, "payload": {"id": "n", "x": 2}})",
              R"({"kind": "note", "payload": {"text": "Заметка", "tags": ["a", 1]}})",
              R"({"kind": "sheet", "payload": {"sheet": {"cols": 2, "rows": 2}, "machine": {"row": 1}}})",
              R"({"kind": "sheet", "payload": {"sheet": {"cols": 0, "rows": 2}}})",
              // a typed page cut with its machine, and sheets of odd and wrong shapes
              writeJson(cutRecordToJson({"c-2", "unsorted", 9, typedPage()})),
              R"({"kind": "sheet", "payload": {"id": "a", "id": 5, "sheet": {"cols": 2, "rows": 2, "cells": [
                  {"row": 1, "col": 1, "row": 0.5, "strikes": [{"char": "a", "char": "Ж", "color": "red", "dx": "x"}]}]}}})",
              R"({"kind": "sheet", "payload": {"sheet": {"cols": 2, "rows": 2, "cells": [{"row": 0, "col": 0, "strikes": [7]}]}}})",
              R"({"kind": "sheet", "payload": {"sheet": {"cols": 2, "rows": 2, "cells": {}}}})",
              R"({"kind": "sheet", "payload": {"sheet": {"cols": 2, "rows": 2}, "machine": {"sheet": {"cols": 1}}}})",
              R"({"kind": "sheet", "payload": {"id": "a"}})", R"({"kind": "sheet", "payload": []})",
              R"({"kind": "sheet", "payload": null})", R"({"kind": "note", "payload": null})",
              R"({"kind": "sticker", "payload": null})", R"({"kind": "sticker", "payload": []})",
              R"({"kind": "sticker"})", R"({"kind": "other", "payload": {}})", R"({"payload": {}})",
              R"({"kind": 3, "payload": {}})", R"({"kind": "note", "kind": "sticker", "payload": {"id": "n"}})"}),
        kind("library", libraryFromText, libraryFromJson, "a library", libraryToJson,
             {writeJson(libraryToJson({{{"b-1", "Роман", 1700000000000}, {"b-2", "Повесть", 3}}, "b-1"})),
              R"({"format": 1, "books": [1, {"id": "a", "folderName": 2, "lastOpened": "x"}, {}], "lastBookId": null})",
              R"({"books": {}})", R"({"books": null, "books": []})", R"({"books": [], "books": "x"})",
              R"({"lastBookId": "b-1"})", R"({"books": [], "lastBookId": 3})"}),
    };
}

// Shapes and texts every record is read against: null and a missing file, values of other kinds, and
// text that is not JSON.
QList<Text> sharedTexts() {
    // A missing file, JSON values of every other type, empty text, cut-off text, a trailing comma,
    // a string holding a byte that is not UTF-8, and two values in a row.
    return {std::nullopt, "null", "{}", "[]", "\"record\"", "12", "true", "", "{", R"({"id": "a",})",
            "{\"id\": \"\xff\"}", "{} {}"};
}

class RecordReadTest : public testing::TestWithParam<RecordKind> {};

TEST_P(RecordReadTest, ReadsEveryTextAsTheTreeDoes) {
    const RecordKind &record = GetParam();
    // The shared texts come first, then the kind's own.
    QList<Text> texts = sharedTexts();
    for (const QByteArray &text : record.texts) texts.append(text);
    for (const Text &text : texts) {
        // The trace is cut at 200 bytes so long records stay readable.
        SCOPED_TRACE(text ? text->left(200).toStdString() : std::string("<missing file>"));
        // Equal outcome strings mean the same record written back, or the same error with the same
        // path, message and cause.
        EXPECT_EQ(record.direct(text), record.throughTheTree(text));
    }
}

// Each case is named after its kind, so the names in recordKinds must be usable as test names.
INSTANTIATE_TEST_SUITE_P(EveryRecord, RecordReadTest, testing::ValuesIn(recordKinds()),
                         [](const testing::TestParamInfo<RecordKind> &info) { return info.param.name; });

// The table above holds only when the readings can tell records apart: a sample of what they read.
TEST(RecordFieldsReadTest, ReadsTheFieldsItFinds) {
    const std::optional<Book> book = bookFromText(path, fullBook());
    ASSERT_TRUE(book);
    EXPECT_EQ(book->title, "Война и мир");
    EXPECT_EQ(book->workingNamedAt, 1700000000500);
    // Present but empty: the null pubDate of fullBook is kept as a set field that holds no date.
    ASSERT_TRUE(book->pubDate);
    EXPECT_FALSE(*book->pubDate);
    // The key "a" appears twice: the map ends up with two entries, "a" keeps its first place, and
    // it holds the later list.
    const Placement order = placementFromText(path, QByteArray(R"({"byScene": {"a": ["1"], "b": [], "a": ["3"]}})"));
    ASSERT_EQ(order.byScene.size(), 2);
    EXPECT_EQ(order.byScene[0].sceneId, "a");
    EXPECT_EQ(order.byScene[0].sheetIds, QStringList{"3"});
    const Desk desk = deskFromText(path, fullDesk());
    ASSERT_EQ(desk.items.size(), 2);
    EXPECT_EQ(desk.items[0].sheetIds, (QStringList{"s-1", "s-2"}));
    EXPECT_EQ(desk.links[0].fromSide, "left");
    // An outline read from an object raises an error rather than reading as empty.
    EXPECT_THROW(outlineFromText(path, QByteArray("{}")), DamagedFile);
}

// A list or a map a record is made of, of another kind, makes the record one of the wrong shape: read
// as empty, it would be written back empty over what the file held. Missing or null, it reads as empty.
TEST(RecordShapeReadTest, AListOfAnotherKindIsAWrongShapeAndAMissingOneIsEmpty) {
    // Each case pairs a text with the reader to run and the expected message and cause joined by
    // '|'.
    const struct {
        QByteArray text;
        std::function<void(const QString &, const QByteArray &)> read;
        QString told; // empty: reads without a fault
    } cases[] = {
        {R"({"items":{"a":1},"links":"no"})", [](auto &at, auto &text) { deskFromText(at, text); },
         "file is not a desk|items: not a list but object"},
        {R"({"items":[],"links":"no"})", [](auto &at, auto &text) { deskFromText(at, text); },
         "file is not a desk|links: not a list but string"},
        {R"({"links":null})", [](auto &at, auto &text) { deskFromText(at, text); }, ""},
        {R"({"entries":5})", [](auto &at, auto &text) { journalFromText(at, text); },
         "file is not a journal|entries: not a list but number"},
        {R"({"entries":null})", [](auto &at, auto &text) { journalFromText(at, text); }, ""},
        {R"({"byScene":["c"]})", [](auto &at, auto &text) { placementFromText(at, text); },
         "file is not a sheet order|byScene: not a map but array"},
        {R"({"byScene":{"c":"s"}})", [](auto &at, auto &text) { placementFromText(at, text); },
         "file is not a sheet order|byScene entry: not a list but string"},
        {R"({"unsorted":{}})", [](auto &at, auto &text) { placementFromText(at, text); },
         "file is not a sheet order|unsorted: not a list but object"},
        {R"({"byScene":{"c":null},"unsorted":null})", [](auto &at, auto &text) { placementFromText(at, text); }, ""},
    };
    // A case that reads without a DamagedFile leaves `told` empty; any other exception fails the
    // test.
    for (const auto &probe : cases) {
        SCOPED_TRACE(probe.text.toStdString());
        QString told;
        try {
            probe.read(path, probe.text);
        } catch (const DamagedFile &error) {
            told = error.message() + u'|' + error.cause();
        }
        EXPECT_EQ(told, probe.told);
    }
}

} // namespace
} // namespace qf::record_read_test
