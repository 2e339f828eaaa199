// A timed save of a book of 300 sheets, and of a long novel's 1000: one letter more on the sheet in the
// machine, then everything the frame's save writes, the statistics and the Markdown mirror included.
// on_disk:0 keeps the workspace in memory (the store's own work); on_disk:1 on the disk, where every
// flush waits for the device. A save should not grow with the book.
// The counters split the average save into its steps, in milliseconds; the CPU time is the whole
// process's, the storage worker's included. The reference is the least a save can do: the live
// sheet's record laid out and written once, in the same folder.
#include "bench_reference.h"
#include "store_bench_books.h"

#include "storage/sheet_summary.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>

namespace {

using namespace qf;

// Milliseconds spent in each step, summed over the saves.
struct Steps {
    double sheet = 0;
    double records = 0;
    double statistics = 0;
    double mirror = 0;
};

struct OpenWorkspace {
    std::unique_ptr<QTemporaryDir> folder;
    StorageWorker worker;
    std::shared_ptr<WorkspaceStore> store;
    OpenBook open;
    SheetRecord live;
    Steps steps;
};

// Adds the time since the last lap to `step`.
void lap(QElapsedTimer &clock, double &step) {
    step += double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
}

// The frame's persist callback, with the sheet in the machine written too.
QCoro::Task<void> persist(OpenWorkspace *workspace) {
    WorkspaceStore &store = *workspace->store;
    OpenBook &open = workspace->open;
    const QString folder = open.book.folderName;
    Steps &steps = workspace->steps;
    QElapsedTimer clock;
    clock.start();
    workspace->live = co_await store.saveSheet(folder, workspace->live, false);
    lap(clock, steps.sheet);
    const QList<SheetSummary> sheets = co_await store.loadSheetSummaries(folder, open.order);
    refreshPreview(open.book, textsOf(sheets), open.book.spark.text);
    lap(clock, steps.statistics);
    open.book = co_await store.saveBook(open.book, false);
    co_await store.saveStructure(folder, open.structure, false);
    co_await store.saveOrder(folder, open.order, false);
    co_await store.saveDesk(folder, open.desk, false);
    co_await store.saveJournal(folder, open.journal, false);
    lap(clock, steps.records);
    co_await store.writeMirrors(folder);
    lap(clock, steps.mirror);
}

void typeOneLetter(SheetRecord &sheet, int typed) {
    sheet.sheet.imprint(69, 10 + typed % 72, {QStringLiteral("ж"), 0.72, 0, 0, 0, 0.9, Ribbon::Black});
}

bench::Times writeOneSheet(const QString &root, const SheetRecord &sheet, int runs) {
    return bench::timesOf(runs, [&] {
        bench::writePlain(root, QStringLiteral("reference.json"), writeJson(sheetRecordToJson(sheet)));
    });
}

void timedSave(benchmark::State &state) {
    OpenWorkspace workspace;
    workspace.folder = bench::workspaceFolder(state.range(0) == 1);
    workspace.store = bench::openStore(workspace.folder->path(), workspace.worker);
    WorkspaceStore &store = *workspace.store;
    const Book book =
        bench::generateBook(store, workspace.folder->path(), "Роман", "маяк", 100, false, int(state.range(1)));
    workspace.open = *bench::await(store.loadBook(book.id));
    workspace.live = *bench::await(store.loadSheet(book.folderName, workspace.open.order.unsorted.first()));
    store.beginSheetVisit(workspace.live.id);
    store.watch([&workspace] { return persist(&workspace); });

    int typed = 0;
    typeOneLetter(workspace.live, typed++); // the visit's one revision, before the measured saves
    store.markDirty();
    bench::await(store.flush());
    workspace.steps = {};
    bench::Times times;
    bench::Stopwatch clock;
    for (auto _ : state) {
        clock.start();
        typeOneLetter(workspace.live, typed++);
        store.markDirty();
        bench::await(store.flush());
        clock.stop(times);
    }
    bench::reportAgainst(state, times, writeOneSheet(workspace.folder->path(), workspace.live, int(times.cpu.size())));
    if (!workspace.live.variantOf) state.SkipWithError("the sheet was not saved");
    const auto average = [](double ms) { return benchmark::Counter(ms, benchmark::Counter::kAvgIterations); };
    state.counters["sheet_ms"] = average(workspace.steps.sheet);
    state.counters["records_ms"] = average(workspace.steps.records);
    state.counters["statistics_ms"] = average(workspace.steps.statistics);
    state.counters["mirror_ms"] = average(workspace.steps.mirror);
}

} // namespace

BENCHMARK(timedSave)->ArgNames({"on_disk", "sheets"})->Args({0, bench::sheetsPerBook})->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(timedSave)->ArgNames({"on_disk", "sheets"})->Args({1, bench::sheetsPerBook})->Iterations(5)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(timedSave)->ArgNames({"on_disk", "sheets"})->Args({0, bench::epicSheetsPerBook})->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()->UseRealTime();

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
