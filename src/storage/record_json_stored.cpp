/*
 * Converts sheet records, cut records and the library index between records and Json. A cut
 * record's payload is written according to its variant type and read back according to its stored
 * kind. The kind that cutKind writes must therefore be "sheet", "sticker" or "note" for the record
 * to read back.
 */
#include "storage/record_json.h"

#include "storage/json_read.h"

#include "storage/json_fields.h"
#include "storage/persist_error.h"

namespace qf {

using namespace json_fields;

Json sheetRecordToJson(const SheetRecord &record) {
    Json out = Json::object();
    out["id"] = jsonText(record.id);
    out["createdAt"] = record.createdAt;
    out["completedAt"] = orNull(record.completedAt);
    out["sheet"] = record.sheet.toJSON();
    // A missing machine is written as null rather than left out.
    out["machine"] = record.machine ? record.machine->toJSON() : Json(nullptr);
    out["sceneId"] = orNull(record.sceneId);
    out["variantOf"] = orNull(record.variantOf);
    out["ejectedAt"] = orNull(record.ejectedAt);
    out["stackId"] = orNull(record.stackId);
    return out;
}

std::optional<SheetRecord> sheetRecordFromJson(const Json &value) {
    if (value.is_null()) return std::nullopt;
    const Json &in = objectOf(value, "sheet record");
    const Json *sheet = field(in, "sheet");
    // The sheet key is required, while every other field falls back to its initial value.
    if (!sheet) throw std::invalid_argument("a sheet record without a sheet");
    SheetRecord record;
    record.id = text(in, "id");
    record.createdAt = time(in, "createdAt");
    record.completedAt = optionalTime(in, "completedAt");
    record.sheet = Sheet::fromJSON(*sheet);
    // machine is parsed whenever the key exists, so a stored null is also handed to
    // MachineSnapshot::fromJSON.
    if (const Json *machine = field(in, "machine")) record.machine = MachineSnapshot::fromJSON(*machine);
    record.sceneId = optionalText(in, "sceneId");
    record.variantOf = optionalText(in, "variantOf");
    record.ejectedAt = optionalTime(in, "ejectedAt");
    record.stackId = optionalText(in, "stackId");
    return record;
}

Json cutRecordToJson(const CutRecord &record) {
    // std::visit picks the writer by payload type; only the last branch writes legacy notes, field
    // for field.
    Json payload = std::visit(
        [](const auto &item) -> Json {
            using Item = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<Item, SheetRecord>) return sheetRecordToJson(item);
            else if constexpr (std::is_same_v<Item, DeskItem>) return deskItemToJson(item);
            else // notes of an earlier version are read, never written: kept as they came
                return {{"kind", jsonText(item.kind)},         {"sheetId", orNull(item.sheetId)},
                        {"text", jsonText(item.text)},         {"tags", textList(item.tags)},
                        {"nearSceneId", orNull(item.nearSceneId)}, {"createdAt", item.createdAt}};
        },
        record.payload);
    return {{"id", jsonText(record.id)},
            {"kind", jsonText(cutKind(record))},
            {"origin", jsonText(record.origin)},
            {"cutAt", record.cutAt},
            {"payload", std::move(payload)}};
}

std::optional<CutRecord> cutRecordFromJson(const Json &value) {
    if (value.is_null()) return std::nullopt;
    const Json &in = objectOf(value, "cut record");
    const QString kind = text(in, "kind");
    const Json *stored = field(in, "payload");
    if (!stored) throw std::invalid_argument("a cut record without a payload");

    std::optional<CutPayload> payload;
    // Dispatches on the stored kind text; a null sheet or note payload leaves payload empty, which
    // throws below.
    if (kind == u"sheet") {
        if (auto sheet = sheetRecordFromJson(*stored)) payload = std::move(*sheet);
    } else if (kind == u"sticker") {
        // A sticker payload has no null case, so a null sticker fails inside deskItemFromJson
        // instead.
        payload = deskItemFromJson(*stored);
    } else if (kind == u"note") {
        if (auto note = legacyNoteFromJson(*stored)) payload = std::move(*note);
    } else {
        // Unknown kinds throw instead of being skipped, so the whole read fails.
        throw std::invalid_argument("a cut record of unknown kind: " + kind.toStdString());
    }
    if (!payload) throw std::invalid_argument("a cut record whose payload is null");
    return CutRecord{text(in, "id"), text(in, "origin"), time(in, "cutAt"), std::move(*payload)};
}

Json libraryToJson(const LibraryIndex &library) {
    Json books = Json::array();
    for (const LibraryEntry &entry : library.books)
        books.push_back({{"id", jsonText(entry.id)},
                         {"folderName", jsonText(entry.folderName)},
                         {"lastOpened", entry.lastOpened}});
    // format is always libraryFormat, whatever format the index was read from.
    return {{"format", libraryFormat}, {"books", std::move(books)}, {"lastBookId", orNull(library.lastBookId)}};
}

LibraryIndex libraryFromJson(const Json &value) {
    // Neither null nor any other non-object has a book list, so both throw DamagedFile naming
    // library.json, as does an object whose books is missing or not an array.
    const Json *books = value.is_object() ? field(value, "books") : nullptr;
    if (!books || !books->is_array())
        throw DamagedFile(QStringLiteral("library.json"), QStringLiteral("library.json is corrupt: no book list"));
    LibraryIndex library;
    // Entries that are not objects are skipped.
    for (const Json &entry : *books)
        if (entry.is_object())
            library.books.append({text(entry, "id"), text(entry, "folderName"), time(entry, "lastOpened")});
    // lastBookId is read from the top object and is absent when the key is missing.
    library.lastBookId = optionalText(value, "lastBookId");
    return library;
}

} // namespace qf
