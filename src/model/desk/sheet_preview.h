#pragma once

#include <QString>

namespace qf {

// What a sheet view shows of a sheet's text: its first non-empty lines (trailing blanks removed,
// empty lines dropped), or its first characters. Empty when the sheet holds no text. Both leave out the
// blank columns that all the lines share (the typed left margin), so a preview a few words wide shows
// the words, not the margin; a line set in further than the others keeps its indent.
QString firstLinesPreview(const QString &text, int lineCount = 4);
QString firstCharactersPreview(const QString &text, int characterCount = 120);

// The text without the blank columns at the start of its lines that every line with letters shares.
QString withoutCommonMargin(const QString &text);

} // namespace qf
