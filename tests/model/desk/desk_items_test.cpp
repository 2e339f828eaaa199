/*
 * Checks the creation of stickers and papers, which sheets a paper reports, merging one paper into
 * another, moving legacy notes onto the desk and splitting tag text. countingIds and paper build
 * ids and papers for these cases. A paper keeps its first sheet in sheetId and uses the sheetIds
 * list only when it holds two or more sheets, which both merging and paperSheetIds follow.
 */
#include "model/desk/desk_geometry.h"
#include "model/desk/desk_items.h"

#include <gtest/gtest.h>

using namespace qf;

namespace {

IdSource countingIds() {
    // Every call returns a fresh counter, so each source yields "id-1", "id-2", and so on.
    return [next = 0]() mutable { return QString("id-%1").arg(++next); };
}

// sheets must not be empty, since its first entry becomes the paper's sheetId; a list is set only
// for two or more sheets.
DeskItem paper(const QString &id, QStringList sheets) {
    DeskItem item = newPaper({0, 0}, sheets.first(), 1, [id] { return id; });
    if (sheets.size() > 1)
        item.sheetIds = sheets;
    return item;
}

} // namespace

TEST(NewDeskItems, FreshObjectsCarryTheirTilt) {
    // The id source always gives "a", so the stored tilt is tiltFromId("a") = -2.03.
    const DeskItem sticker = newSticker({5, 6}, defaultStickerColor, 42, [] { return QString("a"); });
    EXPECT_EQ(sticker.kind, "sticker");
    EXPECT_EQ(QPointF(sticker.x, sticker.y), QPointF(5, 6));
    EXPECT_EQ(sticker.color, "#f5e6a8");
    EXPECT_NEAR(*sticker.rotation, -2.03, 1e-12);
    EXPECT_EQ(sticker.text, "");
    EXPECT_TRUE(sticker.tags.isEmpty());
    // All three optional links start unset on a new sticker.
    EXPECT_FALSE(sticker.nearSceneId || sticker.sheetId || sticker.sheetIds);
    EXPECT_EQ(sticker.createdAt, 42);
    EXPECT_TRUE(paperSheetIds(sticker).isEmpty());

    const DeskItem sheet = newPaper({1, 2}, "s1", 7, countingIds());
    EXPECT_EQ(sheet.kind, "paper");
    EXPECT_EQ(sheet.color, "#e8dcc4");
    EXPECT_EQ(sheet.sheetId, "s1");
    EXPECT_FALSE(sheet.sheetIds);
    // A new paper stores the tilt of its generated id, here "id-1".
    EXPECT_EQ(*sheet.rotation, tiltFromId(sheet.id));
    EXPECT_EQ(paperSheetIds(sheet), QStringList{"s1"});
}

TEST(PaperSheetIds, ListOnlyWhenItHoldsTwoOrMore) {
    DeskItem item = paper("p", {"s1"});
    item.sheetIds = QStringList{"other"}; // a one-entry list defers to sheetId
    EXPECT_EQ(paperSheetIds(item), QStringList{"s1"});
    item.sheetIds = QStringList{"s1", "s2"};
    EXPECT_EQ(paperSheetIds(item), (QStringList{"s1", "s2"}));
}

