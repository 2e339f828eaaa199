/*
 * Drives the sheet Markdown path from arbitrary bytes split into three zero-separated parts: an
 * edited file, a base text and our own text. The file is decoded leniently and parsed, and its
 * body must come out trimmed. Our text is laid out as a sheet whose own Markdown must read back
 * under the same id. Base, ours and the edited body are then merged three ways, and any result
 * must equal one side. A result other than ours must paginate whole unless pagination throws
 * StorageError.
 */
#include "fuzz/fuzz_entries.h"

#include "storage/checksum.h"
#include "storage/legacy_text.h"
#include "storage/markdown_sheet_pages.h"
#include "storage/markdown_text.h"
#include "storage/persist_error.h"
#include "storage/text_import_pages.h"

namespace qf::fuzz {
namespace {

// Splits only at the first count - 1 zero bytes, so the last part keeps any later zeros, and pads
// with empty arrays up to count. With count 3, "a\0b" gives {"a", "b", ""} and "a\0b\0c\0d" gives
// {"a", "b", "c\0d"}.
QList<QByteArray> zeroSeparatedParts(const uint8_t *data, size_t size, qsizetype count) {
    QList<QByteArray> parts;
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (qsizetype i = 1; i < count; ++i) {
        const qsizetype zero = bytes.indexOf('\0');
        if (zero < 0) break;
        parts << bytes.left(zero);
        bytes.remove(0, zero + 1);
    }
    // The remainder always becomes a part, even when it is empty or the input held no zero at all.
    parts << bytes;
    while (parts.size() < count) parts << QByteArray();
    return parts;
}

// The file the mirror writes for a sheet names that sheet when it is read back.
void requireOwnFileReadsBack(const QString &text) {
    // A fixed creation time and a fixed id source give the same record on every run, so only the
    // text varies.
    SheetRecord record = newSheetRecord(pageCols, nominalRows, 1700000000000,
                                        [] { return QStringLiteral("0b9f4c1e-6a52-4d8e-9b7f-3c2d1e0f9a8b"); });
    record.sheet = textToSheet(text).sheet;
    // Writes the record as an unsorted sheet's Markdown and parses that back, which is the same
    // parser used on edited files.
    const SheetMarkdown own = parseSheetMarkdown(unsortedSheetMarkdown(record, sheetText(record.sheet)));
    require(own.id == record.id, "a sheet's own Markdown file names another sheet");
}

} // namespace

int sheetMarkdown(const uint8_t *data, size_t size) {
    const QList<QByteArray> parts = zeroSeparatedParts(data, size, 3);
    const DecodedText file = decodeLenient(parts[0]);
    sha256Hex(file.text);
    const SheetMarkdown edited = parseSheetMarkdown(file.text);
    require(edited.body == edited.body.trimmed(), "a Markdown body is not trimmed");

    // Our side is trimmed here because a parsed body is trimmed, which lets the two compare equal
    // when they carry the same text.
    const QString ours = QString::fromUtf8(parts[2]).trimmed();
    requireOwnFileReadsBack(ours);
    // An empty base part stands for "no earlier text": base then equals ours, so any difference
    // comes only from the edited side.
    const QString base = parts[1].isEmpty() ? ours : QString::fromUtf8(parts[1]);
    const std::optional<QString> merged = mergeText(base, ours, edited.body);
    // nullopt means the merge found a conflict and chose no single text.
    if (!merged) return 0; // a conflict copy keeps both
    require(*merged == ours || *merged == edited.body, "a merge made a text neither side wrote");
    // An unchanged text needs no new layout, so only a text taken from the edited side is
    // paginated.
    if (*merged == ours) return 0;
    try {
        requireLaidOutWhole(*merged, paginateText(*merged));
    } catch (const StorageError &) {
        // "pagination did not terminate": the sheet stays as it was.
    }
    return 0;
}

} // namespace qf::fuzz
