#pragma once

#include "model/machine/sheet.h"

namespace qf {

// The sheet's text as a reader of the screen hears it, with the carriage's place as the caret.
struct TextWithCaret {
    QString text;
    qsizetype caret = 0;

    bool operator==(const TextWithCaret &) const = default;
};

// The text of `sheetText`, line for line, and the caret at the carriage's row and column: the caret's
// line is kept (also a line between lines or a blank one below the text) and padded with blanks up to
// the column. A carriage off the page puts the caret at the end.
TextWithCaret sheetTextAt(const Sheet &sheet, double row, int col);

} // namespace qf
