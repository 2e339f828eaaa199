/*
 * Builds the sheet's text along with a caret offset at the carriage. A map holds every whole row,
 * the carriage's row, and each row between lines that has a letter. The last non-correction strike
 * of every in-grid cell is written into these. The lines are then joined, skipping empty rows
 * between lines other than the caret's. The caret's line is padded out to the column, and the text
 * is cut after the last line with letters or the caret.
 */
#include "model/machine/sheet_caret.h"

#include <QMap>

#include <cmath>

namespace qf {

namespace {

QString trimmedAtEnd(const QString &line) {
    qsizetype end = line.size();
    while (end > 0 && line[end - 1].isSpace()) --end;
    return line.left(end);
}

} // namespace

TextWithCaret sheetTextAt(const Sheet &sheet, double row, int col) {
    const int cols = sheet.cols(), rows = sheet.rows();
    // col may equal cols, putting the caret just past the last column.
    const bool onPage = row >= 0 && row < rows && col >= 0 && col <= cols;
    // Every whole row, and the rows between lines that hold a letter or the carriage.
    QMap<double, QString> lines;
    for (int r = 0; r < rows; ++r) lines.insert(r, QString(cols, u' '));
    if (onPage && !lines.contains(row)) lines.insert(row, QString(cols, u' '));
    for (const SheetCell &cell : sheet.entries()) {
        if (cell.strikes.isEmpty() || !(cell.row >= 0 && cell.row < rows) || cell.col < 0 || cell.col >= cols) continue;
        const Strike &last = cell.strikes.last();
        if (last.color == Ribbon::Correction || last.ch.isEmpty()) continue;
        auto line = lines.find(cell.row);
        if (line == lines.end()) line = lines.insert(cell.row, QString(cols, u' '));
        (*line)[cell.col] = last.ch.front();
    }

    TextWithCaret result;
    qsizetype keptLength = 0; // the text up to its last line with letters, or the caret's line
    bool first = true;
    for (auto line = lines.cbegin(); line != lines.cend(); ++line) {
        const bool caretLine = onPage && line.key() == row;
        QString shown = trimmedAtEnd(*line);
        const bool between = line.key() != std::floor(line.key());
        if (between && shown.isEmpty() && !caretLine) continue;
        if (!first) result.text += u'\n';
        first = false;
        if (caretLine) {
            // leftJustified pads without cutting: a shown "ab" with col 5 becomes "ab" plus three
            // blanks, and the caret sits 5 past the line's start.
            shown = shown.leftJustified(col, u' ');
            result.caret = result.text.size() + col;
        }
        result.text += shown;
        // Records the end of the last line worth keeping, so blank lines below it are cut unless
        // they hold the caret.
        if (!shown.isEmpty() || caretLine) keptLength = result.text.size();
    }
    result.text.truncate(keptLength);
    // Off the page, the caret goes to the end of the already-cut text.
    if (!onPage) result.caret = result.text.size();
    return result;
}

} // namespace qf
