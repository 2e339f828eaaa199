#pragma once

#include "model/manuscript/book.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qf {

inline constexpr int authorPageChars = 1800;   // characters of one author's page
inline constexpr int authorSheetChars = 40000; // characters of one author's sheet
inline constexpr int statisticsStep = 400;     // characters of a 0.01 step of author's sheets

// The figures of a book's title page; computed, never stored.
struct BookStatistics {
    qint64 startedAt = 0;
    qint64 lastSessionAt = 0;
    int pageCount = 0;
    qint64 charCount = 0;
    double authorPages = 0;
    double authorSheets = 0;
    int charsToNextUpdate = statisticsStep;
    double authorSheetsToNextUpdate = 0;
    qint64 lastUpdatedAt = 0;
    std::optional<qint64> firstPublishedAt;
    QString statusLabel;
};

// The figures of a book; `lastSessionAt` and `pageCount` come from the library entry and the placement.
BookStatistics bookStatistics(const Book &book, qint64 lastSessionAt, int pageCount);

// The number in US English form: "1,234,567.89", exactly `decimals` digits after the point, rounded
// half away from zero on the number as written in its shortest form.
QString formatNumber(double value, int decimals = 0);

} // namespace qf
