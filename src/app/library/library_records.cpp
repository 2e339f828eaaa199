/*
 * Pure helpers that turn store records into the library's card data and text: card building,
 * folder colour and number, and formatted counts, dates and titles.
 */
#include "app/library/library_records.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace qf {

namespace {

int sceneCountOf(const Outline &outline) {
    return int(std::count_if(outline.begin(), outline.end(),
                             [](const StructureItem &item) { return item.kind == kindScene; }));
}

// Only exactly 1 takes the singular: 0 gives "0 sheets".
QString countOf(int n, const char *one, const char *many) {
    return QString::number(n) + u' ' + QLatin1String(n == 1 ? one : many);
}

// A fixed English (US) locale keeps month names and AM/PM the same whatever the system language;
// fromMSecsSinceEpoch gives local time.
QString englishDate(qint64 ms, const QString &format) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(QDateTime::fromMSecsSinceEpoch(ms), format);
}

} // namespace

// A running hash kept below 4, so it cannot overflow. An empty id gives 0, Manila; id "a" (97)
// gives (0 + 97 * 17) % 4 = 1649 % 4 = 1, Kraft.
FolderColour folderColour(const QString &bookId) {
    int t = 0;
    for (const QChar c : bookId) t = int((t + c.unicode() * 17) % 4);
    return FolderColour(t);
}

bool isDarkFolder(FolderColour colour) { return colour == FolderColour::Red || colour == FolderColour::Green; }

QString libraryTitle(const Book &book) {
    if (!book.title.isEmpty()) return book.title;
    if (!book.spark.text.isEmpty()) return book.spark.text.left(40);
    return QStringLiteral("Untitled");
}

FolderCard folderCard(const LibraryEntry &entry, const Book &book, const std::optional<Outline> &outline) {
    FolderCard card;
    card.id = book.id;
    card.title = libraryTitle(book);
    card.preview = book.preview;
    card.sheetCount = book.sheetCount;
    // The card's date is the entry's last opening, which folderNumbers ranks by.
    card.updatedAt = entry.lastOpened;
    // Without an outline the scene count stays 0 and the place stays "desk". An empty breadcrumb
    // also keeps "desk".
    if (outline) {
        card.sceneCount = sceneCountOf(*outline);
        const QString crumb = breadcrumb(*outline, book.lastPlace.sceneId);
        if (!crumb.isEmpty()) card.locationLabel = crumb;
    }
    return card;
}

// Only what the library entry holds is filled in; counts stay 0 and the title is the folder name.
FolderCard damagedCard(const LibraryEntry &entry, const QString &damage, bool restorable) {
    FolderCard card;
    card.id = entry.id;
    card.title = entry.folderName;
    card.updatedAt = entry.lastOpened;
    card.damage = damage;
    card.restorable = restorable;
    return card;
}

ContinueCard continueCard(const LibraryEntry &entry, const Book &book, const std::optional<Outline> &outline) {
    ContinueCard card;
    card.bookId = book.id;
    // The same fallback as libraryTitle, except the spark is cut at 50 characters instead of 40.
    card.title = !book.title.isEmpty()         ? book.title
                 : !book.spark.text.isEmpty() ? book.spark.text.left(50)
                                              : QStringLiteral("Untitled");
    // Only the parts there are, so no separator stands alone.
    QStringList meta;
    if (outline) meta << breadcrumb(*outline, book.lastPlace.sceneId);
    // A sheet's text starts at its left margin: the preview starts at its first character.
    meta << book.preview.trimmed().left(50);
    // Drops a blank breadcrumb or preview, so an empty part gets no separator.
    meta.removeAll(QString());
    card.meta = meta.join(QStringLiteral(" · "));
    card.openedAt = entry.lastOpened;
    return card;
}

// Ranks indices by updatedAt ascending; the stable sort keeps list order on ties. updatedAt [30,
// 10, 20] gives byAge [1, 2, 0] and numbers [3, 1, 2].
QList<int> folderNumbers(const QList<FolderCard> &cards) {
    QList<int> byAge(cards.size());
    std::iota(byAge.begin(), byAge.end(), 0);
    std::stable_sort(byAge.begin(), byAge.end(),
                     [&](int a, int b) { return cards[a].updatedAt < cards[b].updatedAt; });
    QList<int> numbers(cards.size());
    for (int rank = 0; rank < byAge.size(); ++rank) numbers[byAge[rank]] = rank + 1;
    return numbers;
}

QString folderNumberText(int number) { return QStringLiteral("№ ") + QString::number(number); }

QString tapeText(const QString &title) {
    return title.trimmed().isEmpty() ? QStringLiteral("untitled") : title;
}

QString countsLine(const FolderCard &card) {
    QStringList parts;
    if (card.sceneCount > 0) parts << countOf(card.sceneCount, "scene", "scenes");
    parts << countOf(card.sheetCount, "sheet", "sheets");
    // The place is left out while it is the default "desk".
    if (card.locationLabel != QLatin1String("desk")) parts << card.locationLabel;
    return parts.join(QStringLiteral(" · "));
}

QString folderDateText(qint64 ms) { return englishDate(ms, QStringLiteral("MMM d, hh:mm AP")); }

QString stampDateText(qint64 ms) { return englishDate(ms, QStringLiteral("MMM d")); }

QString importTitle(const QString &fileName) {
    QString name = fileName;
    // At most one extension is stripped, ignoring case: "draft.md.txt" gives "draft.md"; " .txt"
    // trims to empty and gives "Import".
    for (const QLatin1String extension : {QLatin1String(".txt"), QLatin1String(".md")})
        if (name.endsWith(extension, Qt::CaseInsensitive)) {
            name.chop(extension.size());
            break;
        }
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("Import") : name;
}

// Damaged cards count as manuscripts but add no sheets, since their sheetCount stays 0.
QString heroCountLine(const QList<FolderCard> &homeCards) {
    const int sheets = std::accumulate(homeCards.begin(), homeCards.end(), 0,
                                       [](int sum, const FolderCard &card) { return sum + card.sheetCount; });
    const auto count = [](qsizetype n, const QString &one, const QString &many) {
        return QString::number(n) + u' ' + (n == 1 ? one : many);
    };
    return count(homeCards.size(), QStringLiteral("manuscript"), QStringLiteral("manuscripts")) +
           QStringLiteral(" in the library · ") + count(sheets, QStringLiteral("sheet"), QStringLiteral("sheets"));
}

} // namespace qf
