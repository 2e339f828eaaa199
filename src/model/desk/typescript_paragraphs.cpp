#include "model/desk/typescript_paragraphs.h"

#include <algorithm>
#include <limits>

namespace qf {

namespace {

qsizetype indentOf(const QString &line) {
    const auto typed = std::find_if(line.begin(), line.end(), [](QChar ch) { return !ch.isSpace(); });
    return typed - line.begin();
}

bool isBlank(const QString &line) { return indentOf(line) == line.size(); }

bool isSceneBreak(const QString &line) {
    const QString mark = line.trimmed();
    return mark == u"#" || mark == u"*" || mark == u"* * *";
}

// The smallest indent of the lines that carry text: where the writer's margin stood.
qsizetype marginOf(const QList<QStringList> &sheets) {
    qsizetype margin = std::numeric_limits<qsizetype>::max();
    for (const QStringList &lines : sheets)
        for (const QString &line : lines)
            if (!isBlank(line) && !isSceneBreak(line)) margin = std::min(margin, indentOf(line));
    return margin;
}

void continueWith(QString &paragraph, const QString &words) {
    const qsizetype n = paragraph.size();
    const bool brokenWord = n >= 2 && paragraph.back() == u'-' && paragraph.at(n - 2).isLetter() &&
                            words.front().isLetter();
    if (!brokenWord) {
        paragraph += u' ';
    } else if (!words.front().isUpper()) {
        paragraph.chop(1);
    }
    paragraph += words;
}

} // namespace

QList<TypescriptParagraph> typescriptParagraphs(const QStringList &sheetTexts) {
    QList<QStringList> sheets;
    for (const QString &text : sheetTexts) sheets.append(text.split(u'\n'));
    const qsizetype margin = marginOf(sheets);

    QList<TypescriptParagraph> paragraphs;
    bool open = false; // the last paragraph takes the next line that is not indented
    for (const QStringList &lines : sheets) {
        bool belowTopMargin = false;
        for (const QString &line : lines) {
            if (isBlank(line)) {
                if (belowTopMargin) open = false;
                continue;
            }
            belowTopMargin = true;
            if (isSceneBreak(line)) {
                open = false;
                if (!paragraphs.isEmpty() && !paragraphs.last().sceneBreak) paragraphs.append({{}, true});
                continue;
            }
            const QString words = line.simplified();
            if (open && indentOf(line) <= margin) {
                continueWith(paragraphs.last().text, words);
            } else {
                paragraphs.append({words, false});
                open = true;
            }
        }
    }
    if (!paragraphs.isEmpty() && paragraphs.last().sceneBreak) paragraphs.removeLast();
    return paragraphs;
}

} // namespace qf
