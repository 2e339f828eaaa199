#include "model/desk/sheet_preview.h"

#include <QStringList>

namespace qf {

QString firstLinesPreview(const QString &text, int lineCount) {
    QStringList lines;
    for (QStringView line : QStringView(text).split(u'\n')) {
        qsizetype end = line.size();
        while (end > 0 && line[end - 1].isSpace()) --end;
        if (end == 0) continue;
        lines.append(line.first(end).toString());
        if (lines.size() == lineCount) break;
    }
    return lines.join(u'\n');
}

QString firstCharactersPreview(const QString &text, int characterCount) { return text.left(characterCount); }

} // namespace qf
