/*
 * Makes the short text a sheet view shows, its first lines or first characters, with the margin
 * the text lines share removed by `withoutCommonMargin`.
 */
#include "model/desk/sheet_preview.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace qf {

namespace {

// Counts spaces only; a tab ends the margin.
qsizetype leadingBlanks(QStringView line) {
    qsizetype blanks = 0;
    while (blanks < line.size() && line[blanks] == u' ') ++blanks;
    return blanks;
}

} // namespace

QString withoutCommonMargin(const QString &text) {
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    qsizetype margin = std::numeric_limits<qsizetype>::max();
    for (QStringView line : lines)
        if (!line.trimmed().isEmpty()) margin = std::min(margin, leadingBlanks(line));
    // With no text line the margin stays at its maximum and the text is returned as it is.
    if (margin == 0 || margin == std::numeric_limits<qsizetype>::max()) return text;
    QStringList kept;
    // A line shorter than the margin loses only the spaces it has: margin 4 turns "    a", "
    // b" into "a", "  b".
    for (QStringView line : lines) kept.append(line.sliced(std::min(margin, leadingBlanks(line))).toString());
    return kept.join(u'\n');
}

QString firstLinesPreview(const QString &text, int lineCount) {
    QStringList lines;
    for (QStringView line : QStringView(text).split(u'\n')) {
        qsizetype end = line.size();
        while (end > 0 && line[end - 1].isSpace()) --end;
        if (end == 0) continue;
        lines.append(line.first(end).toString());
        if (lines.size() == lineCount) break;
    }
    // The margin is measured on the kept lines only.
    return withoutCommonMargin(lines.join(u'\n'));
}

QString firstCharactersPreview(const QString &text, int characterCount) {
    return withoutCommonMargin(text).left(characterCount);
}

} // namespace qf
