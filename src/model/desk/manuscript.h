#pragma once

#include "model/desk/bound_book.h"
#include "model/desk/typescript_paragraphs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qf {

// The documents the manuscript is sent out as: standard manuscripts for editors and agents, a book for
// e-readers.
enum class ManuscriptFormat { Docx, Odt, Epub };

QString extensionOf(ManuscriptFormat format);

// Who wrote the book, as the desk settings keep it: a name and the lines to reach them by.
struct ManuscriptAuthor {
    QString name;
    QString contact;

    // The contact's lines that hold something, trimmed.
    QStringList contactLines() const;

    bool operator==(const ManuscriptAuthor &) const = default;
};

// A chapter with the paragraphs rebuilt from its sheets.
struct ManuscriptChapter {
    QString partId;    // empty for a chapter outside parts, or in a part without a title
    QString partTitle;
    QString title;
    QList<TypescriptParagraph> paragraphs;
};

// What the manuscript exports are made from: the book's cover, its author, and the chapters that gave
// at least one sheet, in reading order.
struct Manuscript {
    QString bookId;
    QString title;   // the cover title
    QString promise; // trimmed; the reader's book shows it on its cover, the manuscripts do not
    ManuscriptAuthor author;
    QList<ManuscriptChapter> chapters;
    qint64 madeAt = 0; // ms since 1970: when the export was made
};

// The chapter from its place in the bound book and the texts of those of its sheets that could be read;
// `number` (its place among the chapters exported, from 1) names a chapter without a title.
ManuscriptChapter manuscriptChapter(const BoundChapter &chapter, const QStringList &sheetTexts, int number);

// True when the chapter at `index` is the first of its part: the part's title page comes before it.
bool opensPart(const QList<ManuscriptChapter> &chapters, qsizetype index);

// Words of the text paragraphs: runs of anything but white space.
int manuscriptWords(const QList<ManuscriptChapter> &chapters);

// The title page's length: "about 85,300 words", to the nearest hundred; an exact count below a hundred.
QString approximateWords(int words);

// The start of the header of every page but the first: "Surname / SHORT TITLE / ", the page number
// follows. Without a name it starts with the title.
QString runningHead(const ManuscriptAuthor &author, const QString &title);

// True when a title or paragraph holds a Cyrillic letter (which the pica face lacks).
bool containsCyrillic(const Manuscript &manuscript);

// The language the text is written in, as a language tag: "ru" when Cyrillic letters outnumber Latin
// ones, else "en".
QString manuscriptLanguage(const Manuscript &manuscript);

} // namespace qf
