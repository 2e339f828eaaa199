#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qf {

// One paragraph of a chapter rebuilt from its typed lines, or a scene break (then without text).
struct TypescriptParagraph {
    QString text;
    bool sceneBreak = false;

    bool operator==(const TypescriptParagraph &) const = default;
};

// The paragraphs of a chapter from the texts of its sheets, in order. The machine breaks every line by
// hand, so the lines are joined again: a blank line or a line indented past the chapter's margin (the
// smallest indent of its typed lines) starts a paragraph, any other line continues the one before, with
// one space; a word broken with a hyphen at a line's end is joined when both halves are letters (the
// hyphen stays before a capital, which no broken word continues with). A line holding only "#", "*" or
// "* * *" is a scene break; breaks at a chapter's start or end, or twice in a row, are dropped. A sheet's
// top margin is no paragraph break: a paragraph runs on from one sheet to the next unless the next sheet
// starts with an indented line. Runs of spaces inside a line are read as one.
QList<TypescriptParagraph> typescriptParagraphs(const QStringList &sheetTexts);

} // namespace qf
