/*
 * Builds the exported manuscript and the facts derived from it. Chapters are rebuilt from bound
 * chapters and sheet texts; helpers then give the title page's word count, the running page
 * header, and which script the text uses. `anyText` walks the cover title, then each chapter's
 * part title, title and paragraphs in that order, stopping at the first text its callback accepts;
 * the Cyrillic check and the language guess both go through it.
 */
#include "model/desk/manuscript.h"

#include "model/machine/typefaces.h"
#include "model/manuscript/statistics.h"

#include <QRegularExpression>

#include <algorithm>

namespace qf {

namespace {

// The longest short title; a longer one is cut at a word.
constexpr qsizetype shortTitleLength = 30;

QString shortTitle(const QString &title) {
    static const QRegularExpression subtitle(QStringLiteral(":| [-–—] "));
    // Keeps what stands before the first colon or spaced dash; a title that starts with the
    // separator leaves that empty and falls back to the whole title.
    QString head = title.section(subtitle, 0, 0).simplified();
    if (head.isEmpty()) head = title.simplified();
    if (head.size() > shortTitleLength) {
        // The search runs backward from 30, so the cut falls at the last space within the limit: a
        // 45-character title with a space at 30 keeps its first 30 characters, and one long word
        // is cut hard at 30.
        const qsizetype space = head.lastIndexOf(u' ', shortTitleLength);
        head = head.left(space > 0 ? space : shortTitleLength);
    }
    return head.toUpper();
}

} // namespace

QString extensionOf(ManuscriptFormat format) {
    switch (format) {
    case ManuscriptFormat::Docx: return QStringLiteral("docx");
    case ManuscriptFormat::Odt: return QStringLiteral("odt");
    case ManuscriptFormat::Epub: return QStringLiteral("epub");
    }
    return {};
}

QStringList ManuscriptAuthor::contactLines() const {
    QStringList lines;
    for (const QString &line : contact.split(u'\n'))
        if (const QString kept = line.trimmed(); !kept.isEmpty()) lines.append(kept);
    return lines;
}

ManuscriptChapter manuscriptChapter(const BoundChapter &chapter, const QStringList &sheetTexts, int number) {
    ManuscriptChapter made;
    // A part with a blank title gives no part id, so its chapters read as loose ones and never
    // open a part in `opensPart`.
    if (chapter.part && !chapter.part->title.trimmed().isEmpty()) {
        made.partId = chapter.part->id;
        made.partTitle = chapter.part->title.trimmed();
    }
    made.title = chapter.chapter.title.trimmed();
    if (made.title.isEmpty()) made.title = QStringLiteral("Chapter %1").arg(number);
    made.paragraphs = typescriptParagraphs(sheetTexts);
    return made;
}

bool opensPart(const QList<ManuscriptChapter> &chapters, qsizetype index) {
    const QString &part = chapters.at(index).partId;
    // The first chapter opens its part by position alone; later ones only when the chapter before
    // belongs to another part or none.
    return !part.isEmpty() && (index == 0 || chapters.at(index - 1).partId != part);
}

int manuscriptWords(const QList<ManuscriptChapter> &chapters) {
    int words = 0;
    for (const ManuscriptChapter &chapter : chapters) {
        for (const TypescriptParagraph &paragraph : chapter.paragraphs) {
            // Paragraphs are simplified: one space between words.
            if (!paragraph.sceneBreak && !paragraph.text.isEmpty()) words += int(paragraph.text.count(u' ')) + 1;
        }
    }
    return words;
}

QString approximateWords(int words) {
    if (words == 1) return QStringLiteral("1 word");
    if (words < 100) return QStringLiteral("%1 words").arg(words);
    // Rounds half up to the hundred: 85,349 gives 85,399 / 100 = 853, so 85,300, while 85,350
    // gives 85,400.
    const int rounded = (words + 50) / 100 * 100;
    return QStringLiteral("about %1 words").arg(formatNumber(rounded));
}

QString runningHead(const ManuscriptAuthor &author, const QString &title) {
    // The last word of the simplified name; a blank name leaves it empty and the head starts with
    // the short title.
    const QString surname = author.name.simplified().section(u' ', -1);
    const QString head = shortTitle(title) + QStringLiteral(" / ");
    return surname.isEmpty() ? head : surname + QStringLiteral(" / ") + head;
}

namespace {

// Calls `read` with each text of the manuscript until it answers true.
template <class Read>
bool anyText(const Manuscript &manuscript, Read read) {
    if (read(manuscript.title)) return true;
    for (const ManuscriptChapter &chapter : manuscript.chapters) {
        if (read(chapter.partTitle) || read(chapter.title)) return true;
        for (const TypescriptParagraph &paragraph : chapter.paragraphs)
            if (read(paragraph.text)) return true;
    }
    return false;
}

} // namespace

bool containsCyrillic(const Manuscript &manuscript) {
    return anyText(manuscript, [](const QString &text) {
        return std::any_of(text.begin(), text.end(), [](QChar ch) { return isCyrillicChar(ch); });
    });
}

namespace {

// The script of a letter, Common for anything else; ASCII and the Russian alphabet, nearly all of a
// book, are told without Unicode's tables.
QChar::Script letterScript(QChar ch) {
    const char16_t unit = ch.unicode();
    // OR with 0x20 folds ASCII capitals onto small letters, so one range test covers both cases;
    // digits and punctuation fall to Common.
    if (unit < 0x80) return (unit | 0x20) >= u'a' && (unit | 0x20) <= u'z' ? QChar::Script_Latin : QChar::Script_Common;
    if ((unit >= 0x0410 && unit <= 0x044F) || unit == 0x0401 || unit == 0x0451) return QChar::Script_Cyrillic;
    return ch.isLetter() ? ch.script() : QChar::Script_Common;
}

} // namespace

QString manuscriptLanguage(const Manuscript &manuscript) {
    qsizetype cyrillic = 0, latin = 0;
    const auto count = [&](const QString &text) {
        for (const QChar ch : text) {
            const QChar::Script script = letterScript(ch);
            if (script == QChar::Script_Cyrillic) ++cyrillic;
            else if (script == QChar::Script_Latin) ++latin;
        }
    };
    // The callback always answers false, so every text is visited.
    anyText(manuscript, [&](const QString &text) {
        count(text);
        return false;
    });
    // Ties, including a text without letters, give English.
    return cyrillic > latin ? QStringLiteral("ru") : QStringLiteral("en");
}

} // namespace qf
