// Idleness: what the program costs while the writer thinks. The program (bench/idle_program.cpp: its window and
// frame as it builds them, walked through its screens from standard input) is left alone for 20 s on the
// library, on a book's desk and on the typewriter after typing, with a sound server of its own running (PulseAudio
// on a null sink). Reported per screen: processor time in % of one core and wakeups per second (voluntary context
// switches, all threads, from /proc), beside a bare Qt window measured the same way over the same 20 s, the ratio
// of the wakeups to the bare window's (at least one a second), the sound server's own figures, the load average,
// and the threads woken most often. The typewriter's run also strikes keys mid-typing and then one key after each
// of five silences of 60 s, reporting the median delays (a key's press until the audio thread took its sound up)
// and their difference. Under Xvfb when DISPLAY is set and QT_QPA_PLATFORM is not, offscreen otherwise. Without
// PulseAudio installed it is skipped.
#include "bench_reference.h"
#include "model/desk/desk_items.h"
#include "model/desk/desk_links.h"
#include "shell/platform/app_identifier.h"
#include "store_bench_books.h"
#include "support/sound_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

namespace {

using namespace qf;
using namespace std::chrono_literals;

// After a screen is painted or the last key struck, before measuring: what follows a change has ended (the save a
// second after the last change, the sound's rest 1.5 s after the last sound, and the sound server's suspending
// its idle device 5 s later, which ends its client library's timing updates).
constexpr auto settle = 8s;
constexpr auto window = 20s; // left alone, measured
constexpr auto silence = 60s;
constexpr int silences = 5; // a key after each: one delay alone says little on a busy machine, nor do three
constexpr auto keyPause = 150ms; // a brisk typist's pace
const QString typedMidTyping = QStringLiteral("thequickbrownfoxjumpsoverthelazydogsback");
constexpr int keysBeforeSteady = 3; // the first keys after opening the typewriter wake the sound
// A bare window does not wake at all while left alone; idle means waking at most once a second, so the ratio of
// wakeups is taken against the bare window's or one a second, whichever is more.
constexpr double wakeupFloor = 1;

void require(bool condition, const std::string &what) {
    if (!condition) throw std::runtime_error(what);
}

// A workspace of three books; the first has chapters with typed sheets, a desk of cards and papers tied by threads,
// and its last place in its first chapter.
struct Workspace {
    std::unique_ptr<QTemporaryDir> folder = bench::workspaceFolder(false);
    QString bookId;

    Workspace() {
        StorageWorker worker;
        const std::shared_ptr<WorkspaceStore> store = bench::openStore(folder->path(), worker);
        std::mt19937 random(1947);
        for (const QString &title : {QStringLiteral("The Harbour"), QStringLiteral("Winter Notes"),
                                     QStringLiteral("Letters")}) {
            const Book created = bench::await(store->createBook(title));
            if (!bookId.isEmpty()) continue;
            bookId = created.id;
            const QString &folderName = created.folderName;
            const QString partId = randomId();
            Outline outline{{partId, QString(kindPart), QStringLiteral("Part one"), {}, {}, std::nullopt, 0}};
            for (int c = 0; c < 4; ++c)
                outline.append({randomId(), QString(kindScene), QStringLiteral("Chapter %1").arg(c + 1), {}, {},
                                partId, 0});
            outline = normalizeStructure(outline);
            Placement order;
            Desk desk;
            for (int s = 0; s < 8; ++s) {
                SheetRecord sheet = bench::typedSheet(random, QStringLiteral("harbour"));
                sheet.sceneId = outline[1 + s % 4].id;
                order.listOf(*sheet.sceneId).append(sheet.id);
                bench::await(store->saveSheet(folderName, sheet));
                if (s < 2) desk.items.append(newPaper(QPointF(60 + 320 * s, 380), sheet.id));
            }
            for (int c = 0; c < 6; ++c) {
                DeskItem card = newSticker(QPointF(40 + 200 * c, 60 + 40 * (c % 2)));
                card.text = QStringLiteral("Card %1\nthe harbour at night").arg(c + 1);
                desk.items.append(card);
            }
            for (int t = 0; t + 1 < 5; ++t)
                desk = addLink(desk, desk.items[t].id, desk.items[t + 1].id, Side::E, Side::W);
            bench::await(store->saveStructure(folderName, outline, false));
            bench::await(store->saveOrder(folderName, order, false));
            bench::await(store->saveDesk(folderName, desk, false));
            Book book = *bench::await(store->loadBookMeta(created.id));
            book.lastPlace.sceneId = outline[1].id;
            bench::await(store->refreshBookStats(bench::await(store->saveBook(book)), order));
        }
    }
};

// A process started with a home, data, configuration and runtime folder of its own, knowing the workspace and
// the sound server.
class Started {
public:
    Started(const QString &program, const QStringList &arguments, const Workspace &workspace,
            const test::SoundServer &server) {
        const QString home = m_home.path();
        for (const char *folder : {"data", "config", "runtime"}) QDir().mkpath(home + u'/' + QLatin1String(folder));
        QFile(home + QStringLiteral("/runtime"))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        bench::writePlain(home + QStringLiteral("/data/") + appIdentifier, QStringLiteral("workspace.json"),
                          QStringLiteral(R"({"rootPath":"%1"})").arg(workspace.folder->path()).toUtf8());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        environment.insert(QStringLiteral("PULSE_SERVER"), server.address());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), qEnvironmentVariableIsEmpty("DISPLAY")
                                                                      ? QStringLiteral("offscreen")
                                                                      : QStringLiteral("xcb"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, arguments);
        require(m_process.waitForStarted(30000), program.toStdString() + " did not start");
    }
    // The program ends when its input does; the bare window when it is told to.
    ~Started() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000)) m_process.terminate();
        if (!m_process.waitForFinished(5000)) m_process.kill();
        m_process.waitForFinished(5000);
    }
    qint64 pid() const { return m_process.processId(); }

    QString ask(const QString &command) {
        m_process.write((command + u'\n').toUtf8());
        return answer();
    }
    QString answer() {
        while (!m_process.canReadLine())
            require(m_process.waitForReadyRead(120000), "the program did not answer");
        return QString::fromUtf8(m_process.readLine().trimmed());
    }

