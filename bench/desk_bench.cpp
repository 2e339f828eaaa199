// A book's desk with 150 objects (cards and papers) tied by 150 threads, in a window of 1280 x 800:
// one card, tied to three others, dragged across the visible desk in 400 pointer moves, each one
// painted before the next. Reported: the median and the 90th percentile time per pointer move, and
// beside them a same-run reference, a bare blit of the viewport's size, with the ratio. On a machine
// shared with other work the processor time per move (all threads of the process) is the steadier one.
#include "book/desk/desk_space.h"
#include "book/desk/desk_threads.h"
#include "book/objects/tilted_object.h"
#include "model/desk/desk_items.h"
#include "model/desk/desk_links.h"
#include "widget_bench_main.h"

#include <QApplication>
#include <QBoxLayout>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <random>

namespace {

using namespace qf;

constexpr QSize windowSize(1280, 800);
constexpr int objectCount = 150;
constexpr int threadCount = 150;
constexpr int moves = 400;

Desk crowdedDesk() {
    std::mt19937 random(1947);
    Desk desk;
    int next = 0;
    const IdSource ids = [&] { return QStringLiteral("id-%1").arg(++next); };
    for (int i = 0; i < objectCount; ++i) {
        const QPointF at((i % 12) * 270.0 + 20, (i / 12) * 200.0 + 20);
        DeskItem item = i % 3 == 2 ? newPaper(at, QString(), 0, ids) : newSticker(at, stickerColors[i % 5], 0, ids);
        if (item.kind == kindPaper) item.sheetId.reset();
        else item.text = QStringLiteral("Card %1\nthe harbour at night,\nrain on the glass").arg(i);
        desk.items.append(item);
    }
    const char *sides[] = {"n", "e", "s", "w"};
    // The dragged card is the first; three threads hold it to its neighbours.
    for (int to : {1, 12, 13}) desk = addLink(desk, desk.items[0].id, desk.items[to].id, Side::E, Side::W, ids);
    while (desk.links.size() < threadCount) {
        const int from = int(random() % objectCount);
        const int to = int(random() % objectCount);
        desk = addLink(desk, desk.items[from].id, desk.items[to].id, *sideFromKey(sides[random() % 4]),
                       *sideFromKey(sides[random() % 4]), ids);
    }
    return desk;
}

double processorMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

// The time of a bare blit of the viewport's size, in ms.
double blitTime(QSize size) {
    QPixmap source(size);
    source.fill(Qt::darkGray);
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer clock;
        clock.start();
        QPainter painter(&target);
        painter.drawPixmap(0, 0, source);
        painter.end();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return percentile(times, 0.5);
}

// A point of the card, in desk pixels, where no thread passes: pressed there, it is grabbed.
QPoint grip(const DeskSpace &space, const TiltedObject &card) {
    const QRect box = card.drawnBox().toRect().adjusted(TiltedObject::room, TiltedObject::room, -TiltedObject::room,
                                                        -TiltedObject::room);
    for (int y = box.top(); y < box.bottom(); y += 6)
        for (int x = box.left(); x < box.right(); x += 6)
            if (!space.threads()->linkAt(QPointF(x, y))) return {x, y};
    return box.center();
}

void send(QWidget *widget, QEvent::Type type, const QPointF &global, Qt::MouseButtons buttons) {
    QMouseEvent event(type, widget->mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void dragAcrossDesk(benchmark::State &state) {
    const Desk desk = crowdedDesk();
    QWidget window;
    window.resize(windowSize);
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *space = new DeskSpace(desk, {}, {}, {});
    column->addWidget(space);
    window.show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();

    std::vector<double> times;
    std::vector<double> cpuTimes;
    const QPointF step(2.5, 1.25);
    double way = 1; // there and back, turn by turn
    for (auto _ : state) {
        TiltedObject *card = space->objects().first();
        const QPointF start = space->canvas()->mapToGlobal(grip(*space, *card));
        const QPointF before = card->drawingPosition();
        send(card, QEvent::MouseButtonPress, start, Qt::LeftButton);
        for (int i = 1; i <= moves; ++i) {
            const QPointF at = start + way * i * step;
            QElapsedTimer clock;
            clock.start();
            const double cpuBefore = processorMs();
            send(card, QEvent::MouseMove, at, Qt::LeftButton);
            // The move painted now, as the window's next update request would paint it.
            QEvent paint(QEvent::UpdateRequest);
            QApplication::sendEvent(&window, &paint);
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
            cpuTimes.push_back(processorMs() - cpuBefore);
            QCoreApplication::processEvents();
        }
        send(card, QEvent::MouseButtonRelease, start + way * moves * step, Qt::NoButton);
        QCoreApplication::processEvents();
        if (card->drawingPosition() == before) state.SkipWithError("the card did not move");
        way = -way;
    }
    const double blit = blitTime(space->view()->viewport()->size());
    const double median = percentile(times, 0.5);
    state.counters["median_ms"] = median;
    state.counters["p90_ms"] = percentile(times, 0.9);
    state.counters["blit_ms"] = blit;
    state.counters["median_per_blit"] = median / blit;
    state.counters["cpu_median_ms"] = percentile(cpuTimes, 0.5);
    state.counters["cpu_p90_ms"] = percentile(cpuTimes, 0.9);
}

} // namespace

BENCHMARK(dragAcrossDesk)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) {
    return runWidgetBenchmarks(argc, argv);
}
