/*
 * Holds the fixed rail of seven book spaces, built once on first use, and the lookups and labels
 * derived from it.
 */
#include "book/book_spaces.h"

namespace qf {

const QList<BookSpace> &bookSpaces() {
    // Listed in rail order; the two flags are wide and inManuscript.
    static const QList<BookSpace> spaces{
        {spaceDesk, {}, QStringLiteral("Desk"), QStringLiteral("Notes and sheets"), true, false},
        {spaceJournal, {}, QStringLiteral("Journal"), QStringLiteral("Process and state"), true, false},
        {spaceTitlePage, {}, QStringLiteral("Title page"), QStringLiteral("Title and promise"), false, false},
        {spaceManuscript, leafUnsorted, QStringLiteral("Unsorted"), QStringLiteral("Sheets before structure"), true,
         true},
        {spaceStructure, {}, QStringLiteral("Structure"), QStringLiteral("Parts, chapters, and sheets"), true, true},
        {spaceBound, {}, QStringLiteral("Bound"), QStringLiteral("Book from structure"), false, true},
        {spaceCut, {}, QStringLiteral("Cut"), QStringLiteral("Hidden, not deleted"), true, true},
    };
    return spaces;
}

// Returns the first entry whose key matches and whose leaf is either empty or equal to the one
// given. If none matches, the title page is returned.
const BookSpace &bookSpace(const QString &key, const QString &leaf) {
    for (const BookSpace &space : bookSpaces())
        if (space.key == key && (space.leaf.isEmpty() || space.leaf == leaf)) return space;
    for (const BookSpace &space : bookSpaces())
        if (space.key == spaceTitlePage) return space;
    Q_UNREACHABLE();
}

QString placeTitle(const BookSpace &space) {
    if (space.key == spaceManuscript) return QStringLiteral("Manuscript · ") + space.label;
    return space.label;
}

// For the manuscript space this gives "Manuscript". Other labels have no separator, so the whole
// label comes back.
QString placeHeading(const BookSpace &space) { return placeTitle(space).section(QStringLiteral(" · "), 0, 0); }

QString railLabel(const BookSpace &space, int cutCount) {
    // A count of zero or less shows the bare label.
    if (space.key == spaceCut && cutCount > 0) return space.label + QStringLiteral(" (%1)").arg(cutCount);
    return space.label;
}

} // namespace qf
