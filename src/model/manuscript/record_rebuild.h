#pragma once

#include "model/manuscript/fresh.h"
#include "model/manuscript/outline.h"
#include "model/manuscript/placement.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A book's outline and order rebuilt when their files are lost, from what the book still holds: its
// sheet records, which name their chapter, and its Markdown files, which name the parts and chapters
// with their titles and list the sheets of each chapter and of the unsorted pile in sequence.
namespace qf {

// What one sheet record says of where it belongs.
struct SheetTrace {
    QString id;
    std::optional<QString> sceneId;
    qint64 createdAt = 0;
};

// A chapter as its Markdown file names it: its id, its title and its sheets in reading order.
struct ChapterTrace {
    QString id;
    QString title;
    QStringList sheetIds;
};

// A part folder of the Markdown files, with the chapters filed in it.
struct PartTrace {
    QString title;
    QList<ChapterTrace> chapters;
};

// What the Markdown files say of the outline and the order; empty when they are gone.
struct OutlineTraces {
    QList<PartTrace> parts;            // in the sequence of their folders
    QList<ChapterTrace> looseChapters; // chapters outside any part
    QStringList unsorted;              // the unsorted sheets in their numbered sequence
};

// The outline the traces name: each part with its chapters, the loose chapters, and a loose chapter
// "Chapter N" for every chapter a sheet names that no file does. Chapters keep their ids and titles;
// parts get new ids. Within a part, and at the top level, chapters stand in the sequence their first
// sheets were made, those without sheets last. Normalised.
Outline rebuildOutline(const OutlineTraces &traces, const QList<SheetTrace> &sheets, const IdSource &newId = randomId);

// An order that places every sheet of `sheets` once: where the Markdown files listed it, else in the
// chapter its record names when the outline has that chapter, else in the unsorted pile; sheets placed
// by their record follow those the files listed, oldest first. Chapter lists follow the outline.
Placement rebuildPlacement(const Outline &outline, const OutlineTraces &traces, const QList<SheetTrace> &sheets);

// The placement with the sheets appended to the unsorted pile, oldest first (equal times keep their
// sequence); sheets already placed stay where they are.
Placement placeInUnsorted(Placement placement, QList<SheetTrace> sheets);

} // namespace qf
