// Opening a book to its first screen, as the library does: the book's records read, its figures brought up
// to date from every sheet, its cut records read, then the book screen drawn on its title page. Cold: a
// store just opened, as at the first opening after a start (the files are in the system's cache); warm: a
// store that has opened the book before. Settled: until the reads the screen set off (the stacks) have
// ended too. For a book of 300 sheets and a long novel of 1000; beside it the memory the opening kept. The
// same-run reference: one of the book's sheet files read and parsed.
#include "bench_reference.h"
#include "store_bench_books.h"

#include "book/book_screen.h"
#include "book/book_session.h"
#include "widget_bench_main.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <map>

#include <unistd.h>

namespace {

using namespace qf;

struct Novel {
    std::unique_ptr<QTemporaryDir> folder = bench::workspaceFolder(false);
    StorageWorker worker;
    Book book;

    explicit Novel(int sheets) {
        const auto store = bench::openStore(folder->path(), worker);
        book = bench::generateBook(*store, folder->path(), "Роман", "маяк", 100, false, sheets);
    }
    std::shared_ptr<WorkspaceStore> openStore() { return bench::openStore(folder->path(), worker); }
};

// The novel of `sheets` sheets, made once a run.
Novel &novel(int sheets) {
    static std::map<int, std::unique_ptr<Novel>> made;
    std::unique_ptr<Novel> &novel = made[sheets];
    if (!novel) novel = std::make_unique<Novel>(sheets);
    return *novel;
}

double residentMb() {
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

struct ShownScreen {
    BookScreen screen;
    BookSession session{screen, {}};

    ShownScreen() {
        screen.resize(1280, 800);
        screen.show();
        QCoreApplication::processEvents();
    }
    ~ShownScreen() { session.close(); }
};

// The program's opening of a book up to its screen (a typing journal to recover is not part of it here:
// the benchmark's books have none).
void openBook(BookSession &session, const std::shared_ptr<WorkspaceStore> &store, const QString &bookId) {
    OpenBook book = *bench::await(store->loadBook(bookId));
    book.book = bench::await(store->refreshBookStats(book.book, book.order));
    QList<CutRecord> cuts = bench::await(store->loadCut(book.book.folderName));
    session.open(std::move(book), std::move(cuts), store);
}

bench::Times readOneSheet(const QString &path, int runs) {
    simdjson::dom::parser parser;
    return bench::timesOf(runs, [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read");
        const QByteArray bytes = file.readAll();
        simdjson::dom::element root;
        if (parser.parse(bytes.constData(), size_t(bytes.size())).get(root)) throw std::runtime_error("parse");
    });
}

void openToFirstScreen(benchmark::State &state) {
    Novel &novel = ::novel(int(state.range(0)));
    const bool warm = state.range(1) == 1;
    std::shared_ptr<WorkspaceStore> warmStore;
    if (warm) {
        warmStore = novel.openStore();
        ShownScreen first;
        openBook(first.session, warmStore, novel.book.id);
    }
    bench::Times times;
    bench::Stopwatch clock;
    std::vector<double> settledMs;
    double growthMb = 0;
    QString sheetPath;
    for (auto _ : state) {
        ShownScreen shown;
        const std::shared_ptr<WorkspaceStore> store = warm ? warmStore : novel.openStore();
        const double before = residentMb();
        QElapsedTimer settled;
        settled.start();
        clock.start();
        openBook(shown.session, store, novel.book.id);
        shown.screen.grab();
        clock.stop(times);
        // The worker takes its work in turn: once this read is done, so are those the screen set off.
        bench::await(store->loadCut(novel.book.folderName));
        QCoreApplication::processEvents();
        settledMs.push_back(double(settled.nsecsElapsed()) / 1e6);
        growthMb = residentMb() - before;
        state.SetIterationTime(times.wall.back() / 1e3);

        const OpenBook *open = shown.session.openBook();
        if (!open || open->book.sheetCount != state.range(0)) state.SkipWithError("the book did not open whole");
        else sheetPath = novel.folder->path() + u'/' +
                         recordFile(novel.book.folderName, sheetsFolder, open->order.byScene[0].sheetIds[0]);
        if (!warm) store->close();
    }
    if (sheetPath.isEmpty()) return;
    bench::reportAgainst(state, times, readOneSheet(sheetPath, int(times.cpu.size())));
    state.counters["settled_ms"] = bench::medianOf(settledMs);
    state.counters["rss_growth_mb"] = growthMb; // of the last run
}

} // namespace

BENCHMARK(openToFirstScreen)->ArgNames({"sheets", "warm"})->ArgsProduct({{bench::sheetsPerBook, bench::epicSheetsPerBook}, {0, 1}})
    ->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return runWidgetBenchmarks(argc, argv);
}
