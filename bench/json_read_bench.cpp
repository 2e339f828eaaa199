// How fast records are read back: a full sheet record, the largest file of a workspace, and the
// book's other records read at every opening and every mirror pass.
#include "bench_reference.h"
#include "storage/json_read.h"
#include "storage/record_json.h"
#include "storage/record_read.h"
#include "storage/sheet_record_read.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <random>

namespace {

QByteArray fullSheetRecordText() {
    std::mt19937 random(1947);
    std::uniform_real_distribution<double> jitter(-0.6, 0.6);
    qf::SheetRecord record = qf::newSheetRecord();
    for (int row = 0; row < record.sheet.rows(); ++row)
        for (int col = 0; col < record.sheet.cols(); ++col)
            for (int layer = 0; layer < 2; ++layer)
                record.sheet.imprint(row, col,
                                     {QString(QChar(u'a' + (row + col) % 26)), 0.8 + jitter(random) / 3, jitter(random),
                                      jitter(random), jitter(random), 0.9 + jitter(random) / 10, qf::Ribbon::Black});
    return qf::writeJson(qf::sheetRecordToJson(record));
}

const QByteArray &sheetText() {
    static const QByteArray text = fullSheetRecordText();
    return text;
}

void parseWithNlohmann(benchmark::State &state) {
    for (auto _ : state) benchmark::DoNotOptimize(qf::parseJson(sheetText()));
    state.SetBytesProcessed(state.iterations() * sheetText().size());
}

// Through a JSON tree, as records other than sheets are read.
void parseWithSimdjson(benchmark::State &state) {
    for (auto _ : state) benchmark::DoNotOptimize(qf::parseRecordJson(sheetText()));
    state.SetBytesProcessed(state.iterations() * sheetText().size());
}

// The reference: simdjson's bare parse of the same bytes, its parser kept between parses.
qf::bench::Times bareParse(const QByteArray &text, int runs) {
    simdjson::dom::parser parser;
    return qf::bench::timesOf(runs, [&] {
        simdjson::dom::element root;
        if (parser.parse(text.constData(), size_t(text.size())).get(root)) throw std::runtime_error("parse");
        benchmark::DoNotOptimize(root);
    });
}

// The records of a long novel: its book record, forty chapters in five parts, two hundred notes on the desk.
const QByteArray &bookText() {
    static const QByteArray text = [] {
        qf::Book book = qf::newBook("Роман", "Война и мир", 1700000000000);
        book.preview = QString(qf::previewLength, u'ж');
        book.lastPlace.sceneId = qf::randomId();
        book.lastPlace.sheetId = qf::randomId();
        book.manuscriptChars = 812345;
        book.workingTitle = "Рабочее название";
        return qf::writeJson(qf::bookToJson(book));
    }();
    return text;
}

const QByteArray &outlineText() {
    static const QByteArray text = [] {
        qf::Outline outline;
        for (int part = 0; part < 5; ++part) {
            const QString partId = qf::randomId();
            outline.append({partId, "part", "Часть " + QString::number(part + 1), "", "", std::nullopt, double(part)});
            for (int chapter = 0; chapter < 8; ++chapter)
                outline.append({qf::randomId(), "chapter", "Глава " + QString::number(chapter + 1),
                                "Что глава должна сделать", "Что в ней меняется", partId, double(chapter)});
        }
        return qf::writeJson(qf::outlineToJson(outline));
    }();
    return text;
}

const QByteArray &deskText() {
    static const QByteArray text = [] {
        qf::Desk desk;
        for (int note = 0; note < 200; ++note)
            desk.items.append({qf::randomId(), "note", 40.0 * (note % 20), 30.0 * (note / 20), 1.5, "yellow",
                               "Заметка о герое и его сомнениях, номер " + QString::number(note), {"герой", "сюжет"},
                               qf::randomId(), std::nullopt, std::nullopt, 1700000000000 + note});
        for (int link = 1; link < 200; link += 2)
            desk.links.append({qf::randomId(), desk.items[link - 1].id, desk.items[link].id, "e", "w"});
        return qf::writeJson(qf::deskToJson(desk));
    }();
    return text;
}

// A record read straight into the model by `read`, against the bare parse of its text; beside them the
// reading through a JSON tree by `fromJson`, the way these records were read before.
template <class Read, class FromJson>
void readRecord(benchmark::State &state, const QByteArray &(*text)(), Read read, FromJson fromJson) {
    qf::bench::Times times;
    qf::bench::Stopwatch clock;
    for (auto _ : state) {
        clock.start();
        benchmark::DoNotOptimize(read(QStringLiteral("record.json"), text()));
        clock.stop(times);
    }
    state.SetBytesProcessed(state.iterations() * text().size());
    const int runs = int(times.cpu.size());
    qf::bench::reportAgainst(state, times, bareParse(text(), runs));
    const qf::bench::Times tree =
        qf::bench::timesOf(runs, [&] { benchmark::DoNotOptimize(fromJson(qf::parseRecordJson(text()))); });
    state.counters["tree_cpu_ms"] = qf::bench::medianOf(tree.cpu);
}

// The same page laid out otherwise than the program writes it, as an outside edit may leave it: read
// through the parser's whole document.
const QByteArray &otherwiseLaidOutText() {
    static const QByteArray text = qf::writeJson(qf::parseJson(sheetText()), qf::JsonLayout::Compact);
    return text;
}

// The way a sheet file is read: straight into the record.
void readSheetRecord(benchmark::State &state, const QByteArray &(*text)()) {
    qf::bench::Times times;
    qf::bench::Stopwatch clock;
    for (auto _ : state) {
        clock.start();
        benchmark::DoNotOptimize(qf::sheetRecordFromText(QStringLiteral("sheet.json"), text()));
        clock.stop(times);
    }
    state.SetBytesProcessed(state.iterations() * text().size());
    qf::bench::reportAgainst(state, times, bareParse(text(), int(times.cpu.size())));
}

} // namespace

BENCHMARK(parseWithNlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(parseWithSimdjson)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readSheetRecord, asWritten, sheetText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readSheetRecord, laidOutOtherwise, otherwiseLaidOutText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readRecord, book, bookText, qf::bookFromText, qf::bookFromJson)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readRecord, outline, outlineText, qf::outlineFromText, qf::outlineFromJson)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readRecord, desk, deskText, qf::deskFromText, qf::deskFromJson)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
