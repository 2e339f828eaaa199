/*
 * Drives text import from bytes laid out as a file name, a zero byte, then the file's text. Input
 * with no zero byte, or text that is not valid UTF-8, ends the run before any check. The name
 * picked for the stored original must stay inside its folder. The text, with front matter stripped
 * for names ending in .md, must paginate into at least one sheet laid out whole. Each sheet record
 * made from those pages must keep its characters inside the text area and survive a JSON round
 * trip unchanged.
 */
#include "fuzz/fuzz_entries.h"

#include "storage/json_read.h"
#include "storage/markdown_text.h"
#include "storage/mirror_names.h"
#include "storage/persist_error.h"
#include "storage/record_json.h"
#include "storage/text_import.h"
#include "storage/text_import_pages.h"

#include <QStringDecoder>

namespace qf::fuzz {
namespace {

// Both ends of the row and column ranges are inclusive.
void requireInsideTextArea(const Sheet &sheet) {
    for (const SheetCell &cell : sheet.entries())
        require(cell.row >= textFirstRow && cell.row <= textLastRow && cell.col >= textFirstCol &&
                    cell.col <= textLastCol,
                "an imported character lies outside the text area");
}

// An imported sheet is written as its record and must read back as the same sheet.
void requireStoredWhole(const SheetRecord &record) {
    // Converts the record to JSON, writes it, parses the written bytes and converts back; a failed
    // conversion (nullopt) or a different sheet both fail the check.
    const std::optional<SheetRecord> stored = sheetRecordFromJson(parseRecordJson(writeJson(sheetRecordToJson(record))));
    require(stored && stored->sheet == record.sheet, "an imported sheet reads back otherwise than it was laid out");
}

} // namespace

int textImport(const uint8_t *data, size_t size) {
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype zero = input.indexOf('\0');
    // Without a zero byte there is no name part, so the input is skipped.
    if (zero < 0) return 0;
    const QString fileName = QString::fromUtf8(input.left(zero));
    // The chooser hands over UTF-8 text only; other bytes fail there.
    QStringDecoder utf8(QStringConverter::Utf8);
    // Everything after the first zero byte is text, later zero bytes included.
    const QString text = utf8.decode(input.mid(zero + 1));
    // hasError reflects the whole decode above, so one bad byte anywhere drops the input.
    if (utf8.hasError()) return 0;

    const QString original = importOriginalFileName(fileName, text);
    // Neither slash nor backslash may appear, so the name cannot point into another folder on any
    // platform.
    require(!original.contains(u'/') && !original.contains(u'\\'), "an original's name leaves its folder");

    // The comparison ignores case, so "NOTES.MD" is treated as Markdown as well.
    const bool markdown = fileName.endsWith(QStringLiteral(".md"), Qt::CaseInsensitive);
    const QString laid = markdown ? stripFrontMatter(text) : text;
    QList<Sheet> sheets;
    try {
        sheets = paginateText(laid);
    } catch (const StorageError &) {
        // A StorageError from pagination ends the run quietly; any other exception is not caught
        // here.
        return 0; // "pagination did not terminate"
    }
    // Even empty text must yield a sheet, so an import always produces at least one.
    require(!sheets.isEmpty(), "an import made no sheet");
    requireLaidOutWhole(laid, sheets);
    // The mutable lambda keeps its own counter and yields "1", "2", "3"… across the records of
    // this one call.
    const auto ids = [n = 0]() mutable { return QString::number(++n); };
    // Both optional arguments are left unset and the creation time is fixed, so the records depend
    // only on the sheets.
    for (const SheetRecord &record : textSheetRecords(sheets, std::nullopt, std::nullopt, 1700000000000, ids)) {
        requireInsideTextArea(record.sheet);
        requireStoredWhole(record);
    }
    return 0;
}

} // namespace qf::fuzz
