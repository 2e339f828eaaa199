/*
 * Reads a stored sheet record into the model. Text laid out exactly as the writer lays it out goes
 * through the one-pass reader. Any other text is parsed into a simdjson DOM and walked here cell
 * by cell, with no general JSON tree built for the grid. sheetRecordFrom takes the grid and
 * machine readers as parameters, so the full and summary readings share every other field's rules.
 * Shape errors are thrown as std::invalid_argument, and readParsed turns them into DamagedFile.
 */
#include "storage/sheet_record_read.h"

#include "model/machine/page_text.h"
#include "storage/json_dom.h"
#include "storage/json_read.h"
#include "storage/sheet_record_written.h"
#include "storage/strike_texts.h"

#include <array>
#include <stdexcept>
#include <string>

namespace qf {
namespace {

using namespace json_dom;
using simdjson::dom::array;
using simdjson::dom::object;

// The messages are shared so that the full and summary readings of one damaged grid fail with the
// same cause.
constexpr const char *noGridSize = "a sheet needs whole-number \"cols\" and \"rows\" of a page";
constexpr const char *noCellPlace = "a sheet cell needs a \"row\" and a \"col\"";
constexpr const char *notAStrike = "a strike is not an object";

// A number of either kind.
std::optional<double> numberIn(element value) {
    // get returns a nonzero error code when the value is not a number, which gives none.
    double read = 0;
    return value.get(read) ? std::nullopt : std::optional(read);
}

double numberOr(element value, double fallback) { return numberIn(value).value_or(fallback); }

// Fills a fresh strike field by field, so that a repeated name leaves its last value, as the tree
// reads it.
void readStrike(element value, StrikeTexts &texts, Strike &strike) {
    object in;
    if (value.get(in)) throw std::invalid_argument(notAStrike);
    // Absent fields keep the strike's own defaults and unknown names are skipped. A value of the
    // wrong kind falls back to a null char, a black ribbon, 0 for weight and offsets, or 1 for
    // opacity. Only a strike that is not an object throws.
    for (auto [key, field] : in) {
        if (key == "char") {
            std::string_view stored;
            strike.ch = field.get(stored) ? QString() : texts.ch(stored);
        } else if (key == "weight") {
            strike.weight = numberOr(field, 0);
        } else if (key == "dx") {
            strike.dx = numberOr(field, 0);
        } else if (key == "dy") {
            strike.dy = numberOr(field, 0);
        } else if (key == "rot") {
            strike.rot = numberOr(field, 0);
        } else if (key == "opacity") {
            strike.opacity = numberOr(field, 1);
        } else if (key == "color") {
            std::string_view stored;
            strike.color = field.get(stored) ? Ribbon::Black : texts.color(stored);
        }
    }
}

// A stored grid: its size and its list of cells, checked as a sheet's are.
struct Grid {
    int cols = 0;
    int rows = 0;
    std::optional<element> cells;
};

Grid gridOf(element value) {
    object in;
    if (value.get(in)) throw std::invalid_argument(noGridSize);
    const auto [cols, rows, cells] = fieldsOf(in, std::array<std::string_view, 3>{"cols", "rows", "cells"});
    // A side must convert through intOf and lie from 1 to maxSheetSide. A missing side, 0 or
    // maxSheetSide + 1 all give none and throw below.
    const auto side = [](const std::optional<element> &field) -> std::optional<int> {
        const std::optional<int> length = field ? intOf(*field) : std::nullopt;
        return length && *length >= 1 && *length <= maxSheetSide ? length : std::nullopt;
    };
    const std::optional<int> width = side(cols);
    const std::optional<int> height = side(rows);
    if (!width || !height) throw std::invalid_argument(noGridSize);
    // A missing "cells" is kept as none and reads as a sheet with no cells.
    return {*width, *height, cells};
}

// Each stored cell in order, with its strikes when they are a list.
template <class Visit>
void forEachCell(const Grid &grid, Visit visit) {
    if (!grid.cells) return;
    array list;
    if (grid.cells->get(list)) throw std::invalid_argument("a sheet's \"cells\" is not a list");
    for (element entry : list) {
        object cell;
        if (entry.get(cell)) throw std::invalid_argument(noCellPlace);
        // Field by field, as strikes are: a page has thousands of cells.
        std::optional<double> row;
        std::optional<double> col;
        std::optional<array> strikes;
        for (auto [key, field] : cell) {
            if (key == "row") {
                row = numberIn(field);
            } else if (key == "col") {
                col = numberIn(field);
            } else if (key == "strikes") {
                array stored;
                // A "strikes" that is not a list is dropped, and the cell is still visited with no
                // strikes.
                strikes = field.get(stored) ? std::nullopt : std::optional(stored);
            }
        }
        // The row is passed on as a double, unchecked here, while the column must convert through
        // intOf. A missing or non-numeric place throws.
        const std::optional<int> column = col ? qf::intOf(*col) : std::nullopt;
        if (!row || !column) throw std::invalid_argument(noCellPlace);
        visit(*row, *column, strikes);
    }
}

Sheet sheetFrom(element value) {
    const Grid grid = gridOf(value);
    Sheet sheet(grid.cols, grid.rows);
    // Reserving the list's length keeps the sheet from growing step by step over thousands of
    // cells. A non-list is left to forEachCell to reject.
    if (array list; grid.cells && !grid.cells->get(list)) sheet.reserve(qsizetype(list.size()));
    // One StrikeTexts serves the whole sheet, so repeated characters and colours are built once
    // and shared.
    StrikeTexts texts;
    forEachCell(grid, [&](double row, int col, const std::optional<array> &strikes) {
        QList<Strike> struck;
        if (strikes) {
            struck.reserve(qsizetype(strikes->size()));
            for (element strike : *strikes) readStrike(strike, texts, struck.emplaceBack());
        }
        sheet.restoreCell(row, col, std::move(struck));
    });
    return sheet;
}

// The first UTF-16 unit of a stored "char", which the parser has checked to be UTF-8.
char16_t firstUnit(std::string_view text) {
    // Standard UTF-8 decoding by the lead byte. For example, "€" (E2 82 AC) gives 0x20AC. A
    // four-byte sequence yields only its high surrogate, so U+1F600 gives 0xD83D. gridText never
    // passes an empty text here.
    const auto byte = [&](size_t i) { return char32_t(static_cast<unsigned char>(text[i])); };
    const char32_t lead = byte(0);
    if (lead < 0x80) return char16_t(lead);
    if (lead < 0xE0) return char16_t((lead & 0x1F) << 6 | (byte(1) & 0x3F));
    if (lead < 0xF0) return char16_t((lead & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F));
    const char32_t point = (lead & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    return char16_t(0xD800 + ((point - 0x10000) >> 10));
}

// The text of a grid as sheetText has it, from the last strike of each cell alone.
QString gridText(element value, Sheet &blank) {
    const Grid grid = gridOf(value);
    // The caller's sheet becomes an empty grid of the stored size, and no strike is restored into
    // it.
    blank = Sheet(grid.cols, grid.rows);
    PageText page(grid.cols, grid.rows);
    forEachCell(grid, [&](double row, int col, const std::optional<array> &strikes) {
        std::optional<object> last;
        // Every strike is still checked to be an object, so a damaged list fails here as it does
        // in sheetFrom, though only the last strike is kept.
        if (strikes)
            for (element strike : *strikes) {
                object struck;
                if (strike.get(struck)) throw std::invalid_argument(notAStrike);
                last = struck;
            }
        std::string_view ch;
        std::string_view color;
        if (last) {
            const auto [chField, colorField] = fieldsOf(*last, std::array<std::string_view, 2>{"char", "color"});
            if (chField && chField->get(ch)) ch = {};
            if (colorField && colorField->get(color)) color = {};
        }
        // An empty or non-string char, or the correction ribbon, leaves the cell blank in the
        // text.
        if (ch.empty() || color == "correction") page.clear(row, col);
        else page.put(row, col, firstUnit(ch));
    });
    return page.text();
}

// The machine's few settings go through the JSON tree and its one reading; its sheet does not.
std::optional<MachineSnapshot> machineFrom(element value) {
    object in;
    // A machine that is not an object or has no sheet is dropped rather than failing the record.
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

// The record's fields, its grid read by `readGrid` and its machine by `readMachine`.
template <class ReadGrid, class ReadMachine>
std::optional<SheetRecord> sheetRecordFrom(element value, ReadGrid readGrid, ReadMachine readMachine) {
    if (value.is_null()) return std::nullopt;
    object in;
    if (value.get(in)) throw std::invalid_argument(std::string("not a sheet record: ") + typeName(value));
    const auto [id, createdAt, completedAt, sheet, machine, sceneId, variantOf, ejectedAt, stackId] =
        fieldsOf(in, std::array<std::string_view, 9>{"id", "createdAt", "completedAt", "sheet", "machine", "sceneId",
                                                     "variantOf", "ejectedAt", "stackId"});
    // Only the sheet is required. A missing id reads as an empty text and a missing createdAt as
    // 0, while absent optional fields stay none.
    if (!sheet) throw std::invalid_argument("a sheet record without a sheet");
    SheetRecord record;
    record.id = optionalText(id).value_or(QString());
    record.createdAt = optionalTime(createdAt).value_or(0);
    record.completedAt = optionalTime(completedAt);
    // The grid is read before the machine, and only a present machine reaches readMachine, so the
    // summary reading can pass a reader that ignores it.
    readGrid(*sheet, record);
    if (machine) readMachine(*machine, record);
    record.sceneId = optionalText(sceneId);
    record.variantOf = optionalText(variantOf);
    record.ejectedAt = optionalTime(ejectedAt);
    record.stackId = optionalText(stackId);
    return record;
}

// Parses `text` with the thread's parser and hands the root to `read`. Text that is not JSON
// throws what corruptFile builds, and a std::invalid_argument from `read` becomes DamagedFile with
// its message as the cause; both name `path`.
template <class Read>
auto readParsed(const QString &path, const QByteArray &text, Read read) {
    // One parser per thread keeps its buffers, sized for the largest page read so far.
    thread_local simdjson::dom::parser parser;
    element root;
    if (const auto error = json_dom::parse(parser, text, root))
        throw corruptFile(path, QString::fromUtf8(simdjson::error_message(error)));
    try {
        return read(root);
    } catch (const std::invalid_argument &error) {
        throw DamagedFile(path, QStringLiteral("file is not a sheet record"), QString::fromUtf8(error.what()));
    }
}

} // namespace

std::optional<SheetRecord> sheetRecordFromValue(simdjson::dom::element value) {
    return sheetRecordFrom(
        value, [](element sheet, SheetRecord &record) { record.sheet = sheetFrom(sheet); },
        [](element machine, SheetRecord &record) { record.machine = machineFrom(machine); });
}

std::optional<SheetRecord> sheetRecordFromText(const QString &path, const QByteArray &text) {
    // A page as the program writes it is read in one pass; any other text is parsed whole, to its
    // record or its error.
    if (std::optional<SheetRecord> written = sheetRecordInWrittenForm(text)) return written;
    // The one-pass reader returns none for damaged text as well, so such text reaches this full
    // parse, which reports its error.
    return readParsed(path, text, sheetRecordFromValue);
}

std::optional<SheetSummary> sheetSummaryFromText(const QString &path, const QByteArray &text) {
    return readParsed(path, text, [](element root) -> std::optional<SheetSummary> {
        QString typed;
        // The grid reader only extracts the text into `typed` and leaves record.sheet an empty
        // grid of the stored size. The machine reader does nothing, so the summary holds no
        // machine state.
        std::optional<SheetRecord> head = sheetRecordFrom(
            root, [&](element sheet, SheetRecord &record) { typed = gridText(sheet, record.sheet); },
            [](element, SheetRecord &) {});
        if (!head) return std::nullopt;
        return summarize(*head, std::move(typed));
    });
}

QCoro::Task<std::optional<SheetRecord>> readSheetRecordFile(FileAccess &fs, QString path) {
    // readRecordBytes gives none for a missing file, which ends the read with no record.
    const std::optional<QByteArray> bytes = co_await readRecordBytes(fs, path);
    if (!bytes) co_return std::nullopt;
    co_return sheetRecordFromText(path, *bytes);
}

} // namespace qf
