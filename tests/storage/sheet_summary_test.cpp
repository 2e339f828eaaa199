/*
 * Tests that sheetSummaryFromText, the quick summary, matches summarize applied to the record read
 * in full. It covers a well-formed record, one with repeated keys and cells, and texts the full
 * reading refuses or reads in its own way. Summaries are compared field by field on the text and
 * the head, and the quick head must never hold a machine.
 */
#include "storage/sheet_summary.h"

#include "storage/json_read.h"
#include "storage/record_json.h"
#include "storage/sheet_record_read.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace qf {
namespace {

const QString summaryPath = QStringLiteral("sheets/s.json");

std::optional<SheetSummary> quickSummary(const QByteArray &json) { return sheetSummaryFromText(summaryPath, json); }

// What the full reading makes of the text: the record built, then summarised.
std::optional<SheetSummary> fullSummary(const QByteArray &json) {
    // This goes straight from parsing to sheetRecordFromJson without a path, so it suits only
    // texts known to parse; the last test reads through sheetRecordFromText instead.
    const std::optional<SheetRecord> record = sheetRecordFromJson(parseRecordJson(json));
    return record ? std::optional(summarize(*record)) : std::nullopt;
}

void expectSameSummary(const SheetSummary &quick, const SheetSummary &full) {
    EXPECT_EQ(quick.text, full.text);
    EXPECT_EQ(quick.head.id, full.head.id);
    EXPECT_EQ(quick.head.createdAt, full.head.createdAt);
    EXPECT_EQ(quick.head.completedAt, full.head.completedAt);
    EXPECT_EQ(quick.head.sheet, full.head.sheet);
    EXPECT_FALSE(quick.head.machine);
    EXPECT_EQ(quick.head.sceneId, full.head.sceneId);
    EXPECT_EQ(quick.head.variantOf, full.head.variantOf);
    EXPECT_EQ(quick.head.ejectedAt, full.head.ejectedAt);
    EXPECT_EQ(quick.head.stackId, full.head.stackId);
}

// Only the first UTF-16 unit of ch is kept, enough for the single letters passed here.
Strike struck(const char16_t *ch, Ribbon color = Ribbon::Black) { return {QString(QChar(*ch)), 0.7, 0.1, 0, 0, 0.9, color}; }

TEST(SheetSummaryTest, AWellFormedRecordReadsAsTheFullReadingHasIt) {
    SheetRecord record = newSheetRecord(82, 70, 1700000000000, [] { return QStringLiteral("sheet-1"); });
    record.completedAt = 1700000000500;
    record.sceneId = "chapter";
    record.variantOf = "first";
    record.stackId = "stack";
    record.sheet.imprint(6, 10, struck(u"Д"));
    record.sheet.imprint(6, 10, struck(u"Ж")); // struck over: the last strike reads
    record.sheet.imprint(6, 11, struck(u"а", Ribbon::Red));
    record.sheet.imprint(6, 12, struck(u"х"));
    record.sheet.imprint(6, 12, struck(u" ", Ribbon::Correction)); // covered: reads as a blank
    record.sheet.imprint(6, 13, struck(u"!"));
    record.sheet.imprint(7.5, 20, struck(u"q")); // between lines
    record.machine.emplace();
    const QByteArray json = writeJson(sheetRecordToJson(record));

    const std::optional<SheetSummary> quick = quickSummary(json);
    ASSERT_TRUE(quick);
    expectSameSummary(*quick, *fullSummary(json));
    // Row 6, columns 10 to 13, reads Ж (over Д), а, a blank, then !. The red ribbon leaves the
    // letter as it is.
    EXPECT_TRUE(quick->text.contains(u"Жа !"));
}

TEST(SheetSummaryTest, RepeatedCellsAndKeysReadAsTheFullReadingHasThem) {
    // Repeated keys and cells, a cell whose strikes are not an array, and a row of 6.0. A row past
    // the 70 rows, a negative column, a char that is a number, and unknown fields: whatever the
    // full reading makes of each, the quick one must make the same.
    const QByteArray json = R"({
      "id": "old", "id": "sheet-2", "createdAt": 5, "completedAt": null,
      "sheet": {"cols": 82, "rows": 70, "cells": [
        {"row": 6, "col": 10, "strikes": [{"char": "a", "color": "black"}]},
        {"row": 6, "col": 10, "strikes": []},
        {"row": 6, "col": 11, "strikes": [{"char": "b"}]},
        {"row": 6, "col": 11, "strikes": [{"char": "c", "color": "red", "char": "d"}]},
        {"row": 6.0, "col": 12, "strikes": "none"},
        {"row": 90, "col": 12, "strikes": [{"char": "z"}]},
        {"row": 8, "col": -1, "strikes": [{"char": "z"}]},
        {"row": 8, "col": 13, "strikes": [{"char": 7}]}
      ]},
      "machine": {"anything": true}, "extra": [1, 2]
    })";
    const std::optional<SheetSummary> quick = quickSummary(json);
    ASSERT_TRUE(quick);
    expectSameSummary(*quick, *fullSummary(json));
}

// What the whole reading refuses, the summary refuses with the same error; what it reads in its own
// way (a time with a fraction, a field of another kind) the summary reads alike.
TEST(SheetSummaryTest, AnythingUnusualReadsAsTheFullReadingHasIt) {
    for (const char *json : {
             "{ not json",
             "null",
             "[]",
             R"({"id": "s", "createdAt": 1.5, "sheet": {"cols": 82, "rows": 70, "cells": []}})",
             R"({"id": 7, "createdAt": 1, "sheet": {"cols": 82, "rows": 70, "cells": []}})",
             R"({"id": "s", "createdAt": 1})",
             R"({"id": "s", "createdAt": 1, "sheet": {"cols": "82", "rows": 70}})",
             R"({"id": "s", "createdAt": 1, "sheet": {"cols": 82, "rows": 70, "cells": {}}})",
             R"({"id": "s", "createdAt": 1, "sheet": {"cols": 82, "rows": 70, "cells": [{"row": 6}]}})",
             R"({"id": "s", "createdAt": 1, "sheet": {"cols": 82, "rows": 70, "cells": [{"row": 6, "col": 1, "strikes": [3]}]}})",
             R"({"id": "s", "createdAt": 1, "sceneId": 4, "sheet": {"cols": 82, "rows": 70, "cells": []}})",
         }) {
        SCOPED_TRACE(json);
        // The full reading runs first and records either its summary or its error's message and
        // cause. The path is left out because both readings are given summaryPath.
        std::optional<SheetSummary> full;
        QString fullError;
        try {
            const std::optional<SheetRecord> record = sheetRecordFromText(summaryPath, json);
            if (record) full = summarize(*record);
        } catch (const DamagedFile &error) {
            fullError = error.message() + u'|' + error.cause();
        }
        try {
            const std::optional<SheetSummary> quick = quickSummary(json);
            // The quick reading returned, so the full one must not have failed.
            EXPECT_TRUE(fullError.isEmpty()) << fullError.toStdString();
            // A refused record must be empty on both sides, and a read one the same field by
            // field.
            ASSERT_EQ(quick.has_value(), full.has_value());
            if (quick) expectSameSummary(*quick, *full);
        } catch (const DamagedFile &error) {
            // An error raised only by the quick reading fails here, since fullError is then empty.
            EXPECT_EQ(error.message() + u'|' + error.cause(), fullError);
        }
    }
}

} // namespace
} // namespace qf