private:
    QTemporaryDir m_home;
    QProcess m_process;
};

// The processor time and the wakeups of every thread of a process so far.
struct ThreadUse {
    QString name;
    double cpuMs = 0;
    qint64 wakeups = 0;
};

std::map<QString, ThreadUse> threadsOf(qint64 pid) {
    std::map<QString, ThreadUse> threads;
    const QString base = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &task : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto read = [&](const char *file) {
            QFile f(base + u'/' + task + u'/' + QLatin1String(file));
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        ThreadUse use;
        use.name = read("comm").trimmed();
        use.cpuMs = read("schedstat").section(u' ', 0, 0).toDouble() / 1e6;
        for (const QString &line : read("status").split(u'\n'))
            if (line.startsWith(QLatin1String("voluntary_ctxt_switches:")))
                use.wakeups = line.section(u':', 1).trimmed().toLongLong();
        threads[task] = use;
    }
    return threads;
}

// What a process cost over a stretch of time: processor time in % of one core, wakeups per second, and its
// busiest threads by wakeups.
struct Cost {
    double cpuPercent = 0;
    double wakeupsPerSecond = 0;
    QString busiest;
};

class CostMeter {
public:
    explicit CostMeter(qint64 pid) : m_pid(pid), m_before(threadsOf(pid)) {}
    Cost cost(double seconds) const {
        const auto after = threadsOf(m_pid);
        Cost cost;
        std::vector<std::pair<qint64, QString>> woken;
        for (const auto &[task, use] : after) {
            const auto before = m_before.find(task);
            const ThreadUse start = before == m_before.end() ? ThreadUse{} : before->second;
            cost.cpuPercent += (use.cpuMs - start.cpuMs) / (seconds * 10);
            const qint64 wakeups = use.wakeups - start.wakeups;
            cost.wakeupsPerSecond += double(wakeups) / seconds;
            if (wakeups > 0) woken.push_back({wakeups, use.name});
        }
        std::sort(woken.rbegin(), woken.rend());
        for (std::size_t i = 0; i < std::min<std::size_t>(3, woken.size()); ++i)
            cost.busiest += QStringLiteral("%1%2 %3").arg(i ? QStringLiteral(", ") : QString(), woken[i].second)
                                .arg(woken[i].first);
        return cost;
    }

private:
    qint64 m_pid;
    std::map<QString, ThreadUse> m_before;
};

double loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).section(u' ', 0, 0).toDouble() : 0;
}

