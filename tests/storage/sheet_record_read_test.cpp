#include "storage/sheet_record_read.h"

#include "storage/json_read.h"
#include "storage/record_json.h"
#include "storage/sheet_record_written.h"

#include <gtest/gtest.h>

#include "support/qt_print.h"

namespace qf {
namespace {

// Given to both readers, so their errors carry the same path.
const QString path = QStringLiteral("Роман/.typewriter/sheets/s-1.json");

// What a reading makes of the text: the record written out again, or the error it raised.
template <class Read>
QString outcomeOf(Read read) {
    try {
        const std::optional<SheetRecord> record = read();
        return record ? QString::fromUtf8(writeJson(sheetRecordToJson(*record))) : QStringLiteral("<none>");
    } catch (const DamagedFile &error) {
        return error.path() + u'|' + error.message() + u'|' + error.cause();
    }
}

// The way through the JSON tree, which the direct reading must match on every text.
QString throughTheTree(const QByteArray &text) {
    return outcomeOf([&] {
        Json value;
        try {
            // A parse failure surfaces as std::invalid_argument. It is turned into corruptFile
            // with the same path, so JSON syntax errors compare with the direct reader's.
            value = parseRecordJson(text);
        } catch (const std::invalid_argument &error) {
            throw corruptFile(path, QString::fromUtf8(error.what()));
        }
        // The label is passed to recordFromFile along with sheetRecordFromJson; the tree route's
        // shape errors come from this call.
        return recordFromFile(path, value, sheetRecordFromJson, "a sheet record");
    });
}

QString direct(const QByteArray &text) { return outcomeOf([&] { return sheetRecordFromText(path, text); }); }

QByteArray fullRecord() {
    // Every optional field is set. The fields include a cell struck twice, one struck with a quote
    // that needs an escape, a strike between lines at row 7.5, numbers as small as 1e-7 and as
    // large as 1e21, and a machine with a sheet of its own.
    SheetRecord record = newSheetRecord(82, 70, 1700000000000, [] { return QStringLiteral("s-1"); });
    record.completedAt = 1700000000500;
    record.sceneId = "глава";
    record.stackId = "stack";
    record.sheet.imprint(6, 10, {"Ж", 0.8, 0.125, -0.25, 0.5, 0.9, Ribbon::Red});
    record.sheet.imprint(6, 10, {"\"", 0.7, 0, 0, 0, 1, Ribbon::Correction});
    record.sheet.imprint(7.5, 11, {"q", 1e-7, 1e21, -0.1, 3, 0.5, Ribbon::Black});
    record.machine.emplace();
    record.machine->sheet.imprint(6, 10, {"ы", 0.5, 0, 0, 0, 1, Ribbon::Black});
    return writeJson(sheetRecordToJson(record));
}

QList<QByteArray> sheetTexts() {
    // Whatever each text is, accepted, refused for its shape, or not JSON at all, the two routes
    // must give the same string.
    return {
        fullRecord(),
        "null",
        R"({"id": "a", "sheet": {"cols": 82, "rows": 70}})",
        // repeated keys: the last value wins, in the record, the grid, a cell, a strike and the machine
        R"({"id": "a", "id": "b", "sheet": {"cols": 1, "cols": 82, "rows": 70, "cells": [
            {"row": 6, "col": 10, "row": 7, "strikes": [{"char": "a", "char": "b", "color": "red", "color": 3}]},
            {"row": 7, "col": 10, "strikes": [{"char": "c"}]}]},
            "machine": {"row": 9, "row": 8, "sheet": null, "sheet": {"cols": 2, "rows": 3}}})",
        // fields of other kinds read as missing
        R"({"id": 5, "createdAt": "now", "completedAt": 12.6, "sceneId": 1, "variantOf": null, "ejectedAt": true,
            "stackId": [], "sheet": {"cols": 82.9, "rows": 18446744073709551615, "cells": [
            {"row": 6.25, "col": 3.7, "strikes": "none"},
            {"row": 6, "col": 1, "strikes": [{"char": null, "weight": "x", "dx": 1, "opacity": false}]}]},
            "machine": {"row": -3, "col": 1e30, "shiftLocked": 1, "hasPaper": false, "ribbonColor": "red",
                        "lineSpacing": 1.5, "sheet": {"cols": 1, "rows": 1}}})",
        R"({"createdAt": -9223372036854775808, "ejectedAt": 18446744073709551615, "sheet": {"cols": 0, "rows": 0}})",
        R"({"sheet": {"cols": 2, "rows": 2, "cells": []}, "machine": "none"})",
        R"({"sheet": {"cols": 2, "rows": 2}, "machine": {"row": 1}})",
        R"({"sheet": {"cols": 2, "rows": 2}, "machine": {"sheet": {"cols": 1, "rows": 1, "cells": 4}}})",
        R"({"sheet": {"cols": 2, "rows": 2}, "machine": null})",
        // shapes that are not a sheet record
        "[]", "\"sheet\"", "12", "true",
        R"({"id": "a"})",
        R"({"sheet": null})",
        R"({"sheet": {"rows": 70}})",
        R"({"sheet": {"cols": "82", "rows": 70}})",
        R"({"sheet": {"cols": 82, "rows": 70, "cells": null}})",
        R"({"sheet": {"cols": 82, "rows": 70, "cells": [[]]}})",
        R"({"sheet": {"cols": 82, "rows": 70, "cells": [{"row": 1}]}})",
        R"({"sheet": {"cols": 82, "rows": 70, "cells": [{"row": 1, "col": "2"}]}})",
        R"({"sheet": {"cols": 82, "rows": 70, "cells": [{"row": 1, "col": 2, "strikes": [1]}]}})",
        R"({"sheet": {"cols": 82, "rows": 70, "cells": [{"row": 1, "col": 2, "strikes": [{}, null]}]}})",
        // sizes beyond a page or int's range, and a strike of a byte-order mark alone
        R"({"sheet": {"cols": 2147483648, "rows": 70}})",
        R"({"sheet": {"cols": 82, "rows": 2000000000}})",
        R"({"sheet": {"cols": 1001, "rows": 70}})",
        R"({"sheet": {"cols": 82, "rows": 70, "cells": [{"row": 1, "col": -2147483649}]}})",
        "{\"sheet\": {\"cols\": 2, \"rows\": 2, \"cells\": [{\"row\": 0, \"col\": 0, \"strikes\": [{\"char\": \"\xEF\xBB\xBF\"}]}]}}",
        // characters and colours repeated and alternating: the reader shares each between strikes
        R"({"sheet": {"cols": 9, "rows": 2, "cells": [
            {"row": 0, "col": 0, "strikes": [{"char": "a", "color": "red"}, {"char": "a", "color": "red"},
                                             {"char": "Ж", "color": "black"}]},
            {"row": 0, "col": 1, "strikes": [{"char": "Ж", "color": "\ufeffred"}, {"char": "漢", "color": "red "},
                                             {"char": "漢", "color": "correction"}, {"char": "a"}]},
            {"row": 1, "col": 0, "strikes": [{"char": "😀", "color": 7}, {"char": "😀", "color": "red"}, {"char": "ab"},
                                             {"char": "\u007f"}, {"char": "\u0080"}, {"char": "\uffff"}, {"char": "a"}]}]}})",
        // text that is not JSON
        "", "{", R"({"sheet": {"cols": 82,}})", "{\"id\": \"\xff\"}", "{} {}",
    };
}

