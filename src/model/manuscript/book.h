#pragma once

#include "model/manuscript/fresh.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace qf {

// Stored values of `Book::status`; any other stored text is kept and reads as a book in progress.
inline constexpr QLatin1String statusBook("book");
inline constexpr QLatin1String statusSpark("spark");
inline constexpr QLatin1String statusShelved("shelved");

// The first idea of a book.
struct Spark {
    QString text;
    qint64 writtenAt = 0;
};

// Where the writer last typed.
struct LastPlace {
    std::optional<QString> sceneId; // the chapter, or none
    std::optional<QString> sheetId; // the sheet in the typewriter, or none
    int row = 6;
    int col = 10;
    QString mode = QStringLiteral("scene"); // "scene" or "probe" (a trial sheet of no chapter)
};

// One manuscript: the book's project file. Optional fields are absent until first set.
struct Book {
    QString id;
    QString folderName;
    QString title;
    QString status = QStringLiteral("book");
    Spark spark;
    QString promise;
    LastPlace lastPlace;
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    QString preview;
    int sheetCount = 0;
    std::optional<qint64> manuscriptChars; // reads as 0 while absent
    std::optional<QString> workingTitle;
    std::optional<qint64> workingNamedAt;
    std::optional<QString> pubTitle;
    // Absent, stored as null, or midnight UTC of the day of publication.
    std::optional<std::optional<qint64>> pubDate;
};

// One journal note about the work; a journal lists them newest first.
struct JournalEntry {
    QString id;
    qint64 createdAt = 0;
    QString text;
};

// How many characters of the text a book's preview shows.
inline constexpr int previewLength = 180;

// A new book in progress: the title trimmed, an empty spark, promise and preview, the last place
// at row 6, column 10 of no chapter, and the same `now` for every time.
Book newBook(const QString &folderName, const QString &title, qint64 now = nowMs(),
             const IdSource &newId = randomId);

// The status as the writer reads it: "on the shelf", "spark" or "in progress".
QString statusLabel(const QString &status);

// Updates the book's figures after its sheets changed. `sheetTexts` are the texts of the placed
// sheets that exist, unsorted first and then chapter by chapter, each sheet once. A spark becomes a
// book once it has a title or a sheet; a shelved book stays shelved.
void refreshPreview(Book &book, const QStringList &sheetTexts, const QString &sparkText,
                    qint64 now = nowMs());

} // namespace qf
