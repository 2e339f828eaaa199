#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qf {

// Stored values of `Book::status`; any other stored text is kept and reads as a book in progress.
inline constexpr auto statusBook = u"book";
inline constexpr auto statusSpark = u"spark";
inline constexpr auto statusShelved = u"shelved";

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

} // namespace qf