// The program, the bare window and the sound server left alone for the same 20 s.
void measureIdle(benchmark::State &state, const Started &program, const Started &bare, const test::SoundServer &server) {
    std::this_thread::sleep_for(settle);
    const CostMeter programMeter(program.pid()), bareMeter(bare.pid()), serverMeter(server.pid());
    const double loadBefore = loadAverage();
    std::this_thread::sleep_for(window);
    const double seconds = std::chrono::duration<double>(window).count();
    const Cost ours = programMeter.cost(seconds), reference = bareMeter.cost(seconds),
               sound = serverMeter.cost(seconds);
    state.counters["cpu_pct"] = ours.cpuPercent;
    state.counters["wakeups_s"] = ours.wakeupsPerSecond;
    state.counters["bare_cpu_pct"] = reference.cpuPercent;
    state.counters["bare_wakeups_s"] = reference.wakeupsPerSecond;
    state.counters["wakeup_ratio"] = ours.wakeupsPerSecond / std::max(reference.wakeupsPerSecond, wakeupFloor);
    state.counters["server_cpu_pct"] = sound.cpuPercent;
    state.counters["server_wakeups_s"] = sound.wakeupsPerSecond;
    state.counters["load"] = std::max(loadBefore, loadAverage());
    state.SetLabel(QStringLiteral("woken: %1 | bare: %2 | server: %3")
                       .arg(ours.busiest, reference.busiest, sound.busiest)
                       .toStdString());
}

// The delays the program answers for typed keys, in ms; "unheard" fails.
std::vector<double> delaysOf(const QString &answer) {
    QStringList words = answer.split(u' ', Qt::SkipEmptyParts);
    require(words.value(0) == QLatin1String("delays"), "unexpected answer: " + answer.toStdString());
    std::vector<double> delays;
    for (const QString &word : words.mid(1)) {
        bool isNumber = false;
        delays.push_back(word.toDouble(&isNumber));
        require(isNumber, "a key was not heard");
    }
    return delays;
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

enum class Screen { Library, Desk, Typewriter };

void idleOn(benchmark::State &state, Screen screen) {
    for (auto _ : state) {
        try {
            const test::SoundServer server;
            const Workspace workspace;
            Started program(QStringLiteral(IDLE_PROGRAM), {}, workspace, server);
            Started bare(QStringLiteral(BARE_WINDOW_PROGRAM), {QStringLiteral("--stay")}, workspace, server);
            require(program.answer() == QLatin1String("ready"), "the program did not start");
            if (screen != Screen::Library)
                require(program.ask(QStringLiteral("desk ") + workspace.bookId) == QLatin1String("ready"),
                        "the desk did not show");
            if (screen != Screen::Typewriter) {
                measureIdle(state, program, bare, server);
                continue;
            }
            require(program.ask(QStringLiteral("typewriter")) == QLatin1String("ready"),
                    "the typewriter did not show");
            const auto typing = delaysOf(program.ask(
                QStringLiteral("type %1 %2").arg(typedMidTyping).arg(std::chrono::milliseconds(keyPause).count())));
            auto lastKey = std::chrono::steady_clock::now();
            measureIdle(state, program, bare, server);
            std::vector<double> afterSilence;
            for (int i = 0; i < silences; ++i) {
                std::this_thread::sleep_until(lastKey + silence);
                afterSilence.push_back(delaysOf(program.ask(QStringLiteral("type x 0"))).at(0));
                lastKey = std::chrono::steady_clock::now();
            }
            const std::vector<double> steady(typing.begin() + keysBeforeSteady, typing.end());
            state.counters["key_typing_ms"] = bench::medianOf(steady);
            state.counters["key_typing_p90_ms"] = percentile(steady, 0.9);
            state.counters["key_after_60s_ms"] = bench::medianOf(afterSilence);
            state.counters["key_after_60s_max_ms"] = *std::max_element(afterSilence.begin(), afterSilence.end());
            state.counters["key_difference_ms"] = bench::medianOf(afterSilence) - bench::medianOf(steady);
        } catch (const std::exception &failure) {
            state.SkipWithError(failure.what());
            return;
        }
    }
}

void idleOnLibrary(benchmark::State &state) { idleOn(state, Screen::Library); }
void idleOnBookDesk(benchmark::State &state) { idleOn(state, Screen::Desk); }
void idleOnTypewriterAfterTyping(benchmark::State &state) { idleOn(state, Screen::Typewriter); }

BENCHMARK(idleOnLibrary)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(idleOnBookDesk)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(idleOnTypewriterAfterTyping)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
