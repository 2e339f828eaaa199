// The unsorted sheets desk of a book whose Unsorted holds 300 full typed sheets (a few glued in
// threes), on a warm store: the time from opening the space to the desk drawn, and to every preview
// filled. Beside them, same-run references: a bare blit of the window's size, and the store's read of
// the 300 sheets' summaries alone.
#include "store_bench_books.h"

#include "book/objects/sheet_view.h"
#include "book/unsorted/unsorted_desk.h"
#include "widget_bench_main.h"

#include <QApplication>
#include <QBoxLayout>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <benchmark/benchmark.h>

namespace {

using namespace qf;

// One size for the shown window and the reference blit, so the blit copies exactly the area the
// desk fills.
constexpr QSize windowSize(1280, 800);

// Members initialize in declaration order: `store` opens on `folder` and `worker`, so those two
// must stay declared above it.
struct UnsortedBook {
    std::unique_ptr<QTemporaryDir> folder = bench::workspaceFolder(false);
    StorageWorker worker;
    std::shared_ptr<WorkspaceStore> store = bench::openStore(folder->path(), worker);
    QString folderName;
    Placement order;
    StackMap stacks;

    UnsortedBook() {
        const Book book = bench::await(store->createBook("Unsorted"));
        folderName = book.folderName;
        std::mt19937 random(1947);
        // The fixed seed gives the same 300 sheets on every run.
        for (int i = 0; i < bench::sheetsPerBook; ++i) {
            SheetRecord sheet = bench::typedSheet(random, QStringLiteral("лист %1").arg(i));
            // Sheets 0, 1 and 2 of every thirty share one stack: for example i = 31 gives
            // "stack-1". Three hundred sheets make 10 stacks of three.
            if (i % 30 < 3) sheet.stackId = QStringLiteral("stack-%1").arg(i / 30);
            if (sheet.stackId) stacks.insert(sheet.id, *sheet.stackId);
            order.unsorted.append(sheet.id);
            // The sheet files go straight into the folder; only the order is saved through the
            // store, listing every sheet as unsorted.
            bench::writePlain(folder->path(), recordFile(folderName, sheetsFolder, sheet.id),
                              writeJson(sheetRecordToJson(sheet)));
        }
        bench::await(store->saveOrder(folderName, order));
        // Reads every summary once, so the timed opens start on a warm store.
        warm();
    }

    // Every summary read once: the store now knows each file by its stamp.
    QList<SheetSummary> warm() { return bench::await(store->loadSheetSummariesOf(folderName, order.unsorted)); }

    BookCallbacks callbacks() {
        BookCallbacks callbacks;
        // The coroutine takes the store, folder, ids and `deliver` as by-value parameters, so its
        // frame holds its own copies after `loadSheetTexts` returns. `deliver` gets the texts
        // keyed by sheet id once the summaries arrive.
        callbacks.loadSheetTexts = [this](QStringList ids, std::function<void(QHash<QString, QString>)> deliver) {
            [](std::shared_ptr<WorkspaceStore> store, QString folder, QStringList ids,
               std::function<void(QHash<QString, QString>)> deliver) -> QCoro::Task<void> {
                QHash<QString, QString> texts;
                const QList<SheetSummary> sheets = co_await store->loadSheetSummariesOf(folder, ids);
                for (const SheetSummary &sheet : sheets) texts.insert(sheet.head.id, sheet.text);
                deliver(std::move(texts));
            }(store, folderName, ids, std::move(deliver));
        };
        return callbacks;
    }
};

UnsortedBook &book() {
    // Built on the first call, then shared by every benchmark below.
    static UnsortedBook generated;
    return generated;
}

struct Window {
    QWidget window;
    Window() {
        window.resize(windowSize);
        // A zero-margin vertical layout lets the added desk fill the whole window.
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        window.show();
    }
};

// An empty desk counts as filled.
bool filled(const UnsortedDesk &desk) {
    for (const SheetView *object : desk.objects())
        if (!object->previewsFilled()) return false;
    return true;
}

// From building the space to its first paint; then, in the same run, to the last preview filled.
void openUnsorted(benchmark::State &state, bool untilFilled) {
    UnsortedBook &books = book();
    Window shown;
    for (auto _ : state) {
        QElapsedTimer clock;
        // The time covers building the desk, activating the layout and a synchronous repaint, plus
        // the wait for previews when `untilFilled` is set.
        clock.start();
        auto *desk = new UnsortedDesk(books.order.unsorted, books.stacks, books.callbacks());
        shown.window.layout()->addWidget(desk);
        shown.window.layout()->activate();
        shown.window.repaint();
        if (untilFilled)
            while (!filled(*desk)) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        // The expected count is 300 − 2 × 10 = 280: two fewer objects for each stack of three.
        if (desk->objects().size() != bench::sheetsPerBook - 2 * (bench::sheetsPerBook / 30))
            state.SkipWithError("unexpected number of objects");
        delete desk;
        // Runs the events still pending before the next iteration builds a new desk.
        QCoreApplication::processEvents();
    }
}

void deskDrawn(benchmark::State &state) { openUnsorted(state, false); }
void everyPreviewFilled(benchmark::State &state) { openUnsorted(state, true); }

void referenceBlit(benchmark::State &state) {
    QPixmap source(windowSize);
    source.fill(Qt::darkGray);
    QImage target(windowSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawPixmap(0, 0, source);
    }
}

void referenceWarmSummaries(benchmark::State &state) {
    UnsortedBook &books = book();
    for (auto _ : state) benchmark::DoNotOptimize(books.warm());
}

} // namespace

BENCHMARK(referenceBlit)->Unit(benchmark::kMillisecond);
BENCHMARK(referenceWarmSummaries)->Unit(benchmark::kMillisecond)->UseRealTime();
// The times come from `SetIterationTime`, not from the framework's own clock.
BENCHMARK(deskDrawn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(everyPreviewFilled)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

int main(int argc, char **argv) {
    return runWidgetBenchmarks(argc, argv);
}
