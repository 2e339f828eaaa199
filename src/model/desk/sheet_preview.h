#pragma once

#include <QString>

namespace qf {

// What a sheet view shows of a sheet's text: its first non-empty lines (trailing blanks removed,
// empty lines dropped), or its first characters. Empty when the sheet holds no text.
QString firstLinesPreview(const QString &text, int lineCount = 4);
QString firstCharactersPreview(const QString &text, int characterCount = 120);

} // namespace qf
