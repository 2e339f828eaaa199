// A timed save of a 300-sheet book: one letter more on the sheet in the machine, then everything the
// frame's save writes, the statistics and the Markdown mirror included. Arg 0: workspace in memory
// (the store's own work); arg 1: on the disk, where every write waits for the device.
#include "store_bench_books.h"

#include <benchmark/benchmark.h>
#include <QElapsedTimer>

namespace {

using namespace qf;

struct OpenWorkspace {
    std::unique_ptr<QTemporaryDir> folder;
    StorageWorker worker;
    std::shared_ptr<WorkspaceStore> store;
    OpenBook open;
    SheetRecord live;
};

// The frame's persist callback, with the sheet in the machine written too.
QCoro::Task<void> persist(OpenWorkspace *workspace) {
    WorkspaceStore &store = *workspace->store;
    OpenBook &open = workspace->open;
    const QString folder = open.book.folderName;
    QElapsedTimer t; t.start();
    workspace->live = co_await store.saveSheet(folder, workspace->live, false);
    fprintf(stderr, "sheet %lld ", t.restart());
    open.book = co_await store.saveBook(open.book, false);
    co_await store.saveStructure(folder, open.structure, false);
    co_await store.saveOrder(folder, open.order, false);
    co_await store.saveDesk(folder, open.desk, false);
    co_await store.saveJournal(folder, open.journal, false);
    fprintf(stderr, "records %lld ", t.restart());
    open.book = co_await store.refreshBookStats(open.book, open.order);
    fprintf(stderr, "stats %lld ", t.restart());
    co_await store.writeMirrors(folder);
    fprintf(stderr, "mirror %lld\n", t.restart());
}

void typeOneLetter(SheetRecord &sheet, int typed) {
    sheet.sheet.imprint(69, 10 + typed % 72, {QStringLiteral("ж"), 0.72, 0, 0, 0, 0.9, Ribbon::Black});
}

void timedSave(benchmark::State &state) {
    OpenWorkspace workspace;
    workspace.folder = bench::workspaceFolder(state.range(0) == 1);
    workspace.store = bench::openStore(workspace.folder->path(), workspace.worker);
    WorkspaceStore &store = *workspace.store;
    const Book book = bench::generateBook(store, workspace.folder->path(), "Роман", "маяк", 100);
    workspace.open = *bench::await(store.loadBook(book.id));
    workspace.live = *bench::await(store.loadSheet(book.folderName, workspace.open.order.unsorted.first()));
    store.beginSheetVisit(workspace.live.id);
    store.watch([&workspace] { return persist(&workspace); });

    int typed = 0;
    typeOneLetter(workspace.live, typed++); // the visit's one revision, before the measured saves
    store.markDirty();
    bench::await(store.flush());
    for (auto _ : state) {
        typeOneLetter(workspace.live, typed++);
        store.markDirty();
        bench::await(store.flush());
    }
    if (!workspace.live.variantOf) state.SkipWithError("the sheet was not saved");
}

} // namespace

BENCHMARK(timedSave)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(timedSave)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
