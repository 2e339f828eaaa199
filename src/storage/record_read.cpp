/*
 * Reads the workspace's records straight from file text with simdjson's DOM, keeping the field
 * rules that record_json.h states. Each public reader hands its per-record reader and a label to
 * recordOf. recordOf parses the text through documentOf and turns a std::invalid_argument from the
 * reader into a DamagedFile saying the file is not that record. The per-record readers fetch all
 * their keys with one fieldsOf call and fill a default record through the json_dom helpers. The
 * library index is read separately, without recordOf.
 */
#include "storage/record_read.h"

#include "storage/json_dom.h"
#include "storage/json_read.h"
#include "storage/record_json.h"
#include "storage/sheet_record_read.h"

#include <stdexcept>
#include <string>

namespace qf {
namespace {

using namespace json_dom;
using simdjson::dom::object;

// The document of a file's text, from a parser kept per thread for its buffers; valid until that
// thread parses again.
element documentOf(const QString &path, const std::optional<QByteArray> &text) {
    // thread_local gives each thread its own parser and buffers, so parses on different threads do
    // not share parser state.
    thread_local simdjson::dom::parser parser;
    // A missing file (no text) parses as the literal null, so it reaches each reader's null case.
    const QByteArray bytes = text.value_or(QByteArrayLiteral("null"));
    element root;
    // A parse failure is thrown as corruptFile with simdjson's error message as the cause, before
    // any reader runs.
    if (const auto error = json_dom::parse(parser, bytes, root))
        throw corruptFile(path, QString::fromUtf8(simdjson::error_message(error)));
    return root;
}

// The record `read` makes of the file's document; a wrong shape is reported as not being `what`.
template <class Read>
auto recordOf(const QString &path, const std::optional<QByteArray> &text, const char *what, Read read) {
    // documentOf sits outside the try, so parse failures pass through unchanged and only the
    // reader's std::invalid_argument is rewrapped.
    const element root = documentOf(path, text);
    try {
        return read(root);
    } catch (const std::invalid_argument &error) {
        // Example: outline text {} makes outlineFrom throw "not an outline: " plus the type name,
        // which is reported as "file is not a chapter outline" with that text as the cause.
        throw DamagedFile(path, QStringLiteral("file is not ") + QLatin1StringView(what), QString::fromUtf8(error.what()));
    }
}

std::optional<Book> bookFrom(element value) {
    if (value.is_null()) return std::nullopt;
    // fieldsOf returns the fields in the order of the key array, so the binding names must stay in
    // the same order as the keys. Adding a field means changing the array size, its keys and the
    // binding together.
    const auto [id, folderName, title, status, spark, promise, lastPlace, createdAt, updatedAt, preview, sheetCount,
                manuscriptChars, workingTitle, workingNamedAt, pubTitle, pubDate] =
        fieldsOf(objectOf(value, "book record"),
                 std::array<std::string_view, 16>{"id", "folderName", "title", "status", "spark", "promise",
                                                  "lastPlace", "createdAt", "updatedAt", "preview", "sheetCount",
                                                  "manuscriptChars", "workingTitle", "workingNamedAt", "pubTitle",
                                                  "pubDate"});
    Book book;
    book.id = textOr(id);
    book.folderName = textOr(folderName);
    book.title = textOr(title);
    // The default "book" is the fallback, so a missing or mistyped status reads as a book.
    book.status = textOr(status, book.status);
    // objectIn gives the object only when spark holds one; otherwise the empty spark stays.
    if (const std::optional<object> in = objectIn(spark)) {
        const auto [sparkText, writtenAt] = fieldsOf(*in, std::array<std::string_view, 2>{"text", "writtenAt"});
        book.spark.text = textOr(sparkText);
        book.spark.writtenAt = timeOr(writtenAt);
    }
    book.promise = textOr(promise);
    if (const std::optional<object> in = objectIn(lastPlace)) {
        const auto [sceneId, sheetId, row, col, mode] =
            fieldsOf(*in, std::array<std::string_view, 5>{"sceneId", "sheetId", "row", "col", "mode"});
        LastPlace &last = book.lastPlace;
        last.sceneId = maybeText(sceneId);
        last.sheetId = maybeText(sheetId);
        // row and col keep 6 and 10 when they are missing or mistyped.
        last.row = wholeOr(row, last.row);
        last.col = wholeOr(col, last.col);
        last.mode = textOr(mode, last.mode);
    }
    book.createdAt = timeOr(createdAt);
    book.updatedAt = timeOr(updatedAt);
    book.preview = textOr(preview);
    book.sheetCount = wholeOr(sheetCount);
    book.manuscriptChars = maybeTime(manuscriptChars);
    book.workingTitle = maybeText(workingTitle);
    book.workingNamedAt = maybeTime(workingNamedAt);
    book.pubTitle = maybeText(pubTitle);
    // pubDate is set only when the key exists, so a stored null reads as present-but-null and a
    // missing key as absent.
    if (pubDate) book.pubDate = maybeTime(pubDate);
    return book;
}

Outline outlineFrom(element value) {
    Outline items;
    if (value.is_null()) return items;
    simdjson::dom::array list;
    // get reports an error when the value is not an array; null was handled above, so this throw
    // covers every other type.
    if (value.get(list)) throw std::invalid_argument(std::string("not an outline: ") + typeName(value));
    for (element entry : list) {
        object in;
        // Entries that are not objects are skipped.
        if (entry.get(in)) continue;
        const auto [id, kind, title, intent, change, parentId, order] = fieldsOf(
            in, std::array<std::string_view, 7>{"id", "kind", "title", "intent", "change", "parentId", "order"});
        items.append({textOr(id), textOr(kind), textOr(title), textOr(intent), textOr(change), maybeText(parentId),
                      numberOr(order)});
    }
    return items;
}

Placement placementFrom(element value) {
    Placement placement;
    if (value.is_null()) return placement;
    const auto [byScene, unsorted] =
        fieldsOf(objectOf(value, "placement"), std::array<std::string_view, 2>{"byScene", "unsorted"});
    if (const std::optional<object> scenes = recordMap(byScene, "byScene"))
        for (const auto &[sceneId, sheets] : membersOf(*scenes)) {
            // A value that is not a list becomes an empty Field, so the chapter is still added,
            // with no sheets.
            const Field list = recordList(Field(sheets), "byScene entry") ? Field(sheets) : Field();
            placement.byScene.append({textFromUtf8(sceneId), textList(list)});
        }
    // unsorted is kept only when it is a list; otherwise it stays empty.
    if (recordList(unsorted, "unsorted")) placement.unsorted = textList(unsorted);
    return placement;
}

std::optional<QList<JournalEntry>> journalFrom(element value) {
    if (value.is_null()) return std::nullopt;
    const auto [list] = fieldsOf(objectOf(value, "journal"), std::array<std::string_view, 1>{"entries"});
    const std::optional<simdjson::dom::array> stored = recordList(list, "entries");
    // No entries list reads as no journal, while an empty list reads as an empty journal.
    if (!stored) return std::nullopt;
    QList<JournalEntry> entries;
    for (element entry : *stored) {
        object in;
        if (entry.get(in)) continue;
        const auto [id, createdAt, text] = fieldsOf(in, std::array<std::string_view, 3>{"id", "createdAt", "text"});
        entries.append({textOr(id), timeOr(createdAt), textOr(text)});
    }
    return entries;
}

DeskItem deskItemFrom(element value) {
    // There is no null check, so every value, null included, goes through objectOf.
    const auto [id, kind, x, y, rotation, color, text, tags, nearSceneId, sheetId, sheetIds, createdAt] =
        fieldsOf(objectOf(value, "desk item"),
                 std::array<std::string_view, 12>{"id", "kind", "x", "y", "rotation", "color", "text", "tags",
                                                  "nearSceneId", "sheetId", "sheetIds", "createdAt"});
    DeskItem item;
    item.id = textOr(id);
    item.kind = textOr(kind);
    item.x = numberOr(x);
    item.y = numberOr(y);
    item.rotation = maybeNumber(rotation);
    item.color = textOr(color);
    item.text = textOr(text);
    item.tags = textList(tags);
    item.nearSceneId = maybeText(nearSceneId);
    item.sheetId = maybeText(sheetId);
    // sheetIds stays absent unless the stored value is a list.
    if (listOf(sheetIds)) item.sheetIds = textList(sheetIds);
    item.createdAt = timeOr(createdAt);
    return item;
}

Desk deskFrom(element value) {
    Desk desk;
    if (value.is_null()) return desk;
    const auto [items, links] = fieldsOf(objectOf(value, "desk"), std::array<std::string_view, 2>{"items", "links"});
    if (const std::optional<simdjson::dom::array> list = recordList(items, "items"))
        for (element item : *list)
            if (item.is_object()) desk.items.append(deskItemFrom(item));
    if (const std::optional<simdjson::dom::array> list = recordList(links, "links"))
        for (element link : *list) {
            object in;
            if (link.get(in)) continue;
            const auto [id, fromId, toId, fromSide, toSide] =
                fieldsOf(in, std::array<std::string_view, 5>{"id", "fromId", "toId", "fromSide", "toSide"});
            // Missing sides read as empty text, which matches desk links written without them.
            desk.links.append({textOr(id), textOr(fromId), textOr(toId), textOr(fromSide), textOr(toSide)});
        }
    return desk;
}

std::optional<LegacyNote> legacyNoteFrom(element value) {
    if (value.is_null()) return std::nullopt;
    const auto [kind, sheetId, text, tags, nearSceneId, createdAt] =
        fieldsOf(objectOf(value, "note"),
                 std::array<std::string_view, 6>{"kind", "sheetId", "text", "tags", "nearSceneId", "createdAt"});
    return LegacyNote{textOr(kind),      maybeText(sheetId),      textOr(text),
                      textList(tags), maybeText(nearSceneId), timeOr(createdAt)};
}

std::optional<CutRecord> cutRecordFrom(element value) {
    if (value.is_null()) return std::nullopt;
    const auto [id, kindField, origin, cutAt, stored] = fieldsOf(
        objectOf(value, "cut record"), std::array<std::string_view, 5>{"id", "kind", "origin", "cutAt", "payload"});
    const QString kind = textOr(kindField);
    // The payload key is required; every other field falls back to its initial value.
    if (!stored) throw std::invalid_argument("a cut record without a payload");

    std::optional<CutPayload> payload;
    if (kind == u"sheet") {
        // Sheet payloads go through sheetRecordFromValue; a null sheet or note payload leaves
        // payload empty, which throws below.
        if (auto sheet = sheetRecordFromValue(*stored)) payload = std::move(*sheet);
    } else if (kind == u"sticker") {
        // A sticker payload has no null case, so a null one fails inside deskItemFrom.
        payload = deskItemFrom(*stored);
    } else if (kind == u"note") {
        if (auto note = legacyNoteFrom(*stored)) payload = std::move(*note);
    } else {
        // An unknown kind fails the whole record instead of being skipped.
        throw std::invalid_argument("a cut record of unknown kind: " + kind.toStdString());
    }
    if (!payload) throw std::invalid_argument("a cut record whose payload is null");
    return CutRecord{textOr(id), textOr(origin), timeOr(cutAt), std::move(*payload)};
}

} // namespace

// The label completes the message "file is not ...", which here reads "file is not a book record".
std::optional<Book> bookFromText(const QString &path, const std::optional<QByteArray> &text) {
    return recordOf(path, text, "a book record", bookFrom);
}

Outline outlineFromText(const QString &path, const std::optional<QByteArray> &text) {
    return recordOf(path, text, "a chapter outline", outlineFrom);
}

Placement placementFromText(const QString &path, const std::optional<QByteArray> &text) {
    return recordOf(path, text, "a sheet order", placementFrom);
}

std::optional<QList<JournalEntry>> journalFromText(const QString &path, const std::optional<QByteArray> &text) {
    return recordOf(path, text, "a journal", journalFrom);
}

Desk deskFromText(const QString &path, const std::optional<QByteArray> &text) {
    return recordOf(path, text, "a desk", deskFrom);
}

std::optional<LegacyNote> legacyNoteFromText(const QString &path, const std::optional<QByteArray> &text) {
    return recordOf(path, text, "a note", legacyNoteFrom);
}

std::optional<CutRecord> cutRecordFromText(const QString &path, const std::optional<QByteArray> &text) {
    return recordOf(path, text, "a cut record", cutRecordFrom);
}

LibraryIndex libraryFromText(const QString &path, const std::optional<QByteArray> &text) {
    object in;
    // get succeeds only for an object, so isObject is true just then; parse failures still throw
    // from documentOf.
    const bool isObject = !documentOf(path, text).get(in);
    const auto [books, lastBookId] =
        isObject ? fieldsOf(in, std::array<std::string_view, 2>{"books", "lastBookId"}) : std::array<Field, 2>{};
    // Without an object both fields are empty, so a missing file, a null document, or one with no
    // books list all throw DamagedFile naming library.json.
    const std::optional<simdjson::dom::array> list = listOf(books);
    if (!list)
        throw DamagedFile(QStringLiteral("library.json"), QStringLiteral("library.json is corrupt: no book list"));
    LibraryIndex library;
    for (element entry : *list) {
        object stored;
        if (entry.get(stored)) continue;
        const auto [id, folderName, lastOpened] =
            fieldsOf(stored, std::array<std::string_view, 3>{"id", "folderName", "lastOpened"});
        library.books.append({textOr(id), textOr(folderName), timeOr(lastOpened)});
    }
    // lastBookId is absent when the key is missing, and also when the document is not an object.
    library.lastBookId = maybeText(lastBookId);
    return library;
}

} // namespace qf
