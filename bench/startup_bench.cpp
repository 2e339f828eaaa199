// Start-up to the library: the frame built in the program's window on a workspace remembered from an
// earlier run (twelve books with outlines and typed sheets, two of them shelved), timed until the
// library has been painted. Beside it, what finding out whether the program already runs adds to a
// start (its network library is loaded anyway, by the sound's multimedia library). The reference: a
// bare main window with one label, shown and painted the same way.
#include "bench_reference.h"
#include "store_bench_books.h"

#include "app/app_frame.h"
#include "theme/application_look.h"
#include "shell/builtin_fonts.h"
#include "shell/main_window.h"
#include "shell/single_program.h"
#include "shell/platform/chooser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <benchmark/benchmark.h>

namespace {

using namespace qf;

constexpr int books = 12;
constexpr int sheetsPerLibraryBook = 20;

class NoChooser : public Chooser {
public:
    QFuture<QStringList> open(const ChooserRequest &) override { return QtFuture::makeReadyFuture(QStringList()); }
};

void prepareWorkspace(const QString &root) {
    StorageWorker worker;
    const std::shared_ptr<WorkspaceStore> store = bench::openStore(root, worker);
    std::mt19937 random(1947);
    for (int b = 0; b < books; ++b) {
        const Book created = bench::await(store->createBook(QStringLiteral("Рукопись %1").arg(b + 1)));
        const QString &folder = created.folderName;
        const QString partId = randomId();
        Outline outline{{partId, QString(kindPart), QStringLiteral("Часть"), {}, {}, std::nullopt, 0}};
        for (int c = 0; c < 4; ++c)
            outline.append({randomId(), QString(kindScene), QStringLiteral("Глава %1").arg(c + 1), {}, {}, partId, 0});
        outline = normalizeStructure(outline);
        Placement order;
        for (int s = 0; s < sheetsPerLibraryBook; ++s) {
            SheetRecord sheet = bench::typedSheet(random, QStringLiteral("лист"));
            sheet.sceneId = outline[1 + s % 4].id;
            order.listOf(*sheet.sceneId).append(sheet.id);
            bench::await(store->saveSheet(folder, sheet));
        }
        bench::await(store->saveStructure(folder, outline, false));
        bench::await(store->saveOrder(folder, order));
        Book book = *bench::await(store->loadBookMeta(created.id));
        book.lastPlace.sceneId = outline[1].id;
        bench::await(store->refreshBookStats(bench::await(store->saveBook(book, false)), order));
        if (b < 2) bench::await(store->setShelved(created.id, true));
    }
}

bench::Times bareWindows(int runs) {
    return bench::timesOf(runs, [] {
        QMainWindow window;
        window.setCentralWidget(new QLabel(QStringLiteral("Library")));
        window.show();
        window.repaint();
    });
}

void startToLibrary(benchmark::State &state) {
    const auto workspace = bench::workspaceFolder(false);
    prepareWorkspace(workspace->path());
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    QDir().mkpath(appDataFolder());
    bench::writePlain(appDataFolder(), QStringLiteral("workspace.json"),
                      QStringLiteral(R"({"rootPath":"%1"})").arg(workspace->path()).toUtf8());
    NoChooser chooser;

    bench::Times times;
    bench::Stopwatch stopwatch;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        stopwatch.start();
        auto window = std::make_unique<MainWindow>();
        auto *frame = new AppFrame({chooser, appDataFolder()});
        window->setCentralWidget(frame);
        window->show();
        bench::await(frame->start());
        window->repaint();
        stopwatch.stop(times);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (frame->screen() != AppFrame::Screen::Library) {
            state.SkipWithError("the library was not shown");
            return;
        }
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    bench::reportAgainst(state, times, bareWindows(int(times.cpu.size())));
}

// A folder inside the runtime folder, where the program claims its place: usually a memory file system,
// where the lock file's sync to disk costs nothing.
QTemporaryDir inRuntimeFolder() { return QTemporaryDir(runtimeFolder() + QStringLiteral("/bench-XXXXXX")); }

// Taking the place of the running program in an empty runtime folder: the lock file and the socket.
void claimTheRunningPlace(benchmark::State &state) {
    const QTemporaryDir runtime = inRuntimeFolder();
    for (auto _ : state) {
        SingleProgram single(runtime.path());
        if (single.claim() != SingleProgram::Claim::Owner) state.SkipWithError("the place was not taken");
    }
}

// Reference: one file made, written and removed in the same folder.
void referenceFileMadeAndRemoved(benchmark::State &state) {
    const QTemporaryDir runtime = inRuntimeFolder();
    for (auto _ : state) {
        QFile file(runtime.path() + QStringLiteral("/reference"));
        file.open(QIODevice::WriteOnly);
        file.write("12345\n");
        file.close();
        file.remove();
    }
}

BENCHMARK(claimTheRunningPlace)->Unit(benchmark::kMicrosecond);
BENCHMARK(referenceFileMadeAndRemoved)->Unit(benchmark::kMicrosecond);
BENCHMARK(startToLibrary)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerBuiltinFonts();
    theme::applyApplicationLook(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