// A written page with `value` in place of its first strike's weight.
QByteArray withWeight(const char *value) {
    // The value is spliced in as raw bytes. Spellings that are not JSON numbers, such as "0x10" or
    // "nan", make the whole text invalid, and both readers must then fail alike.
    SheetRecord record = newSheetRecord(4, 3, 1700000000000, [] { return QStringLiteral("s-1"); });
    record.sheet.imprint(1, 2, {"a", 0.8, 0, 0, 0, 1, Ribbon::Black});
    return writeJson(sheetRecordToJson(record)).replace("0.8", value);
}

// Numbers as JSON spells them and as it does not, where the full parse tells whole numbers from others.
QList<QByteArray> weightTexts() {
    QList<QByteArray> texts;
    // Negative zeros and exponents that overflow or underflow a double. Integers on either side of
    // the 64-bit limits. Decimals finer than a double holds. Forms JSON forbids, such as leading
    // zeros, a bare dot, a plus sign or hex. Whitespace beside the number, and values of other
    // kinds.
    for (const char *weight :
         {"0", "-0", "-0.0", "0.0", "1", "-1", "1.5", "1e2", "1E+2", "1e-2", "-0e5", "1e400", "-1e400", "1e-400",
          "-1e-400", "123456789012345678", "1234567890123456789", "12345678901234567890", "18446744073709551615",
          "18446744073709551616", "-9223372036854775808", "-9223372036854775809", "0.1000000000000000055511151231257827",
          "2.2250738585072011e-308", "01", "-01", "00", "1.", "1.e5", ".5", "-", "+1", "1e", "1e+", "0x10", "inf",
          "-inf", "nan", "1.5.5", "1e5e5", "1_000", "١", "0.8 ", " 0.8", "0.8\t", "null", "true", "\"0.8\""})
        texts.append(withWeight(weight));
    return texts;
}

