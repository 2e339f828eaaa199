#pragma once

#include "app/library/library_records.h"

#include <QMarginsF>
#include <QRectF>
#include <QString>

class QPainter;

namespace qf {

inline constexpr double folderWidth = 232;
inline constexpr double folderHeight = 186;

// What one folder shows.
struct FolderLook {
    FolderColour colour = FolderColour::Manila;
    QString label;     // the tape's text as typed; capitals are the tape's
    QString number;    // "№ 3"
    bool inProgress = false;
    bool damaged = false; // stamped "Damaged": the book record cannot be read
};

// How far the folder's drawing (its shadow) reaches past the 232 x 186 box.
QMarginsF folderReach();

// Draws the folder, back to front, into the box at its top-left corner.
void paintFolder(QPainter &painter, QPointF topLeft, const FolderLook &look);

// The outline of a folder yet to be made, with a "+" on its front.
void paintNewFolder(QPainter &painter, QPointF topLeft);

} // namespace qf
