#pragma once

// Every figure beside a reference measured in the same run: the machine is shared and its speed
// varies by a factor of several, so only the ratio compares across runs. Times are the process's
// processor time (the storage worker's included), steadier than wall time on a busy machine; wall
// time is printed beside it.
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace qf::bench {

inline double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Wall and processor time of a stretch of work, in milliseconds.
struct Times {
    std::vector<double> wall;
    std::vector<double> cpu;
};

class Stopwatch {
public:
    void start() {
        m_wall.start();
        m_cpuStart = processCpuMs();
    }
    void stop(Times &into) const {
        into.wall.push_back(double(m_wall.nsecsElapsed()) / 1e6);
        into.cpu.push_back(processCpuMs() - m_cpuStart);
    }

private:
    QElapsedTimer m_wall;
    double m_cpuStart = 0;
};

inline double medianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The times of `runs` runs of `work`.
template <class Work>
Times timesOf(int runs, Work &&work) {
    Times times;
    Stopwatch clock;
    for (int i = 0; i < runs; ++i) {
        clock.start();
        work();
        clock.stop(times);
    }
    return times;
}

// Prints the figure's and the reference's median times, the ratio of their processor times and that of
// their wall times beside the benchmark's own columns.
inline void reportAgainst(benchmark::State &state, const Times &figure, const Times &reference) {
    const double figureCpu = medianOf(figure.cpu);
    const double referenceCpu = medianOf(reference.cpu);
    state.counters["figure_ms"] = medianOf(figure.wall);
    state.counters["figure_cpu_ms"] = figureCpu;
    state.counters["reference_ms"] = medianOf(reference.wall);
    state.counters["reference_cpu_ms"] = referenceCpu;
    state.counters["ratio"] = referenceCpu > 0 ? figureCpu / referenceCpu : 0;
    const double referenceWall = medianOf(reference.wall);
    state.counters["wall_ratio"] = referenceWall > 0 ? medianOf(figure.wall) / referenceWall : 0;
}

} // namespace qf::bench