// A written page changed byte by byte: each byte replaced by characters that matter to JSON, or left out.
QList<QByteArray> damagedPages() {
    // A page with a scene id, an escaped quote, negative, tiny and whole numbers, and a machine
    // with a blank sheet. Damage then falls on strings, numbers, keys and nesting alike.
    SheetRecord record = newSheetRecord(4, 3, 1700000000000, [] { return QStringLiteral("s-1"); });
    record.sceneId = "глава";
    record.sheet.imprint(1, 2, {"\"", 0.25, -0.5, 1e-7, 3, 1, Ribbon::Red});
    record.machine.emplace();
    record.machine->sheet = Sheet(4, 3);
    const QByteArray page = writeJson(sheetRecordToJson(record));
    QList<QByteArray> pages;
    // Each byte position gives one removal and 16 replacements, so a 300-byte page yields 5100
    // texts. "\x01" is a control character JSON forbids raw in strings, and "\xff" is never valid
    // UTF-8.
    for (qsizetype at = 0; at < page.size(); ++at) {
        // remove and replace act in place, so each variant starts from its own copy of the intact
        // page.
        pages.append(QByteArray(page).remove(at, 1));
        for (const char *by : {"\"", "\\", ",", "}", "]", "{", "[", ":", "0", "e", "-", ".", "n", "\t", "\x01", "\xff"})
            pages.append(QByteArray(page).replace(at, 1, by));
    }
    return pages;
}

TEST(SheetRecordReadTest, ReadsEveryTextAsTheTreeDoes) {
    for (const QByteArray &text : sheetTexts()) {
        // Only the first 200 bytes are traced, which is enough to tell the texts apart.
        SCOPED_TRACE(text.left(200).toStdString());
        EXPECT_EQ(direct(text), throughTheTree(text));
    }
}

TEST(SheetRecordReadTest, ReadsEveryNumberAndEveryDamagedPageAsTheTreeDoes) {
    for (const QByteArray &text : weightTexts() + damagedPages()) {
        SCOPED_TRACE(text.toStdString());
        // ASSERT_EQ ends the test at the first mismatch among the thousands of damaged pages.
        ASSERT_EQ(direct(text), throughTheTree(text));
    }
}

