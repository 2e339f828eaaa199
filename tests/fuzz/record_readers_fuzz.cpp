/*
 * Reads one fuzz input as a record file. The first byte, taken modulo the number of kinds, picks
 * the kind; the remaining bytes are the file's text. For most JSON kinds the text is read both
 * straight and through the parsed tree, and the two outcomes must match, errors included. The
 * record is then written, read and written again, and the two writes must agree. Sheet files also
 * compare the summary reading with the full one, and keystroke journals get a line round trip and
 * a replay. A DamagedFile from any reader counts as a clean refusal, while a failed check aborts.
 */
#include "fuzz/fuzz_entries.h"

#include "storage/json_read.h"
#include "storage/keystroke_batch.h"
#include "storage/mirror_sync.h"
#include "storage/record_json.h"
#include "storage/record_read.h"
#include "storage/sheet_record_read.h"

#include <functional>

namespace qf::fuzz {
namespace {

// The record files in the order of the first input byte.
enum class RecordFile { Book, Outline, Placement, Journal, Desk, LegacyNote, Sheet, Cut, Library, MirrorSync, Keystrokes, Count };

// Writes an absent record as JSON null, so readers that answer an optional can be round-tripped
// when they read null.
template <class T>
Json orNullJson(const std::optional<T> &record, Json (*toJson)(const T &)) {
    return record ? toJson(*record) : Json(nullptr);
}

// Whatever a reader takes in, the writer writes as a text that reads back to the same record: a record
// that changes on its way through a save loses something.
template <class Record>
void requireStable(const Json &value, const std::function<Record(const Json &)> &read,
                   const std::function<Json(const Record &)> &write) {
    // The first write may normalise the input. Only that written text has to be a fixed point:
    // re-parsing, reading and writing it must give the same bytes again.
    const QByteArray written = writeJson(write(read(value)));
    require(writeJson(write(read(parseRecordJson(written)))) == written, "a record changed on its way through a save");
}

template <class Record, class Read>
std::function<Record(const Json &)> asFile(Read read, const char *what) {
    // Routes a tree reader through recordFromFile under the fixed name fuzzed.json, with what
    // describing the record kind.
    return [read, what](const Json &value) { return recordFromFile(QStringLiteral("fuzzed.json"), value, read, what); };
}

// The summary of a sheet file reads as the full reading does: the same fields and text, or a refusal.
void requireSummaryAgrees(const QByteArray &text, const Json &value) {
    std::optional<SheetRecord> record;
    bool rejected = false;
    try {
        // The full reading is called directly, not through asFile, so its refusal shows up as
        // std::invalid_argument.
        record = sheetRecordFromJson(value);
    } catch (const std::invalid_argument &) {
        rejected = true;
    }
    std::optional<SheetSummary> summary;
    try {
        // The summary reads the raw text and refuses with DamagedFile; a refusal is allowed only
        // when the full reading refused too.
        summary = sheetSummaryFromText(QStringLiteral("fuzzed.json"), text);
    } catch (const DamagedFile &) {
        require(rejected, "the sheet summary refused a file the full reading reads");
        return;
    }
    // From here on the summary has read the file, so the full reading must have read it as well.
    // Beyond that, both must agree on null, on the text and on the head fields.
    require(!rejected, "the sheet summary read a file the full reading rejects");
    require(summary.has_value() == record.has_value(), "the sheet summary and the full reading disagree on null");
    if (!summary) return;
    // The expected summary is computed from the fully read record. Heads are compared as written
    // JSON bytes rather than field by field.
    const SheetSummary full = summarize(*record);
    require(summary->text == full.text, "the sheet summary reads another text");
    require(writeJson(sheetRecordToJson(summary->head)) == writeJson(sheetRecordToJson(full.head)),
            "the sheet summary reads other fields");
}

// The sheet file passes three checks: the save round trip, a sheetText call on the record read,
// and the summary agreement.
void readSheetRecord(const QByteArray &text, const Json &value) {
    const auto read = asFile<std::optional<SheetRecord>>(sheetRecordFromJson, "a sheet record");
    requireStable<std::optional<SheetRecord>>(value, read, [](const std::optional<SheetRecord> &record) {
        return orNullJson(record, sheetRecordToJson);
    });
    // Every list, count and mirror takes the sheet's text.
    if (const std::optional<SheetRecord> record = read(value)) sheetText(record->sheet);
    requireSummaryAgrees(text, value);
}

// What a reading makes of a file: the record as written, or the error the writer is shown.
template <class Record>
QByteArray outcomeOf(const std::function<Record()> &read, const std::function<Json(const Record &)> &write) {
    // Turns a reading into bytes that can be compared whether it succeeds or fails: the written
    // record, or the DamagedFile message and cause joined by '|'. Other exceptions are not caught.
    try {
        return writeJson(write(read()));
    } catch (const DamagedFile &error) {
        return (error.message() + u'|' + error.cause()).toUtf8();
    }
}

// The program reads these records straight from their text; the reading through the tree is the measure.
template <class Record>
void requireDirectAgrees(const QByteArray &text, Record (*direct)(const QString &, const std::optional<QByteArray> &),
                         const std::function<Record(const Json &)> &throughTree,
                         const std::function<Json(const Record &)> &write) {
    const QString path = QStringLiteral("fuzzed.json");
    const QByteArray read = outcomeOf<Record>([&] { return direct(path, text); }, write);
    // The tree path parses the same text with parsedRecord first. Both paths must end in the same
    // bytes or in the same error message and cause.
    const QByteArray tree = outcomeOf<Record>([&] { return throughTree(parsedRecord(path, text)); }, write);
    require(read == tree, "a record read straight from its text differs from its reading through the tree");
}

void requireDirectReadingAgrees(RecordFile file, const QByteArray &text) {
    // Legacy notes have no writer of their own, so an outcome is written as a cut record carrying
    // the note, with the fixed id "cut", the desk origin and 1.
    const auto note = [](const std::optional<LegacyNote> &read) {
        return read ? cutRecordToJson(CutRecord{QStringLiteral("cut"), QString(originDesk), 1, *read}) : Json(nullptr);
    };
    switch (file) {
    case RecordFile::Book:
        return requireDirectAgrees<std::optional<Book>>(text, bookFromText,
                                                        asFile<std::optional<Book>>(bookFromJson, "a book record"),
                                                        [](const auto &book) { return orNullJson(book, bookToJson); });
    case RecordFile::Outline:
        return requireDirectAgrees<Outline>(text, outlineFromText, asFile<Outline>(outlineFromJson, "a chapter outline"),
                                            outlineToJson);
    case RecordFile::Placement:
        return requireDirectAgrees<Placement>(text, placementFromText,
                                              asFile<Placement>(placementFromJson, "a sheet order"), placementToJson);
    case RecordFile::Journal:
        return requireDirectAgrees<std::optional<QList<JournalEntry>>>(
            text, journalFromText, asFile<std::optional<QList<JournalEntry>>>(journalFromJson, "a journal"),
            [](const auto &entries) { return entries ? journalToJson(*entries) : Json(nullptr); });
    case RecordFile::Desk:
        return requireDirectAgrees<Desk>(text, deskFromText, asFile<Desk>(deskFromJson, "a desk"), deskToJson);
    case RecordFile::LegacyNote:
        return requireDirectAgrees<std::optional<LegacyNote>>(
            text, legacyNoteFromText, asFile<std::optional<LegacyNote>>(legacyNoteFromJson, "a note"), note);
    case RecordFile::Sheet:
        return requireDirectAgrees<std::optional<SheetRecord>>(
            text, [](const QString &path, const std::optional<QByteArray> &bytes) { return sheetRecordFromText(path, *bytes); },
            asFile<std::optional<SheetRecord>>(sheetRecordFromJson, "a sheet record"),
            [](const auto &record) { return orNullJson(record, sheetRecordToJson); });
    case RecordFile::Cut:
        return requireDirectAgrees<std::optional<CutRecord>>(
            text, cutRecordFromText, asFile<std::optional<CutRecord>>(cutRecordFromJson, "a cut record"),
            [](const auto &cut) { return orNullJson(cut, cutRecordToJson); });
    case RecordFile::Library:
        return requireDirectAgrees<LibraryIndex>(text, libraryFromText, libraryFromJson, libraryToJson);
    // MirrorSync and Keystrokes have no direct reader to compare, so they skip this check.
    default: return;
    }
}

void readJsonRecord(RecordFile file, const QByteArray &text) {
    // This runs on the raw text before any parsing, so text that is not valid JSON still compares
    // the errors of the two paths.
    requireDirectReadingAgrees(file, text);
    const auto readCut = asFile<std::optional<CutRecord>>(cutRecordFromJson, "a cut record");
    const auto writeCut = [](const std::optional<CutRecord> &cut) { return orNullJson(cut, cutRecordToJson); };
    Json value;
    try {
        value = parseRecordJson(text);
    } catch (const std::invalid_argument &) {
        return; // "file is corrupt and is not valid JSON"
    }
    switch (file) {
    case RecordFile::Book:
        return requireStable<std::optional<Book>>(value, asFile<std::optional<Book>>(bookFromJson, "a book record"),
                                                  [](const auto &book) { return orNullJson(book, bookToJson); });
    case RecordFile::Outline:
        return requireStable<Outline>(value, asFile<Outline>(outlineFromJson, "a chapter outline"), outlineToJson);
    case RecordFile::Placement:
        return requireStable<Placement>(value, asFile<Placement>(placementFromJson, "a sheet order"), placementToJson);
    case RecordFile::Journal:
        return requireStable<std::optional<QList<JournalEntry>>>(
            value, asFile<std::optional<QList<JournalEntry>>>(journalFromJson, "a journal"),
            [](const auto &entries) { return entries ? journalToJson(*entries) : Json(nullptr); });
    case RecordFile::Desk:
        return requireStable<Desk>(value, asFile<Desk>(deskFromJson, "a desk"), deskToJson);
    case RecordFile::LegacyNote: {
        // Notes of an earlier version are read, never written, except as the payload of a cut note.
        const std::optional<LegacyNote> note =
            recordFromFile(QStringLiteral("fuzzed.json"), value, legacyNoteFromJson, "a note");
        // A note file that reads as null has nothing to wrap in a cut record.
        if (!note) return;
        const Json cut = cutRecordToJson(CutRecord{QStringLiteral("cut"), QString(originDesk), 1, *note});
        return requireStable<std::optional<CutRecord>>(cut, readCut, writeCut);
    }
    case RecordFile::Sheet: return readSheetRecord(text, value);
    case RecordFile::Cut:
        return requireStable<std::optional<CutRecord>>(value, readCut, writeCut);
    case RecordFile::Library:
        return requireStable<LibraryIndex>(value, libraryFromJson, libraryToJson);
    case RecordFile::MirrorSync:
        return requireStable<MirrorSyncIndex>(value, MirrorSyncIndex::fromJson,
                                              [](const MirrorSyncIndex &index) { return index.toJson(); });
    case RecordFile::Keystrokes:
    // Keystrokes are handled by readKeystrokes, and Count is never produced by the modulo in
    // recordReaders.
    case RecordFile::Count: return;
    }
}

// A keystroke journal: every line that reads is written back as itself, and replaying the journal onto
// a sheet keeps every strike inside the grid.
void readKeystrokes(const QByteArray &text) {
    const QList<KeystrokeBatch> batches = readJournal(text);
    for (const KeystrokeBatch &batch : batches)
        require(readJournal(journalLine(batch)) == QList<KeystrokeBatch>{batch}, "a journal line changed on its way");
    // A fresh pageCols × nominalRows sheet with a fixed id and a machine state, ready to take the
    // replayed batches.
    SheetRecord record = newSheetRecord(pageCols, nominalRows, 1, [] { return QStringLiteral("sheet"); });
    record.machine.emplace();
    replayJournal(record, batches);
    sheetText(record.sheet);
}

} // namespace

int recordReaders(const uint8_t *data, size_t size) {
    // An empty input has no selector byte, so there is nothing to read.
    if (size == 0) return 0;
    // With eleven kinds before Count, a first byte of 13 selects kind 2, Placement.
    const auto file = RecordFile(data[0] % uint8_t(RecordFile::Count));
    // Size is at least 1 here, so the text holds the remaining size - 1 bytes and may be empty.
    const QByteArray text(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    try {
        if (file == RecordFile::Keystrokes) readKeystrokes(text);
        else readJsonRecord(file, text);
    } catch (const DamagedFile &) {
        // "file is not a sheet record" and its kin: the clear error the writer is shown.
    }
    // Always 0, as libFuzzer expects. Faults surface as aborts from require, sanitizer reports or
    // exceptions other than DamagedFile, which are not caught here.
    return 0;
}

} // namespace qf::fuzz
