#pragma once

#include "model/desk/manuscript.h"

// A small manuscript that shows what the exports must carry: an author with contact lines, two parts
// and a chapter outside them, scene breaks, text that XML must escape, Cyrillic, and a control character
// that XML cannot carry. Its body holds 192 words.
namespace qf::test {

// Ten words; `lead` replaces the first.
inline QString tenWords(const QString &lead) {
    return lead + QStringLiteral(" had not stopped for three days and nights, then.");
}

inline Manuscript sampleManuscript() {
    Manuscript manuscript;
    manuscript.bookId = QStringLiteral("3f2a6c1e-8b4d-4e7a-9c21-5d0e7b8a9f10");
    manuscript.title = QStringLiteral("The Atlas of Tides: A Novel");
    manuscript.promise = QStringLiteral("For the sea, & for Anna.");
    manuscript.author = {QStringLiteral("Jane van Doe"),
                         QStringLiteral("12 Harbour Road\n\nPorthleven TR13 9JA\njane@example.org")};
    manuscript.madeAt = 1'736'089'629'000; // 2025-01-05 15:07:09 UTC

    ManuscriptChapter arrival{QStringLiteral("p-shore"), QStringLiteral("Shore"), QStringLiteral("Arrival"), {}};
    for (int i = 0; i < 4; ++i) arrival.paragraphs.append({tenWords(QStringLiteral("Rain%1").arg(i + 1)), false});
    arrival.paragraphs.append({{}, true});
    arrival.paragraphs.append({tenWords(QStringLiteral("<Rain> & \"rain\"\u0001")), false});
    for (int i = 0; i < 3; ++i) arrival.paragraphs.append({tenWords(QStringLiteral("Wind%1").arg(i + 1)), false});
    ManuscriptChapter harbour{QStringLiteral("p-shore"), QStringLiteral("Shore"), QStringLiteral("Harbour"), {}};
    for (int i = 0; i < 5; ++i) harbour.paragraphs.append({tenWords(QStringLiteral("Boat%1").arg(i + 1)), false});
    ManuscriptChapter storm{QStringLiteral("p-sea"), QStringLiteral("Sea"), QStringLiteral("Storm"), {}};
    for (int i = 0; i < 4; ++i) storm.paragraphs.append({tenWords(QStringLiteral("Шторм%1").arg(i + 1)), false});
    ManuscriptChapter interlude{{}, {}, QStringLiteral("Interlude"), {}};
    for (int i = 0; i < 2; ++i) interlude.paragraphs.append({tenWords(QStringLiteral("Calm%1").arg(i + 1)), false});
    manuscript.chapters = {arrival, harbour, storm, interlude};
    return manuscript;
}

} // namespace qf::test
