#pragma once

#include "model/machine/sheet.h"

#include <QList>
#include <QString>

namespace qf {

// Where laid-out text stands on the nominal page: 72 columns from column 10, rows 6 to 69.
inline constexpr int textFirstRow = 6;
inline constexpr int textLastRow = 69;
inline constexpr int textFirstCol = 10;
inline constexpr int textLastCol = 81;
// More sheets than this for one text means the text is not something to import.
inline constexpr int maxPaginatedSheets = 10000;

// One sheet of text laid onto the nominal page, and the text that did not fit.
struct LaidSheet {
    Sheet sheet;
    QString rest;
    qsizetype consumed = 0;
};

// Lays the normalised text onto one sheet, line by line, as if typed: a line feed starts the next
// line, lines break at spaces so that words and the punctuation set beside them stay whole (only a
// word longer than a line is cut, at the line's end), and no line begins with a space.
LaidSheet textToSheet(const QString &text);

// The whole text laid onto as many sheets as it needs; one blank sheet for an empty text. Throws
// StorageError "pagination did not terminate" when it would take more than 10000 sheets.
QList<Sheet> paginateText(const QString &text);

} // namespace qf