// Pages as the program writes them are read in one pass, to the record the tree reads.
TEST(SheetRecordReadTest, PagesAsWrittenAreReadInOnePass) {
    SheetRecord plain = newSheetRecord(82, 70, 1700000000000, [] { return QStringLiteral("s-2"); });
    // A backslash and a tab, which the writer escapes and the one-pass reader must unescape.
    plain.sheet.imprint(0, 0, {"\\", 1, 0, 0, 0, 1, Ribbon::Black});
    plain.sheet.imprint(0, 1, {"\t", 0.5, 0, 0, 0, 1, Ribbon::Black});
    // Weights written as "1e-2" and "0" test number forms the writer can produce beside
    // fullRecord's.
    for (const QByteArray &text : {fullRecord(), writeJson(sheetRecordToJson(plain)), withWeight("1e-2"), withWeight("0")}) {
        SCOPED_TRACE(text.left(300).toStdString());
        const std::optional<SheetRecord> written = sheetRecordInWrittenForm(text);
        // Each of these texts must be taken by the one-pass reader, not handed back as empty.
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(writeJson(sheetRecordToJson(*written)), writeJson(sheetRecordToJson(*sheetRecordFromJson(parseRecordJson(text)))));
    }
}

// A machine seed or margin typed beyond 64 bits is written out in full, as a script engine prints it;
// the page reads back all the same, to the same numbers, and so does its summary.
TEST(SheetRecordReadTest, WholeNumbersBeyondSixtyFourBitsReadBack) {
    SheetRecord record = newSheetRecord(82, 70, 1700000000000, [] { return QStringLiteral("s-3"); });
    record.sheet.imprint(6, 10, {"Ж", 0.8, 0, 0, 0, 1, Ribbon::Black});
    record.machine.emplace();
    // 1e20 lies past both the int64 and uint64 ranges (about 1.8e19), so the writer spells it out
    // as a 21-digit whole number.
    record.machine->machineSeed = 1e20;
    record.machine->leftMargin = -123456789012345680000.0;
    const QByteArray text = writeJson(sheetRecordToJson(record));
    ASSERT_TRUE(text.contains("\"machineSeed\": 100000000000000000000"));

    const std::optional<SheetRecord> read = sheetRecordFromText(path, text);
    ASSERT_TRUE(read && read->machine);
    EXPECT_EQ(read->machine->machineSeed, 1e20);
    // Both values come back bit for bit, not rounded through a 64-bit integer.
    EXPECT_EQ(read->machine->leftMargin, -123456789012345680000.0);
    EXPECT_EQ(direct(text), throughTheTree(text));
    const std::optional<SheetSummary> summary = sheetSummaryFromText(path, text);
    ASSERT_TRUE(summary);
    // The single strike "Ж" is the whole text once the blank rows and margins are trimmed.
    EXPECT_EQ(summary->text.trimmed(), QStringLiteral("Ж"));
}

// A summary as the record read whole gives it: the record without grid and machine, and the text.
QString summaryOutcome(const QByteArray &text, bool whole) {
    try {
        std::optional<SheetSummary> summary;
        if (whole) {
            if (const std::optional<SheetRecord> record = sheetRecordFromText(path, text)) summary = summarize(*record);
        } else {
            summary = sheetSummaryFromText(path, text);
        }
        if (!summary) return QStringLiteral("<none>");
        // On both routes the head has no machine and no cells; only the fields outside the grid
        // survive.
        EXPECT_FALSE(summary->head.machine);
        EXPECT_TRUE(summary->head.sheet.isBlank());
        // The head, text and searchText are joined, so a difference in any of them shows in one
        // comparison.
        return QString::fromUtf8(writeJson(sheetRecordToJson(summary->head))) + u'|' + summary->text + u'|' +
               summary->searchText;
    } catch (const DamagedFile &error) {
        return error.path() + u'|' + error.message() + u'|' + error.cause();
    }
}

