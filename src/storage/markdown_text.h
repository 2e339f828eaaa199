#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace qf {

// A file name part from any text: the nine characters no file system takes become "_", at most 60
// characters, trimmed; "untitled" when nothing is left.
QString safeName(const QString &text);

// The nine characters no file system takes, each replaced by "_"; nothing else changes.
QString withoutReservedCharacters(const QString &text);

// A text as the value of a front-matter line: as it is when YAML reads it back unchanged as plain
// text, otherwise as a JSON string (which YAML reads as a double-quoted scalar).
QString yamlValue(const QString &text);

// Without a byte-order mark at the start and without carriage returns.
QString normalizeText(const QString &text);

// The normalised text without a leading "---" block and the blank lines after it.
QString stripFrontMatter(const QString &text);

// What a sheet's Markdown file says: the sheet id it names, if any, and the text of its body,
// without front matter and comments, trimmed.
struct SheetMarkdown {
    std::optional<QString> id;
    QString body;
};
SheetMarkdown parseSheetMarkdown(const QString &content);

// Three-way merge by exact comparison: whichever side changed wins; none when both changed.
std::optional<QString> mergeText(const QString &base, const QString &ours, const QString &theirs);

// A time as ISO 8601 UTC with milliseconds: 2024-03-05T14:22:10.123Z.
QString isoUtc(qint64 ms);

} // namespace qf
