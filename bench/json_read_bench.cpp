// How fast a full sheet record is read back: the parser choice for the largest files of a workspace.
#include "bench_reference.h"
#include "storage/json_read.h"
#include "storage/record_json.h"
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
qf::bench::Times bareParse(int runs) {
    simdjson::dom::parser parser;
    return qf::bench::timesOf(runs, [&] {
        simdjson::dom::element root;
        if (parser.parse(sheetText().constData(), size_t(sheetText().size())).get(root)) throw std::runtime_error("parse");
        benchmark::DoNotOptimize(root);
    });
}

// The way a sheet file is read: straight into the record.
void readSheetRecord(benchmark::State &state) {
    qf::bench::Times times;
    qf::bench::Stopwatch clock;
    for (auto _ : state) {
        clock.start();
        benchmark::DoNotOptimize(qf::sheetRecordFromText(QStringLiteral("sheet.json"), sheetText()));
        clock.stop(times);
    }
    state.SetBytesProcessed(state.iterations() * sheetText().size());
    qf::bench::reportAgainst(state, times, bareParse(int(times.cpu.size())));
}

} // namespace

BENCHMARK(parseWithNlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(parseWithSimdjson)->Unit(benchmark::kMillisecond);
BENCHMARK(readSheetRecord)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
