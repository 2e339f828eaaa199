/*
 * Builds and edits desk items as values. New papers and stickers get an id from the given source,
 * a tilt drawn from that id, and a creation time. mergePapers returns a changed copy and leaves
 * its input as it is. migrateNotesToDesk lays legacy notes out in order, each at the first grid
 * spot left free by the notes laid before it.
 */
#include "model/desk/desk_items.h"

#include "model/desk/desk_geometry.h"

namespace qf {

namespace {

constexpr QPointF migrationStart(32, 32);

DeskItem newItem(const QString &kind, const QPointF &at, qint64 now, const IdSource &newId) {
    DeskItem item;
    item.id = newId();
    item.kind = kind;
    item.x = at.x();
    item.y = at.y();
    // The tilt is stored outright, with the value rotationOf would otherwise derive from the id.
    item.rotation = tiltFromId(item.id);
    item.createdAt = now;
    return item;
}

qsizetype indexOfPaper(const QList<DeskItem> &items, const QString &id) {
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].id == id)
            return items[i].kind == kindPaper ? i : -1;
    return -1;
}

} // namespace

QStringList tagsFromText(const QString &text) {
    QStringList tags;
    for (const QString &piece : text.split(u','))
        if (const QString tag = piece.trimmed(); !tag.isEmpty()) tags.append(tag);
    return tags;
}

QStringList paperSheetIds(const DeskItem &item) {
    // A list of exactly one sheet is ignored in favour of sheetId; only two or more count as a
    // stack.
    if (item.sheetIds && item.sheetIds->size() > 1)
        return *item.sheetIds;
    if (item.sheetId)
        return {*item.sheetId};
    return {};
}

DeskItem newSticker(const QPointF &at, const QString &color, qint64 now, const IdSource &newId) {
    DeskItem sticker = newItem(kindSticker, at, now, newId);
    sticker.color = color;
    return sticker;
}

DeskItem newPaper(const QPointF &at, const QString &sheetId, qint64 now, const IdSource &newId) {
    DeskItem paper = newItem(kindPaper, at, now, newId);
    paper.color = deskPaperColor;
    paper.sheetId = sheetId;
    return paper;
}

QList<DeskItem> mergePapers(const QList<DeskItem> &items, const QString &keptId, const QString &absorbedId) {
    const qsizetype kept = indexOfPaper(items, keptId);
    const qsizetype absorbed = indexOfPaper(items, absorbedId);
    if (keptId == absorbedId || kept < 0 || absorbed < 0)
        return items;
    const QStringList sheets = paperSheetIds(items[kept]) + paperSheetIds(items[absorbed]);
    // Papers that hold fewer than two sheets between them, for example two without any sheet, are
    // left apart.
    if (sheets.size() < 2)
        return items;
    QList<DeskItem> merged = items;
    merged[kept].sheetIds = sheets;
    // Example: kept [a] and absorbed [b, c] become [a, b, c] with sheetId a, matching what
    // paperSheetIds reads back.
    merged[kept].sheetId = sheets.first();
    // Removal comes after the write to the kept paper, so the kept index is used before the list
    // shifts.
    merged.removeAt(absorbed);
    return merged;
}

Desk migrateNotesToDesk(const QList<LegacyNote> &notes, qint64 now, const IdSource &newId) {
    Desk desk;
    for (const LegacyNote &note : notes) {
        // A trial sheet without a sheet id becomes a sticker like any other note.
        if (note.kind == QLatin1String("sheet-probe") && note.sheetId) {
            desk.items.append(newPaper(findFreeSpot(desk.items, migrationStart, kindPaper), *note.sheetId, now, newId));
            continue;
        }
        DeskItem sticker = newSticker(findFreeSpot(desk.items, migrationStart, kindSticker), defaultStickerColor, now, newId);
        sticker.text = note.text;
        sticker.tags = note.tags;
        sticker.nearSceneId = note.nearSceneId;
        // The sticker keeps the note's own time, whereas a paper made from a trial sheet gets
        // `now`.
        sticker.createdAt = note.createdAt;
        desk.items.append(sticker);
    }
    return desk;
}

} // namespace qf
