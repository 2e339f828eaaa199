// Cost of one key on the typewriter: the machine, the typing loop and the paper view's synchronous
// repaint at 1280 x 800, over a whole 43-line sheet. Reports the median and 90th percentile per key, in
// wall time and in the thread's processor time (steadier on a busy machine). The reference: one
// synchronous repaint of a window of the same size that only blits a cached image.
#include "bench_reference.h"
#include "model/machine/machine.h"
#include "shell/builtin_fonts.h"
#include "typewriter/paper_view.h"
#include "typewriter/sound_engine.h"
#include "typewriter/typing_loop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

using namespace qf;

const QString prose = QStringLiteral("The rain had not stopped for three days; the machine stood waiting. ");

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[size_t(p * double(values.size() - 1))];
}

class BlitView : public QWidget {
public:
    BlitView() : m_image(1280, 800, QImage::Format_ARGB32_Premultiplied) { m_image.fill(QColor(0xf4, 0xee, 0xe0)); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, m_image); }

private:
    QImage m_image;
};

bool shown(QWidget &view) {
    view.resize(1280, 800);
    view.show();
    for (int i = 0; i < 100 && !(view.windowHandle() && view.windowHandle()->isExposed()); ++i)
        QApplication::processEvents();
    return view.windowHandle() && view.windowHandle()->isExposed();
}

bench::Times blits(int runs) {
    BlitView view;
    if (!shown(view)) return {};
    return bench::timesOf(runs, [&] { view.repaint(); });
}

void keyToPaint(benchmark::State &state) {
    qint64 now = 1000;
    PaperView view;
    view.setClock([&now] { return now; });
    if (!shown(view)) {
        state.SkipWithError("the view was never shown");
        return;
    }
    Machine machine;
    SoundEngine sound; // silent: never initialised
    TypingLoop loop(machine, view, sound);
    loop.setScreenShown(true);
    view.measure();
    loop.relayout();

    std::vector<double> wallMs, cpuMs;
    QElapsedTimer timer;
    const auto timed = [&](auto &&press) {
        now += 45; // faster than a carriage step, so motions are taken over mid-way
        const double cpuStart = threadCpuMs();
        timer.start();
        press();
        view.repaint();
        wallMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpuMs.push_back(threadCpuMs() - cpuStart);
    };
    for (auto _ : state) {
        loop.routeEvents(machine.insertPaper());
        view.repaint();
        for (int line = 0; line < view.pageRows(); ++line) {
            for (int i = 0; i < 64; ++i) {
                const QString ch = prose.mid((line * 7 + i) % prose.size(), 1);
                timed([&] { loop.typeCharacter(ch, now); });
            }
            if (line + 1 < view.pageRows()) timed([&] { loop.pressEnter(); });
        }
    }
    state.counters["keys"] = double(wallMs.size());
    state.counters["median_ms"] = percentile(wallMs, 0.5);
    state.counters["p90_ms"] = percentile(wallMs, 0.9);
    state.counters["median_cpu_ms"] = percentile(cpuMs, 0.5);
    state.counters["p90_cpu_ms"] = percentile(cpuMs, 0.9);
    bench::reportAgainst(state, {wallMs, cpuMs}, blits(int(wallMs.size())));
}

BENCHMARK(keyToPaint)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerBuiltinFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
