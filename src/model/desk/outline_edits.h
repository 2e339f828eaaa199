#pragma once

#include "model/manuscript/outline.h"
#include "model/manuscript/placement.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qf {

// The outline asks for a selection once it holds more than one part or more than one chapter.
bool outlineSelectable(const Outline &items);

// The chapter that new sheets go to, from the focused part and chapter; none when the writer has to
// pick one first.
std::optional<QString> targetChapter(const Outline &items, const std::optional<QString> &partId,
                                     const std::optional<QString> &chapterId);

// Where a new chapter goes: into the focused part, else the first part, else the top level; `ask`
// when there are several parts and none is focused.
struct ChapterPlace {
    bool ask = false;
    std::optional<QString> partId;
};
ChapterPlace chapterPlace(const Outline &items, const std::optional<QString> &focusedPartId);

// New items, numbered after those of their kind in the same place, ordered last.
StructureItem newPart(const Outline &items, const QString &id);
StructureItem newChapter(const Outline &items, const std::optional<QString> &partId, const QString &id);

// The chapters in reading order: those of each book part after it, loose ones where they stand.
QStringList chaptersInReadingOrder(const Outline &items);

// A keyboard move: one place up or down in a list, left out of / right into the neighbouring part
// or chapter.
enum class Step { Up, Down, Left, Right };

// A row moved by the keyboard: one place up or down in its list, a chapter taken out of its book part
// to just below it, or into the book part above it as its last chapter. Answers the list the row lands
// in, as a drag would leave it, or none when the row cannot move that way.
struct RowDrop {
    std::optional<QString> parentId;
    QStringList ids;
};
std::optional<RowDrop> rowStep(const Outline &items, const QString &rowId, Step step);

// Sheets moved by the keyboard, a stack as one: up or down past the neighbouring group of their
// chapter, left to the end of the chapter before or right to the start of the chapter after. Answers the
// chapter and the sheet to stand before, or none when the sheets cannot move that way.
struct SheetDrop {
    QString chapterId;
    std::optional<QString> beforeId;
};
std::optional<SheetDrop> sheetStep(const Outline &items, const Placement &order, const QString &chapterId,
                                   const QStringList &sheetIds, const StackLookup &stackOf, Step step);

} // namespace qf