TEST(MergePapers, AppendsTheAbsorbedSheets) {
    const QList<DeskItem> items = {paper("one", {"a"}), newSticker({}, defaultStickerColor, 1, [] { return QString("st"); }),
                                   paper("two", {"b", "c"})};
    // The kept paper gets its own sheets followed by the absorbed paper's, the absorbed paper is
    // removed, and the sticker keeps its place. sheetId stays the first of the merged list.
    const QList<DeskItem> merged = mergePapers(items, "one", "two");
    ASSERT_EQ(merged.size(), 2);
    EXPECT_EQ(merged[0].id, "one");
    EXPECT_EQ(merged[0].sheetIds, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(merged[0].sheetId, "a");
    EXPECT_EQ(merged[1].id, "st");

    const QList<DeskItem> reversed = mergePapers(items, "two", "one");
    // With "one" removed, the kept "two" moves to index 1, after the sticker.
    EXPECT_EQ(reversed[1].sheetIds, (QStringList{"b", "c", "a"}));
    EXPECT_EQ(reversed[1].sheetId, "b");
}

TEST(MergePapers, RefusesWhatIsNoPairOfPapers) {
    DeskItem empty = paper("empty", {"x"});
    empty.sheetId.reset();
    const QList<DeskItem> items = {paper("one", {"a"}), newSticker({}, defaultStickerColor, 1, [] { return QString("st"); }),
                                   empty};
    // Merging a paper with itself, with an unknown id, with a sticker or with a paper that has no
    // sheet all leave the list the same length, with no sheet list on "one".
    for (const auto &[kept, absorbed] : {std::pair{"one", "one"}, {"one", "missing"}, {"one", "st"}, {"one", "empty"}}) {
        const QList<DeskItem> result = mergePapers(items, kept, absorbed);
        ASSERT_EQ(result.size(), items.size()) << kept << absorbed;
        EXPECT_FALSE(result[0].sheetIds) << kept << absorbed;
    }
}

TEST(MigrateNotesToDesk, TrialSheetsBecomePapersOthersStickers) {
    // Each note is (kind, sheet id, text, tags, near scene, creation time).
    const QList<LegacyNote> notes = {
        {"sheet-probe", QString("sheet-1"), "", {}, std::nullopt, 10},
        {"idea", std::nullopt, "Remember the river", {"place", "mood"}, QString("scene-3"), 20},
        {"sheet-probe", std::nullopt, "probe without sheet", {}, std::nullopt, 30},
    };
    // Only the sheet-probe note that names a sheet becomes a paper. That paper takes the migration
    // time 99, while the idea sticker keeps its note's own 20.
    const Desk desk = migrateNotesToDesk(notes, 99, countingIds());
    EXPECT_TRUE(desk.links.isEmpty());
    ASSERT_EQ(desk.items.size(), 3);

    EXPECT_EQ(desk.items[0].kind, "paper");
    EXPECT_EQ(desk.items[0].sheetId, "sheet-1");
    EXPECT_EQ(QPointF(desk.items[0].x, desk.items[0].y), QPointF(26, 27)); // first slot from (32, 32)
    EXPECT_EQ(desk.items[0].createdAt, 99);

    const DeskItem &idea = desk.items[1];
    EXPECT_EQ(idea.kind, "sticker");
    EXPECT_EQ(idea.color, "#f5e6a8");
    EXPECT_EQ(idea.text, "Remember the river");
    EXPECT_EQ(idea.tags, (QStringList{"place", "mood"}));
    EXPECT_EQ(idea.nearSceneId, "scene-3");
    EXPECT_EQ(idea.createdAt, 20);
    // The sticker is placed by the free-spot search from (32, 32), with the new paper already on
    // the desk.
    EXPECT_EQ(QPointF(idea.x, idea.y), findFreeSpot(desk.items.first(1), {32, 32}, "sticker"));

    // A sheet-probe note without a sheet turns into a plain sticker that keeps its text.
    EXPECT_EQ(desk.items[2].kind, "sticker");
    EXPECT_EQ(desk.items[2].text, "probe without sheet");
    EXPECT_NE(desk.items[0].id, desk.items[1].id);
}

TEST(TagsFromText, SplitAtCommasTrimmedWithoutEmptyPieces) {
    // Pieces are trimmed and empty ones dropped, so stray and trailing commas add nothing and " ,
    // " gives an empty list.
    EXPECT_EQ(tagsFromText(QStringLiteral(" rain , night,,  harbour ,")), (QStringList{"rain", "night", "harbour"}));
    EXPECT_EQ(tagsFromText(QStringLiteral(" , ")), QStringList());
}
