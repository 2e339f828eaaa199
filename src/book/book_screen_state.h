#pragma once

#include "book/book_spaces.h"
#include "model/desk/stacks.h"
#include "storage/cut_record.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QString>

#include <optional>

namespace qf {

// The focused row of the outline: a part and a chapter, each an outline item id or none.
struct StructureFocus {
    std::optional<QString> partId;
    std::optional<QString> chapterId;
};

// How the book screen stands, kept by the frame for the run of the program and never stored.
struct BookScreenState {
    QString space = spaceTitlePage;
    QString leaf = leafUnsorted;
    StructureFocus structureFocus;
    QSet<QString> expandedIds;
    std::optional<QString> titleToFocus;           // taken by the next drawing
    StackMap stackMap;                             // sheet id -> stack id; sheets in no stack are left out
    QList<CutRecord> cutRecords;                   // newest first
    QPoint deskScroll;                             // the desk view's visible corner
    std::optional<QString> deskItemToShow;         // scrolled into view by the next drawing
};

} // namespace qf
