#pragma once

#include <QList>
#include <QString>

namespace qf {

// Keys of the spaces of a book; "manuscript" has a leaf, of which "unsorted" is the only one.
inline const QString spaceDesk = QStringLiteral("material");
inline const QString spaceJournal = QStringLiteral("journal");
inline const QString spaceTitlePage = QStringLiteral("spark");
inline const QString spaceManuscript = QStringLiteral("manuscript");
inline const QString spaceStructure = QStringLiteral("structure");
inline const QString spaceBound = QStringLiteral("bound");
inline const QString spaceCut = QStringLiteral("cut");
inline const QString leafUnsorted = QStringLiteral("unsorted");

// One item of the rail, in rail order.
struct BookSpace {
    QString key;
    QString leaf; // empty for a space without leaves
    QString label;
    QString hint;
    bool wide;         // fills the main area and scrolls its own view; else padded and scrolled
    bool inManuscript; // listed under the "Manuscript" group
};

const QList<BookSpace> &bookSpaces();

// The rail item of a space (the leaf counts only for "manuscript"); the title page for an unknown key.
const BookSpace &bookSpace(const QString &key, const QString &leaf);

// "Manuscript · Unsorted" for the manuscript space, the label for the others.
QString placeTitle(const BookSpace &space);
// The text before the first " · " of the place title.
QString placeHeading(const BookSpace &space);

// The label as the rail shows it: the cut space carries its number of records, as in "Cut (3)".
QString railLabel(const BookSpace &space, int cutCount);

} // namespace qf
