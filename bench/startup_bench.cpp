// Start-up: the program started as a process of its own, timed until its first screen has been painted (it
// writes "painted" and the processor time it used until then, and ends: shell/after_paint.h), on an empty
// workspace and on one of twelve books with outlines and typed sheets. The reference: a bare Qt Widgets window
// of the same size, started and timed the same way. Starts of the two alternate, so that a change in the
// machine's load falls on both. Under Xvfb when DISPLAY is set, on the offscreen platform otherwise.
// QUIREFOLD_BENCH_PROGRAM names another build of the program to time (an earlier one, for a before and after).
#include "bench_reference.h"
#include "store_bench_books.h"

#include "shell/platform/app_identifier.h"

#include <QCoreApplication>
#include <QProcess>
#include <benchmark/benchmark.h>

namespace {

using namespace qf;

constexpr int starts = 15;
constexpr int books = 12;
constexpr int sheetsPerLibraryBook = 20;

void fillWorkspace(const QString &root) {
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

// A home of its own for the started programs: their data folder remembers `workspace`, and the
// runtime folder, where the program claims its place, is theirs alone.
class Home {
public:
    explicit Home(const QString &workspace) {
        const QString home = m_folder.path();
        for (const char *folder : {"data", "config", "runtime"}) QDir().mkpath(home + u'/' + QLatin1String(folder));
        QFile(home + QStringLiteral("/runtime")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                  QFileDevice::ExeOwner);
        bench::writePlain(home + QStringLiteral("/data/") + appIdentifier, QStringLiteral("workspace.json"),
                          QStringLiteral(R"({"rootPath":"%1"})").arg(workspace).toUtf8());
        m_environment.insert(QStringLiteral("HOME"), home);
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), qEnvironmentVariableIsEmpty("DISPLAY")
                                                                        ? QStringLiteral("offscreen")
                                                                        : QStringLiteral("xcb"));
        m_environment.insert(QStringLiteral("QUIREFOLD_QUIT_AFTER_FIRST_SCREEN"), QStringLiteral("1"));
    }
    const QProcessEnvironment &environment() const { return m_environment; }

private:
    QTemporaryDir m_folder;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
};

// One start: the wall time until the program said it painted, and the processor time it says it used until
// then. What it does after the first screen, ending included, is not the start's.
void timeStart(const QString &program, const Home &home, bench::Times &into) {
    QProcess process;
    process.setProcessEnvironment(home.environment());
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    while (!process.canReadLine())
        if (!process.waitForReadyRead(60000))
            throw std::runtime_error(program.toStdString() + " painted nothing: " +
                                     process.readAllStandardError().toStdString());
    const double wall = double(clock.nsecsElapsed()) / 1e6;
    const QList<QByteArray> said = process.readLine().trimmed().split(' ');
    bool isNumber = false;
    const double cpu = said.size() == 2 && said[0] == "painted" ? said[1].toDouble(&isNumber) : 0;
    if (!isNumber) throw std::runtime_error(program.toStdString() + " did not say what its start cost");
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " did not end well");
    into.wall.push_back(wall);
    into.cpu.push_back(cpu);
}

QString programToTime() {
    const QString chosen = qEnvironmentVariable("QUIREFOLD_BENCH_PROGRAM");
    return chosen.isEmpty() ? QStringLiteral(QUIREFOLD_PROGRAM) : chosen;
}

void startTo(benchmark::State &state, const QString &workspace) {
    const Home programHome(workspace);
    const Home bareHome(workspace);
    bench::Times program, bare;
    for (auto _ : state) {
        try {
            // The first start of each fills the system's caches (fonts, libraries); it is not counted.
            bench::Times warmUp;
            timeStart(programToTime(), programHome, warmUp);
            timeStart(QStringLiteral(BARE_WINDOW_PROGRAM), bareHome, warmUp);
            for (int i = 0; i < starts; ++i) {
                timeStart(programToTime(), programHome, program);
                timeStart(QStringLiteral(BARE_WINDOW_PROGRAM), bareHome, bare);
            }
        } catch (const std::exception &failure) {
            state.SkipWithError(failure.what());
            return;
        }
        state.SetIterationTime(bench::medianOf(program.wall) / 1e3);
    }
    bench::reportAgainst(state, program, bare);
}

void startToEmptyLibrary(benchmark::State &state) {
    const auto workspace = bench::workspaceFolder(false);
    startTo(state, workspace->path());
}

void startToLibraryOfTwelveBooks(benchmark::State &state) {
    const auto workspace = bench::workspaceFolder(false);
    fillWorkspace(workspace->path());
    startTo(state, workspace->path());
}

BENCHMARK(startToEmptyLibrary)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(startToLibraryOfTwelveBooks)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
