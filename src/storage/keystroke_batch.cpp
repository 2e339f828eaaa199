/*
 * Turns keystroke batches into journal lines and back, and replays them onto a sheet record.
 * journalLine writes one compact JSON object per line with seq first, which lets lineSequence read
 * the sequence from the raw text without parsing. readJournal parses each line and drops any that
 * fail. replayJournal imprints only the strikes a cell does not already hold, so replaying partly
 * saved typing adds just the rest.
 */
#include "storage/keystroke_batch.h"

namespace qf {

namespace {

// The exact prefix that journalLine's compact layout produces when seq is the first key.
constexpr QByteArrayView sequenceKey = "{\"seq\":";

// A number beyond its field's range is no line of ours: std::bad_optional_access skips the line.
int intField(const Json &line, const char *key) { return intOf(line.at(key)).value(); }

JournalStrike strikeFromLine(const Json &value) {
    return {value.at("row").get<double>(), intField(value, "col"), intField(value, "n"), strikeFromJson(value.at("strike"))};
}

} // namespace

QByteArray journalLine(const KeystrokeBatch &batch) {
    Json strikes = Json::array();
    for (const JournalStrike &s : batch.strikes)
        strikes.push_back(Json{{"row", s.row}, {"col", s.col}, {"n", s.index}, {"strike", strikeToJson(s.strike)}});
    const Json line{{"seq", batch.sequence}, {"row", batch.row}, {"col", batch.col}, {"strikes", std::move(strikes)}};
    return writeJson(line, JsonLayout::Compact) + '\n';
}

quint64 lineSequence(const QByteArray &line) {
    if (!line.startsWith(sequenceKey)) return 0;
    // Example: a line starting {"seq":42,"row": gives the text between the prefix and the first
    // comma, "42", hence 42; text that does not convert gives 0.
    const qsizetype end = line.indexOf(',', sequenceKey.size());
    bool ok = false;
    const quint64 sequence = line.mid(sequenceKey.size(), end - sequenceKey.size()).toULongLong(&ok);
    return ok ? sequence : 0;
}

QList<KeystrokeBatch> readJournal(const QByteArray &text) {
    QList<KeystrokeBatch> batches;
    for (const QByteArray &line : text.split('\n')) {
        if (line.trimmed().isEmpty()) continue;
        try {
            const Json value = parseJson(line);
            // A sequence that is not an unsigned whole number marks the line as not one of ours.
            if (!value.at("seq").is_number_unsigned()) continue;
            KeystrokeBatch batch{value.at("seq").get<quint64>(), {}, value.at("row").get<double>(),
                                 intField(value, "col")};
            // A bad strike throws out of the whole line, so a batch is kept entirely or not at
            // all.
            for (const Json &strike : value.at("strikes")) batch.strikes.append(strikeFromLine(strike));
            batches.append(std::move(batch));
        } catch (const std::exception &) {
            // A line cut short, or not one of ours: skipped.
        }
    }
    return batches;
}

int replayJournal(SheetRecord &record, const QList<KeystrokeBatch> &batches) {
    int recovered = 0;
    for (const KeystrokeBatch &batch : batches) {
        for (const JournalStrike &s : batch.strikes) {
            // Example: a cell holding 3 strikes skips journal strikes with index 0 to 2 and
            // imprints the one with index 3.
            if (record.sheet.get(s.row, s.col).size() > s.index) continue; // saved already
            record.sheet.imprint(s.row, s.col, s.strike);
            if (s.strike.color != Ribbon::Correction && !s.strike.ch.trimmed().isEmpty()) ++recovered;
        }
    }
    if (!batches.isEmpty() && record.machine) {
        record.machine->row = batches.last().row;
        record.machine->col = batches.last().col;
    }
    // The machine's sheet is replaced by the record's, even when there were no batches to replay.
    if (record.machine) record.machine->sheet = record.sheet;
    return recovered;
}

} // namespace qf
