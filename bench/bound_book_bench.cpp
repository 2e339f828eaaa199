// The bound book of a 300-sheet novel and of a long one of 1000 sheets, every sheet in a chapter: the time
// from opening the space to its first page painted (cold: a store just opened, which reads the sheet
// files), the memory the view holds once scrolled through to the end, and a PDF of the 300 sheets' typed
// pages. Each figure stands beside a same-run reference: reading and parsing one sheet file, the process's
// memory before the view, and drawing the 300 sheet pictures.
#include "store_bench_books.h"

#include "book/book_screen.h"
#include "book/book_session.h"
#include "book/bound/bound_book.h"
#include "book/bound/bound_pages.h"
#include "model/machine/typefaces.h"
#include "storage/sheet_record_read.h"
#include "typewriter/sheet_export.h"
#include "widget_bench_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <map>

#include <unistd.h>

namespace {

using namespace qf;

struct Discard : Downloader {
    void offer(const QString &, const QByteArray &data) override { bytes = data.size(); }
    qsizetype bytes = 0;
};

struct Novel {
    std::unique_ptr<QTemporaryDir> folder = bench::workspaceFolder(false);
    StorageWorker worker;
    Book book;

    explicit Novel(int sheets) {
        const auto store = bench::openStore(folder->path(), worker);
        book = bench::generateBook(*store, folder->path(), "Роман", "маяк", 100, true, sheets);
    }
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

template <class Done>
bool waitUntil(Done done) {
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > 120'000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A book screen with the novel open on the bound space, through a store of its own.
struct BoundScreen {
    Novel &novel;
    std::shared_ptr<WorkspaceStore> store;
    std::shared_ptr<Discard> downloads = std::make_shared<Discard>();
    BookScreen screen;
    BookSession session{screen, {.downloads = downloads, .page = [] { return pageGeometry(cellWidthPx, lineHeightPx); }}};

    explicit BoundScreen(Novel &novel) : novel(novel), store(bench::openStore(novel.folder->path(), novel.worker)) {
        screen.resize(1280, 800);
        screen.show();
    }
    ~BoundScreen() {
        session.close();
        store->close();
    }
    OpenBook load() { return *bench::await(store->loadBook(novel.book.id)); }
    void open(OpenBook book) { session.open(std::move(book), {}, store, spaceBound); }
    void open() { open(load()); }
    BoundPages *pages() const {
        const auto *view = screen.findChild<BoundBook *>();
        return view ? view->pages() : nullptr;
    }
};

void firstPage(benchmark::State &state) {
    Novel &novel = ::novel(int(state.range(0)));
    double figureMs = 0;
    double referenceMs = 0;
    for (auto _ : state) {
        BoundScreen bound(novel);
        OpenBook book = bound.load();
        QElapsedTimer timer;
        timer.start();
        bound.open(std::move(book));
        if (!waitUntil([&] { return bound.pages() && bound.pages()->pageCount() > 0; })) {
            state.SkipWithError("no page arrived");
            return;
        }
        bound.screen.grab();
        figureMs = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(figureMs / 1e3);

        const QString path = novel.folder->path() + u'/' + recordFile(novel.book.folderName, sheetsFolder,
                                                                     bound.session.openBook()->order.byScene[0].sheetIds[0]);
        timer.restart();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const std::optional<SheetSummary> summary = sheetSummaryFromText(path, file.readAll());
        referenceMs = double(timer.nsecsElapsed()) / 1e6;
        if (!summary) state.SkipWithError("reference sheet unreadable");
    }
    state.counters["ref_read_parse_one_sheet_ms"] = referenceMs;
    state.counters["ratio"] = referenceMs > 0 ? figureMs / referenceMs : 0; // of the last run
}

void scrolledToTheEnd(benchmark::State &state) {
    Novel &novel = ::novel(int(state.range(0)));
    for (auto _ : state) {
        const double before = residentMb();
        BoundScreen bound(novel);
        bound.open();
        if (!waitUntil([&] { return bound.pages() && !bound.pages()->isLoading(); })) {
            state.SkipWithError("the body never finished loading");
            return;
        }
        auto *scroll = qobject_cast<QScrollArea *>(bound.screen.drawing());
        QScrollBar *bar = scroll->verticalScrollBar();
        QElapsedTimer timer;
        timer.start();
        int frames = 0;
        for (int value = 0; value < bar->maximum(); value += 400, ++frames) {
            bar->setValue(value);
            scroll->viewport()->repaint();
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["pages"] = double(bound.pages()->pageCount());
        state.counters["frame_ms"] = double(timer.nsecsElapsed()) / 1e6 / frames;
        const double after = residentMb();
        state.counters["ref_rss_before_mb"] = before;
        state.counters["rss_growth_mb"] = after - before;
        state.counters["rss_ratio"] = before > 0 ? after / before : 0;
    }
}

void pdfExport(benchmark::State &state) {
    Novel &novel = ::novel(bench::sheetsPerBook);
    for (auto _ : state) {
        BoundScreen bound(novel);
        bound.open();
        QElapsedTimer timer;
        timer.start();
        bound.session.exportPdf();
        if (!waitUntil([&] { return !bound.session.exports().progress(); }) || bound.downloads->bytes == 0) {
            state.SkipWithError("no PDF was offered");
            return;
        }
        const double pdfS = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(pdfS);
        state.counters["pdf_mb"] = double(bound.downloads->bytes) / (1024 * 1024);

        // Reference: the same sheets drawn as pictures, one after another, on this thread.
        const OpenBook &book = *bound.session.openBook();
        timer.restart();
        for (const SceneSheets &chapter : book.order.byScene)
            for (const QString &id : chapter.sheetIds)
                if (auto record = bench::await(bound.store->loadSheet(book.book.folderName, id)))
                    sheetImage(record->sheet, cellWidthPx, defaultTypeface);
        const double referenceS = double(timer.nsecsElapsed()) / 1e9;
        state.counters["ref_png_all_sheets_s"] = referenceS;
        state.counters["ratio"] = referenceS > 0 ? pdfS / referenceS : 0;
    }
}

// Memory first, before other runs have grown the heap that it would reuse.
BENCHMARK(scrolledToTheEnd)->ArgName("sheets")->Arg(bench::epicSheetsPerBook)->Arg(bench::sheetsPerBook)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(firstPage)->ArgName("sheets")->Arg(bench::sheetsPerBook)->Arg(bench::epicSheetsPerBook)->Iterations(3)
    ->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(pdfExport)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return runWidgetBenchmarks(argc, argv);
}