// Pages whose text takes more than the last strike of a cell in a plain row.
QList<QByteArray> typedPages() {
    const auto page = [](const char *cells) {
        // Each case is a 6-column, 4-row record with the given cells.
        return QByteArray(R"({"id": "p", "sheet": {"cols": 6, "rows": 4, "cells": [)") + cells + "]}}";
    };
    // Cases: a cell struck twice, a correction over a letter beside a red strike, and cells
    // repeated with no strikes, a non-array or an empty char. Characters past one unit, NUL and a
    // no-break space. Rows with fractions. Cells outside the grid at -1, 4 and 6. A row of -0.0, a
    // strike that is not an object, and a lone surrogate escape.
    return {
        page(""),
        page(R"({"row": 0, "col": 0, "strikes": [{"char": "a"}, {"char": "b"}]})"),
        page(R"({"row": 0, "col": 0, "strikes": [{"char": "a"}, {"char": "x", "color": "correction"}]},
                {"row": 0, "col": 1, "strikes": [{"char": "c", "color": "red"}]})"),
        page(R"({"row": 1, "col": 2, "strikes": [{"char": "a"}]}, {"row": 1, "col": 2, "strikes": []},
                {"row": 1, "col": 3, "strikes": [{"char": "b"}]}, {"row": 1.0, "col": 3, "strikes": [{"char": ""}]},
                {"row": 1, "col": 4, "strikes": [{"char": "d"}]}, {"row": 1, "col": 4, "strikes": "none"})"),
        page(R"({"row": 0, "col": 0, "strikes": [{"char": "😀"}]}, {"row": 0, "col": 1, "strikes": [{"char": "漢字"}]},
                {"row": 0, "col": 2, "strikes": [{"char": "é"}]}, {"row": 0, "col": 3, "strikes": [{"char": "\u0000"}]},
                {"row": 0, "col": 4, "strikes": [{"char": "\u00a0"}]}, {"row": 0, "col": 5, "strikes": [{"char": "\ud83d\ude00"}]})"),
        page(R"({"row": 1.5, "col": 0, "strikes": [{"char": "a"}]}, {"row": 2.25, "col": 1, "strikes": [{"char": " "}]},
                {"row": 3.75, "col": 5, "strikes": [{"char": "z"}]}, {"row": 0.5, "col": 2, "strikes": [{"char": "y"}]},
                {"row": 0.5, "col": 2, "strikes": [{"char": "y", "color": "correction"}]})"),
        page(R"({"row": -1, "col": 0, "strikes": [{"char": "a"}]}, {"row": 4, "col": 0, "strikes": [{"char": "b"}]},
                {"row": 0, "col": 6, "strikes": [{"char": "c"}]}, {"row": 0, "col": -1, "strikes": [{"char": "d"}]},
                {"row": -0.0, "col": 0, "strikes": [{"char": "e"}]}, {"row": 3.9999, "col": 0, "strikes": [{"char": "f"}]})"),
        page(R"({"row": 3, "col": 5, "strikes": [{"char": "Ы"}]}, {"row": 0, "col": 0, "strikes": [{"char": "\u2003"}]})"),
        page(R"({"row": 0, "col": 0, "strikes": [{"char": "a"}, 5]})"),
        page(R"({"row": 0, "col": 0, "strikes": [{"char": "\ud800"}]})"),
    };
}

TEST(SheetRecordReadTest, SummariesReadEveryTextAsTheWholeRecordDoes) {
    for (const QByteArray &text : sheetTexts() + typedPages()) {
        SCOPED_TRACE(text.left(300).toStdString());
        // Refusals must match too: the error string stands in for the summary.
        EXPECT_EQ(summaryOutcome(text, false), summaryOutcome(text, true));
    }
}

TEST(SheetRecordReadTest, ShapeErrorsNameTheFaultAndTheFile) {
    // The cause names the kind of value found where an object was expected.
    EXPECT_EQ(direct("[1]"), path + "|file is not a sheet record|not a sheet record: array");
    EXPECT_EQ(direct(R"({"sheet": {"cols": 2, "rows": 2, "cells": [{"row": 0, "col": 0, "strikes": [7]}]}})"),
              path + "|file is not a sheet record|a strike is not an object");
    // Only the prefix is compared, since the cause carries the JSON parser's own message.
    EXPECT_TRUE(direct("{").startsWith(path + "|file is corrupt and is not valid JSON|"));
}

} // namespace
} // namespace qf
