#include "storage/sheet_record_write.h"

#include "storage/record_json.h"
#include "storage/sheet_record_read.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/qt_print.h"

namespace qf {
namespace {

Strike strike(const QString &ch, double weight, Ribbon color = Ribbon::Black) {
    return {ch, weight, -0.0975517, 1e-7, 1e21, 0.9, color};
}

// Records at the edges of what a sheet file holds: blank and full grids, the machine in and out, every
// optional field set and unset, texts that need escapes, numbers of every written form.
QList<SheetRecord> records() {
    QList<SheetRecord> all;
    all.append(newSheetRecord(82, 70, 0, [] { return QString(); }));

    SheetRecord typed = newSheetRecord(82, 70, 1700000000000, [] { return QStringLiteral("s-1"); });
    typed.completedAt = 1700000000500;
    typed.sceneId = "глава \"1\"\\";
    typed.variantOf = "s-0";
    typed.ejectedAt = -1;
    typed.stackId = "\n\t\x01";
    for (int col = 0; col < 82; ++col) typed.sheet.imprint(6, col, strike(QString(QChar(u'а' + col % 32)), 0.72 + col / 1e3));
    typed.sheet.imprint(6, 3, strike("\"", 1.0 / 3, Ribbon::Correction));
    typed.sheet.imprint(7.25, 3, strike(QString(QChar(0xd800)), 0, Ribbon::Red)); // a lone surrogate
    typed.sheet.imprint(8, 4, strike("", 5e-324));
    typed.sheet.restoreCell(90, -2, {}); // a cell of a damaged record, outside the grid and without strikes
    all.append(typed);

    SheetRecord inMachine = typed;
    inMachine.machine.emplace();
    inMachine.machine->row = 7.5;
    inMachine.machine->shiftLocked = true;
    inMachine.machine->ribbonColor = Ribbon::Red;
    inMachine.machine->sheet = typed.sheet;
    all.append(inMachine);

    SheetRecord emptyMachine = newSheetRecord(1, 1, 5, [] { return QStringLiteral("s-3"); });
    emptyMachine.machine.emplace();
    emptyMachine.machine->sheet = Sheet(1, 1); // the smallest page a reader takes
    all.append(emptyMachine);
    return all;
}

TEST(SheetRecordWriteTest, WritesTheBytesOfTheTreeWriter) {
    QList<SheetRecord> all = records();
    all.append(all[1]);
    all.last().sheet.imprint(9, 9, strike("n", std::numeric_limits<double>::quiet_NaN())); // written as null
    for (const SheetRecord &record : all) {
        SCOPED_TRACE(record.id.toStdString());
        EXPECT_EQ(sheetRecordText(record), writeJson(sheetRecordToJson(record)));
    }
}

TEST(SheetRecordWriteTest, WithinALargerRecordTheSheetIsIndentedAsTheTreeHasIt) {
    const SheetRecord record = records()[2];
    JsonStream out;
    out.beginObject().key("savedAt").whole(qint64(7)).key("sheet");
    writeSheetRecord(out, record);
    out.key("list").beginArray().endArray().endObject();
    const Json tree{{"savedAt", 7}, {"sheet", sheetRecordToJson(record)}, {"list", Json::array()}};
    EXPECT_EQ(out.take(), writeJson(tree));
}

TEST(SheetRecordWriteTest, WrittenAndReadBackEveryRecordIsWrittenTheSame) {
    for (const SheetRecord &record : records()) {
        const QByteArray text = sheetRecordText(record);
        const std::optional<SheetRecord> read = sheetRecordFromText(QStringLiteral("s.json"), text);
        ASSERT_TRUE(read);
        EXPECT_EQ(sheetRecordText(*read), text);
    }
}

} // namespace
} // namespace qf
