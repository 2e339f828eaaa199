// The 300-sheet novel exported as a manuscript (DOCX, ODT, EPUB): the time from the export's start to
// the file offered, beside the text export of the same book measured in the same run as its reference
// (both after one text export has warmed the store's cache of sheet texts, as the open bound book has).
#include "store_bench_books.h"

#include "book/bound/bound_exports.h"
#include "model/machine/typefaces.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <ctime>

namespace {

using namespace qf;

struct Discard : Downloader {
    void offer(const QString &name, const QByteArray &data) override {
        offeredName = name;
        bytes = data.size();
    }
    QString offeredName;
    qsizetype bytes = 0;
};

struct Novel {
    std::unique_ptr<QTemporaryDir> folder = bench::workspaceFolder(false);
    StorageWorker worker;
    Book book;

    Novel() {
        const auto store = bench::openStore(folder->path(), worker);
        book = bench::generateBook(*store, folder->path(), "Роман", "маяк", 100, true);
        store->close();
    }
};

Novel &novel() {
    static Novel generated;
    return generated;
}

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Seconds from the start of `run` to its end, and the processor time all threads spent meanwhile (the
// figure that holds on a machine busy with other work).
struct Spent {
    double wall = 0;
    double processor = 0;
};

Spent timed(const std::function<QCoro::Task<void>()> &run) {
    const double before = processSeconds();
    QElapsedTimer timer;
    timer.start();
    bench::await(run());
    return {double(timer.nsecsElapsed()) / 1e9, processSeconds() - before};
}

void manuscriptExport(benchmark::State &state) {
    const auto format = ManuscriptFormat(state.range(0));
    state.SetLabel(extensionOf(format).toStdString());
    novel();
    for (auto _ : state) {
        const auto store = bench::openStore(novel().folder->path(), novel().worker);
        const OpenBook book = *bench::await(store->loadBook(novel().book.id));
        const auto downloads = std::make_shared<Discard>();
        bool failed = false;
        BoundExports exports(downloads, [&](std::exception_ptr) { failed = true; });
        bench::await(exports.exportText(store, book));

        const Spent text = timed([&] { return exports.exportText(store, book); });
        const qsizetype textBytes = downloads->bytes;
        const Spent manuscript =
            timed([&] { return exports.exportManuscript(store, book, format, defaultTypeface, {}); });
        if (failed || !downloads->offeredName.endsWith(extensionOf(format))) {
            state.SkipWithError("the manuscript was not offered");
            return;
        }
        state.SetIterationTime(manuscript.wall);
        state.counters["file_mb"] = double(downloads->bytes) / (1024 * 1024);
        state.counters["cpu_ms"] = manuscript.processor * 1000;
        state.counters["ref_txt_export_ms"] = text.wall * 1000;
        state.counters["ref_txt_cpu_ms"] = text.processor * 1000;
        state.counters["ref_txt_mb"] = double(textBytes) / (1024 * 1024);
        state.counters["times_txt"] = manuscript.wall / text.wall;
        state.counters["cpu_times_txt"] = manuscript.processor / text.processor;
        store->close();
    }
}

BENCHMARK(manuscriptExport)
    ->ArgName("format")
    ->Arg(int(ManuscriptFormat::Docx))
    ->Arg(int(ManuscriptFormat::Odt))
    ->Arg(int(ManuscriptFormat::Epub))
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
