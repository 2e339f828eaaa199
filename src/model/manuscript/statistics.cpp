/*
 * Derives a book's title-page figures from its stored character count, dates and status, plus the
 * session time and page count the caller supplies. A missing character count counts as zero.
 */
#include "model/manuscript/statistics.h"

namespace qf {

BookStatistics bookStatistics(const Book &book, qint64 lastSessionAt, int pageCount) {
    const qint64 chars = book.manuscriptChars.value_or(0);
    BookStatistics stats;
    stats.startedAt = book.createdAt;
    stats.lastSessionAt = lastSessionAt;
    stats.pageCount = pageCount;
    stats.charCount = chars;
    stats.authorPages = double(chars) / authorPageChars;
    stats.authorSheets = double(chars) / authorSheetChars;
    // Characters left to the next 400 step. For example, 1000 characters leave 200, while an exact
    // multiple such as 800 leaves a whole 400, never 0.
    stats.charsToNextUpdate = statisticsStep - int(chars % statisticsStep);
    stats.authorSheetsToNextUpdate = double(stats.charsToNextUpdate) / authorSheetChars;
    stats.lastUpdatedAt = book.updatedAt;
    stats.firstPublishedAt = book.pubDate.value_or(std::nullopt);
    stats.statusLabel = statusLabel(book.status);
    return stats;
}

} // namespace qf
