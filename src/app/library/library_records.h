#pragma once

#include "model/manuscript/book.h"
#include "model/manuscript/outline.h"
#include "storage/library_index.h"

#include <QList>
#include <QString>

#include <optional>

namespace qf {

// One book as a folder on the library's desk, gathered afresh each time the library is shown.
struct FolderCard {
    QString id;
    QString title;
    QString preview;
    int sheetCount = 0;
    int sceneCount = 0;
    QString locationLabel = QStringLiteral("desk");
    qint64 updatedAt = 0;
    bool isContinue = false;
    std::optional<QString> damage; // the book record cannot be read: what is wrong, in plain words
    bool restorable = false;        // a copy of the record can be restored
};

// The book offered to be typed on again.
struct ContinueCard {
    QString bookId;
    QString title;
    QString meta;
    qint64 openedAt = 0;
};

// Everything the library shows, gathered from the store.
struct LibraryContents {
    QList<FolderCard> home;  // latest opened first
    QList<FolderCard> shelf; // latest opened first
    std::optional<ContinueCard> continueCard;
};

enum class FolderColour { Manila, Kraft, Red, Green };

// The same book always gets the same colour, from its id.
FolderColour folderColour(const QString &bookId);
// Red and green folders are dark: their number is drawn in a light colour.
bool isDarkFolder(FolderColour colour);

// The title a book goes by in the library: its title, else the start of its spark, else "Untitled".
QString libraryTitle(const Book &book);

// A card for the book; `outline` is none when the book could not be loaded.
FolderCard folderCard(const LibraryEntry &entry, const Book &book, const std::optional<Outline> &outline);
// The card of a book whose record cannot be read, named by its folder.
FolderCard damagedCard(const LibraryEntry &entry, const QString &damage, bool restorable);
ContinueCard continueCard(const LibraryEntry &entry, const Book &book, const std::optional<Outline> &outline);

// Each card's number within its list: 1 for the book opened longest ago.
QList<int> folderNumbers(const QList<FolderCard> &cards);
QString folderNumberText(int number);

// "untitled" when the title is blank; the tape shows it in capitals.
QString tapeText(const QString &title);

// "2 scenes · 5 sheets · Part · Chapter": chapters only when there are some, the place unless it is the desk.
QString countsLine(const FolderCard &card);
// "Mar 5, 03:07 PM" and "Mar 5", in English, local time.
QString folderDateText(qint64 ms);
QString stampDateText(qint64 ms);

// The title of a book made from an imported file: its name without ".txt" or ".md", or "Import".
QString importTitle(const QString &fileName);

// "3 manuscripts in the library · 12 sheets", over the home books.
QString heroCountLine(const QList<FolderCard> &homeCards);

} // namespace qf
