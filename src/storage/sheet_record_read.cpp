#include "storage/sheet_record_read.h"

#include "storage/json_dom.h"
#include "storage/json_read.h"

#include <stdexcept>
#include <string>

namespace qf {
namespace {

using namespace json_dom;
using simdjson::dom::array;
using simdjson::dom::object;

constexpr const char *noGridSize = "a sheet needs whole-number \"cols\" and \"rows\" of a page";
constexpr const char *noCellPlace = "a sheet cell needs a \"row\" and a \"col\"";

Strike strikeFrom(element value) {
    object in;
    if (value.get(in)) throw std::invalid_argument("a strike is not an object");
    const auto [ch, weight, dx, dy, rot, opacity, color] =
        fieldsOf(in, std::array<std::string_view, 7>{"char", "weight", "dx", "dy", "rot", "opacity", "color"});
    const auto numberOr = [](const std::optional<element> &field, double fallback) {
        return field && isNumber(*field) ? number(*field) : fallback;
    };
    Strike strike;
    if (ch) strike.ch = text(*ch).value_or(QString());
    strike.weight = numberOr(weight, 0);
    strike.dx = numberOr(dx, 0);
    strike.dy = numberOr(dy, 0);
    strike.rot = numberOr(rot, 0);
    strike.opacity = numberOr(opacity, 1);
    strike.color = ribbonFromKey(color ? text(*color).value_or(QString()) : QString());
    return strike;
}

Sheet sheetFrom(element value) {
    object in;
    if (value.get(in)) throw std::invalid_argument(noGridSize);
    const auto [cols, rows, cells] = fieldsOf(in, std::array<std::string_view, 3>{"cols", "rows", "cells"});
    const auto side = [](const std::optional<element> &field) -> std::optional<int> {
        const std::optional<int> length = field ? intOf(*field) : std::nullopt;
        return length && *length >= 1 && *length <= maxSheetSide ? length : std::nullopt;
    };
    const std::optional<int> width = side(cols);
    const std::optional<int> height = side(rows);
    if (!width || !height) throw std::invalid_argument(noGridSize);
    Sheet sheet(*width, *height);
    if (!cells) return sheet;
    array list;
    if (cells->get(list)) throw std::invalid_argument("a sheet's \"cells\" is not a list");
    for (element entry : list) {
        object cell;
        if (entry.get(cell)) throw std::invalid_argument(noCellPlace);
        const auto [row, col, strikes] = fieldsOf(cell, std::array<std::string_view, 3>{"row", "col", "strikes"});
        const std::optional<int> column = col ? intOf(*col) : std::nullopt;
        if (!row || !isNumber(*row) || !column) throw std::invalid_argument(noCellPlace);
        QList<Strike> struck;
        if (array stored; strikes && !strikes->get(stored)) {
            struck.reserve(qsizetype(stored.size()));
            for (element strike : stored) struck.append(strikeFrom(strike));
        }
        sheet.restoreCell(number(*row), *column, std::move(struck));
    }
    return sheet;
}

// The machine's few settings go through the JSON tree and its one reading; its sheet does not.
std::optional<MachineSnapshot> machineFrom(element value) {
    object in;
    if (value.get(in)) return std::nullopt;
    const auto [sheet] = fieldsOf(in, std::array<std::string_view, 1>{"sheet"});
    if (!sheet) return std::nullopt;
    Json settings = Json::object();
    for (auto [key, field] : in)
        if (key != "sheet") settings[std::string(key)] = toJson(field);
    try {
        return MachineSnapshot::fromJSON(settings, sheetFrom(*sheet));
    } catch (const std::invalid_argument &) {
        return std::nullopt;
    }
}

std::optional<QString> optionalText(const std::optional<element> &field) { return field ? text(*field) : std::nullopt; }

std::optional<qint64> optionalTime(const std::optional<element> &field) { return field ? time(*field) : std::nullopt; }

std::optional<SheetRecord> sheetRecordFrom(element value) {
    if (value.is_null()) return std::nullopt;
    object in;
    if (value.get(in)) throw std::invalid_argument(std::string("not a sheet record: ") + typeName(value));
    const auto [id, createdAt, completedAt, sheet, machine, sceneId, variantOf, ejectedAt, stackId] =
        fieldsOf(in, std::array<std::string_view, 9>{"id", "createdAt", "completedAt", "sheet", "machine", "sceneId",
                                                     "variantOf", "ejectedAt", "stackId"});
    if (!sheet) throw std::invalid_argument("a sheet record without a sheet");
    SheetRecord record;
    record.id = optionalText(id).value_or(QString());
    record.createdAt = optionalTime(createdAt).value_or(0);
    record.completedAt = optionalTime(completedAt);
    record.sheet = sheetFrom(*sheet);
    if (machine) record.machine = machineFrom(*machine);
    record.sceneId = optionalText(sceneId);
    record.variantOf = optionalText(variantOf);
    record.ejectedAt = optionalTime(ejectedAt);
    record.stackId = optionalText(stackId);
    return record;
}

} // namespace

std::optional<SheetRecord> sheetRecordFromText(const QString &path, const QByteArray &text) {
    // One parser per thread keeps its buffers, sized for the largest page read so far.
    thread_local simdjson::dom::parser parser;
    element root;
    if (const auto error = parser.parse(text.constData(), size_t(text.size())).get(root))
        throw corruptFile(path, QString::fromUtf8(simdjson::error_message(error)));
    try {
        return sheetRecordFrom(root);
    } catch (const std::invalid_argument &error) {
        throw DamagedFile(path, QStringLiteral("file is not a sheet record"), QString::fromUtf8(error.what()));
    }
}

QCoro::Task<std::optional<SheetRecord>> readSheetRecordFile(FileAccess &fs, QString path) {
    const std::optional<QByteArray> bytes = co_await readRecordBytes(fs, path);
    if (!bytes) co_return std::nullopt;
    co_return sheetRecordFromText(path, *bytes);
}

} // namespace qf
