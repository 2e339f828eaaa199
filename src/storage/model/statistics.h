#pragma once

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

} // namespace qf
