#include "model/desk/typescript_paragraphs.h"

#include <algorithm>
#include <limits>

namespace qf {

namespace {

// QChar::isSpace, told without Unicode's tables below U+2000, where a book's letters are.
bool isTypedSpace(QChar ch) {
    const char16_t unit = ch.unicode();
    if (unit < 0x80) return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
    if (unit < 0x2000) return unit == 0x85 || unit == 0xA0 || unit == 0x1680;
    return ch.isSpace();
}

qsizetype indentOf(QStringView line) {
    return std::find_if_not(line.begin(), line.end(), isTypedSpace) - line.begin();
}

bool isSceneBreak(QStringView line) {
    const QStringView mark = line.trimmed();
    return mark == u"#" || mark == u"*" || mark == u"* * *";
}

// A typed line's words: the line without its indent, a break or text.
struct TypedLine {
    QStringView text;
    qsizetype indent = 0;

    bool isBlank() const { return indent == text.size(); }
};

// The smallest indent of the lines that carry text: where the writer's margin stood.
qsizetype marginOf(const QList<QList<TypedLine>> &sheets) {
    qsizetype margin = std::numeric_limits<qsizetype>::max();
    for (const QList<TypedLine> &lines : sheets)
        for (const TypedLine &line : lines)
            if (!line.isBlank() && !isSceneBreak(line.text)) margin = std::min(margin, line.indent);
    return margin;
}

// Appends the line's words, one space between two of them, as QString::simplified leaves them. Most
// typed lines hold single spaces only, and go in as one piece.
void appendWords(QString &paragraph, const TypedLine &line) {
    QStringView words = line.text.sliced(line.indent);
    while (isTypedSpace(words.back())) words.chop(1); // a line that is not blank ends in a word
    qsizetype from = 0;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (!isTypedSpace(words[i]) || (words[i] == u' ' && !isTypedSpace(words[i + 1]))) continue;
        const qsizetype next = std::find_if_not(words.begin() + i, words.end(), isTypedSpace) - words.begin();
        paragraph += words.sliced(from, i - from);
        paragraph += u' ';
        from = next;
        i = next - 1;
    }
    paragraph += words.sliced(from);
}

void continueWith(QString &paragraph, const TypedLine &line) {
    const qsizetype n = paragraph.size();
    const QChar first = line.text.at(line.indent);
    const bool brokenWord = n >= 2 && paragraph.back() == u'-' && paragraph.at(n - 2).isLetter() && first.isLetter();
    if (!brokenWord) {
        paragraph += u' ';
    } else if (!first.isUpper()) {
        paragraph.chop(1);
    }
    appendWords(paragraph, line);
}

} // namespace

QList<TypescriptParagraph> typescriptParagraphs(const QStringList &sheetTexts) {
    QList<QList<TypedLine>> sheets;
    sheets.reserve(sheetTexts.size());
    for (const QString &text : sheetTexts) {
        QList<TypedLine> lines;
        for (const QStringView line : QStringView(text).split(u'\n')) lines.append({line, indentOf(line)});
        sheets.append(std::move(lines));
    }
    const qsizetype margin = marginOf(sheets);

    QList<TypescriptParagraph> paragraphs;
    bool open = false; // the last paragraph takes the next line that is not indented
    for (const QList<TypedLine> &lines : sheets) {
        bool belowTopMargin = false;
        for (const TypedLine &line : lines) {
            if (line.isBlank()) {
                if (belowTopMargin) open = false;
                continue;
            }
            belowTopMargin = true;
            if (isSceneBreak(line.text)) {
                open = false;
                if (!paragraphs.isEmpty() && !paragraphs.last().sceneBreak) paragraphs.append({{}, true});
                continue;
            }
            if (open && line.indent <= margin) {
                continueWith(paragraphs.last().text, line);
            } else {
                TypescriptParagraph started;
                appendWords(started.text, line);
                paragraphs.append(std::move(started));
                open = true;
            }
        }
    }
    if (!paragraphs.isEmpty() && paragraphs.last().sceneBreak) paragraphs.removeLast();
    return paragraphs;
}

} // namespace qf
