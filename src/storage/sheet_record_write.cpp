/*
 * Writes a sheet record as JSON straight into a JsonStream in a fixed order: the record's fields,
 * the sheet with its cells and strikes, then the machine with its own nested sheet.
 * sheetRecordInWrittenForm accepts only these exact names, kinds and order. Any change to the keys
 * or their order must be matched there, or saved pages fall back to the full parse.
 */
#include "storage/sheet_record_write.h"

namespace qf {
namespace {

// Absent optional values are written as null rather than left out, so every key appears in every
// record.
void writeText(JsonStream &out, const std::optional<QString> &text) {
    if (text) out.text(*text);
    else out.null();
}

void writeTime(JsonStream &out, const std::optional<qint64> &time) {
    if (time) out.whole(*time);
    else out.null();
}

void writeStrike(JsonStream &out, const Strike &strike) {
    out.beginObject();
    out.key("char").text(strike.ch);
    out.key("weight").number(strike.weight);
    out.key("dx").number(strike.dx);
    out.key("dy").number(strike.dy);
    out.key("rot").number(strike.rot);
    out.key("opacity").number(strike.opacity);
    out.key("color").text(ribbonKey(strike.color));
    out.endObject();
}

void writeSheet(JsonStream &out, const Sheet &sheet) {
    out.beginObject();
    // Sizes and columns are written as whole numbers, and rows and strike values as general
    // numbers, matching the kinds the one-pass reader expects for each.
    out.key("cols").whole(qint64(sheet.cols()));
    out.key("rows").whole(qint64(sheet.rows()));
    out.key("cells").beginArray();
    for (const SheetCell &cell : sheet.entries()) {
        out.beginObject();
        out.key("row").number(cell.row);
        out.key("col").whole(qint64(cell.col));
        out.key("strikes").beginArray();
        for (const Strike &strike : cell.strikes) writeStrike(out, strike);
        out.endArray();
        out.endObject();
    }
    out.endArray();
    out.endObject();
}

// The settings come before the nested sheet, in the order machineIn reads them.
void writeMachine(JsonStream &out, const MachineSnapshot &machine) {
    out.beginObject();
    out.key("row").number(machine.row);
    out.key("col").whole(qint64(machine.col));
    out.key("leftMargin").number(machine.leftMargin);
    out.key("rightMargin").number(machine.rightMargin);
    out.key("lineSpacing").number(machine.lineSpacing);
    out.key("shiftLocked").flag(machine.shiftLocked);
    out.key("marginReleased").flag(machine.marginReleased);
    out.key("hasPaper").flag(machine.hasPaper);
    out.key("paperFeed").number(machine.paperFeed);
    out.key("ribbonColor").text(ribbonKey(machine.ribbonColor));
    out.key("ribbonWear").number(machine.ribbonWear);
    out.key("machineSeed").number(machine.machineSeed);
    out.key("sheet");
    writeSheet(out, machine.sheet);
    out.endObject();
}

} // namespace

void writeSheetRecord(JsonStream &out, const SheetRecord &record) {
    out.beginObject();
    out.key("id").text(record.id);
    out.key("createdAt").whole(record.createdAt);
    writeTime(out.key("completedAt"), record.completedAt);
    out.key("sheet");
    writeSheet(out, record.sheet);
    out.key("machine");
    if (record.machine) writeMachine(out, *record.machine);
    else out.null();
    writeText(out.key("sceneId"), record.sceneId);
    writeText(out.key("variantOf"), record.variantOf);
    writeTime(out.key("ejectedAt"), record.ejectedAt);
    writeText(out.key("stackId"), record.stackId);
    out.endObject();
}

QByteArray sheetRecordText(const SheetRecord &record) {
    JsonStream out;
    writeSheetRecord(out, record);
    return out.take();
}

} // namespace qf
