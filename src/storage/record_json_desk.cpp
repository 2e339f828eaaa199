/*
 * Converts desk items, the desk with its links, and legacy notes between records and Json.
 * Optional values are written only when set and read back as absent when their key is missing or
 * of the wrong type.
 */
#include "storage/record_json.h"

#include "storage/json_fields.h"

namespace qf {

using namespace json_fields;

Json deskItemToJson(const DeskItem &item) {
    Json out = Json::object();
    out["id"] = jsonText(item.id);
    out["kind"] = jsonText(item.kind);
    out["x"] = item.x;
    out["y"] = item.y;
    // rotation and sheetIds are left out when unset, unlike nearSceneId and sheetId, which are
    // always written and hold null when there is none.
    if (item.rotation) out["rotation"] = *item.rotation;
    out["color"] = jsonText(item.color);
    out["text"] = jsonText(item.text);
    out["tags"] = textList(item.tags);
    out["nearSceneId"] = orNull(item.nearSceneId);
    out["sheetId"] = orNull(item.sheetId);
    if (item.sheetIds) out["sheetIds"] = textList(*item.sheetIds);
    out["createdAt"] = item.createdAt;
    return out;
}

// There is no null case: every value, null included, goes through objectOf, and one that is not an
// object is not a desk item, which throws by the rules in record_json.h.
DeskItem deskItemFromJson(const Json &value) {
    const Json &in = objectOf(value, "desk item");
    DeskItem item;
    item.id = text(in, "id");
    item.kind = text(in, "kind");
    item.x = number(in, "x");
    item.y = number(in, "y");
    item.rotation = optionalNumber(in, "rotation");
    item.color = text(in, "color");
    item.text = text(in, "text");
    item.tags = textList(in, "tags");
    item.nearSceneId = optionalText(in, "nearSceneId");
    item.sheetId = optionalText(in, "sheetId");
    // sheetIds stays absent unless the stored value is an array, so a stored null or string counts
    // the same as no key.
    if (const Json *sheetIds = field(in, "sheetIds"); sheetIds && sheetIds->is_array()) item.sheetIds = textList(*sheetIds);
    item.createdAt = time(in, "createdAt");
    return item;
}

Json deskToJson(const Desk &desk) {
    Json items = Json::array();
    for (const DeskItem &item : desk.items) items.push_back(deskItemToJson(item));
    Json links = Json::array();
    for (const DeskLink &link : desk.links) {
        Json out = {{"id", jsonText(link.id)}, {"fromId", jsonText(link.fromId)}, {"toId", jsonText(link.toId)}};
        // Empty sides are left out; reading them back with text gives empty again, so empty and
        // missing sides round-trip alike.
        if (!link.fromSide.isEmpty()) out["fromSide"] = jsonText(link.fromSide);
        if (!link.toSide.isEmpty()) out["toSide"] = jsonText(link.toSide);
        links.push_back(std::move(out));
    }
    return {{"items", std::move(items)}, {"links", std::move(links)}};
}

Desk deskFromJson(const Json &value) {
    Desk desk;
    if (value.is_null()) return desk;
    const Json &in = objectOf(value, "desk");
    if (const Json *items = recordList(field(in, "items"), "items"))
        for (const Json &item : *items)
            if (item.is_object()) desk.items.append(deskItemFromJson(item));
    if (const Json *links = recordList(field(in, "links"), "links"))
        for (const Json &link : *links)
            if (link.is_object())
                desk.links.append({text(link, "id"), text(link, "fromId"), text(link, "toId"), text(link, "fromSide"),
                                   text(link, "toSide")});
    return desk;
}

std::optional<LegacyNote> legacyNoteFromJson(const Json &value) {
    // Only a null note reads as none; fields missing from an object fall back to empty or zero.
    if (value.is_null()) return std::nullopt;
    const Json &in = objectOf(value, "note");
    return LegacyNote{text(in, "kind"),  optionalText(in, "sheetId"),     text(in, "text"),
                      textList(in, "tags"), optionalText(in, "nearSceneId"), time(in, "createdAt")};
}

} // namespace qf
