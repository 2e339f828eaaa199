/*
 * Converts book, outline, placement and journal records to and from Json through the json_fields
 * helpers. Writers put none as null, and they write the book's optional fields only when those are
 * set. Readers start from a default record and overwrite each field the helpers accept, so a
 * missing or mistyped field keeps its default.
 */
#include "storage/record_json.h"

#include "storage/json_fields.h"

namespace qf {

using namespace json_fields;

Json bookToJson(const Book &book) {
    Json out = Json::object();
    out["id"] = jsonText(book.id);
    out["folderName"] = jsonText(book.folderName);
    out["title"] = jsonText(book.title);
    out["status"] = jsonText(book.status);
    out["spark"] = {{"text", jsonText(book.spark.text)}, {"writtenAt", book.spark.writtenAt}};
    out["promise"] = jsonText(book.promise);
    // An absent chapter or sheet is written as null rather than left out, so both keys are always
    // present.
    out["lastPlace"] = {{"sceneId", orNull(book.lastPlace.sceneId)},
                        {"sheetId", orNull(book.lastPlace.sheetId)},
                        {"row", book.lastPlace.row},
                        {"col", book.lastPlace.col},
                        {"mode", jsonText(book.lastPlace.mode)}};
    out["createdAt"] = book.createdAt;
    out["updatedAt"] = book.updatedAt;
    out["preview"] = jsonText(book.preview);
    out["sheetCount"] = book.sheetCount;
    // Optional fields are written only when set, so reading them back gives them absent rather
    // than as zero or empty.
    if (book.manuscriptChars) out["manuscriptChars"] = *book.manuscriptChars;
    if (book.workingTitle) out["workingTitle"] = jsonText(*book.workingTitle);
    if (book.workingNamedAt) out["workingNamedAt"] = *book.workingNamedAt;
    if (book.pubTitle) out["pubTitle"] = jsonText(*book.pubTitle);
    // The outer optional decides whether the key is written and the inner one whether it holds
    // null or a time; for example, pubDate = optional(nullopt) writes "pubDate": null.
    if (book.pubDate) out["pubDate"] = orNull(*book.pubDate);
    return out;
}

std::optional<Book> bookFromJson(const Json &value) {
    if (value.is_null()) return std::nullopt;
    const Json &in = objectOf(value, "book record");
    Book book;
    book.id = text(in, "id");
    book.folderName = text(in, "folderName");
    book.title = text(in, "title");
    // The current default "book" is passed as the fallback, so a missing or mistyped status reads
    // as "book" instead of empty.
    book.status = text(in, "status", book.status);
    // A spark that is missing or not an object leaves the empty text and the zero time.
    if (const Json *spark = field(in, "spark"); spark && spark->is_object()) {
        book.spark.text = text(*spark, "text");
        book.spark.writtenAt = time(*spark, "writtenAt");
    }
    book.promise = text(in, "promise");
    // lastPlace is read the same way, and each field falls back to its current default, so a
    // stored {} keeps row 6, col 10 and mode "scene".
    if (const Json *place = field(in, "lastPlace"); place && place->is_object()) {
        LastPlace &last = book.lastPlace;
        last.sceneId = optionalText(*place, "sceneId");
        last.sheetId = optionalText(*place, "sheetId");
        last.row = whole(*place, "row", last.row);
        last.col = whole(*place, "col", last.col);
        last.mode = text(*place, "mode", last.mode);
    }
    book.createdAt = time(in, "createdAt");
    book.updatedAt = time(in, "updatedAt");
    book.preview = text(in, "preview");
    book.sheetCount = whole(in, "sheetCount");
    book.manuscriptChars = optionalTime(in, "manuscriptChars");
    book.workingTitle = optionalText(in, "workingTitle");
    book.workingNamedAt = optionalTime(in, "workingNamedAt");
    book.pubTitle = optionalText(in, "pubTitle");
    // pubDate is set only when the key exists, so a stored null becomes present-but-null and a
    // missing key stays absent, which keeps the three states of Book::pubDate apart.
    if (field(in, "pubDate")) book.pubDate = optionalTime(in, "pubDate");
    return book;
}

Json outlineToJson(const Outline &items) {
    Json out = Json::array();
    for (const StructureItem &item : items)
        out.push_back({{"id", jsonText(item.id)},
                       {"kind", jsonText(item.kind)},
                       {"title", jsonText(item.title)},
                       {"intent", jsonText(item.intent)},
                       {"change", jsonText(item.change)},
                       {"parentId", orNull(item.parentId)},
                       {"order", item.order}});
    return out;
}

Outline outlineFromJson(const Json &value) {
    Outline items;
    if (value.is_null()) return items;
    // Null gives an empty outline; any other value that is not an array throws, naming the value's
    // type.
    if (!value.is_array()) throw std::invalid_argument(std::string("not an outline: ") + value.type_name());
    for (const Json &entry : value) {
        // Entries that are not objects are dropped, so the outline can come back shorter than the
        // stored list.
        if (!entry.is_object()) continue;
        StructureItem item;
        item.id = text(entry, "id");
        item.kind = text(entry, "kind");
        item.title = text(entry, "title");
        item.intent = text(entry, "intent");
        item.change = text(entry, "change");
        item.parentId = optionalText(entry, "parentId");
        item.order = number(entry, "order");
        items.append(std::move(item));
    }
    return items;
}

Json placementToJson(const Placement &placement) {
    Json byScene = Json::object();
    // byScene is stored as an object keyed by chapter id; a second entry with the same id replaces
    // the first one's list under that key.
    for (const SceneSheets &scene : placement.byScene) byScene[scene.sceneId.toStdString()] = textList(scene.sheetIds);
    return {{"byScene", std::move(byScene)}, {"unsorted", textList(placement.unsorted)}};
}

Placement placementFromJson(const Json &value) {
    Placement placement;
    if (value.is_null()) return placement;
    const Json &in = objectOf(value, "placement");
    if (const Json *byScene = recordMap(field(in, "byScene"), "byScene"))
        for (const auto &[sceneId, sheets] : byScene->items()) {
            const Json *list = recordList(&sheets, "byScene entry");
            // A chapter whose stored value is not a list is still added, with no sheets.
            placement.byScene.append({textFromUtf8(sceneId), list ? textList(*list) : QStringList()});
        }
    if (const Json *unsorted = recordList(field(in, "unsorted"), "unsorted")) placement.unsorted = textList(*unsorted);
    return placement;
}

Json journalToJson(const QList<JournalEntry> &entries) {
    Json list = Json::array();
    for (const JournalEntry &entry : entries)
        list.push_back({{"id", jsonText(entry.id)}, {"createdAt", entry.createdAt}, {"text", jsonText(entry.text)}});
    return {{"entries", std::move(list)}};
}

std::optional<QList<JournalEntry>> journalFromJson(const Json &value) {
    if (value.is_null()) return std::nullopt;
    const Json *list = recordList(field(objectOf(value, "journal"), "entries"), "entries");
    // Null, or a journal with no entries list, reads as none; an empty list reads as an empty
    // journal.
    if (!list) return std::nullopt;
    QList<JournalEntry> entries;
    for (const Json &entry : *list)
        if (entry.is_object())
            entries.append({text(entry, "id"), time(entry, "createdAt"), text(entry, "text")});
    return entries;
}

} // namespace qf
