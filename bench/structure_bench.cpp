// The outline of a long book: 4 parts, 40 chapters and 300 sheets (some glued into stacks), every row
// open, in a 1280 x 800 window. Times drawing the whole space (also with a long novel's 1000 sheets); each
// pointer move of a row drag and of a sheet drag with the layout and repaint it causes, as the event loop
// would carry them out; and a frame of rows sliding aside, the whole visible tree painted again (median and
// 90th percentile). The same-run reference is a bare blit of a window-sized image; the medians and 90th
// percentiles are also given as multiples of it.
#include "book/objects/sheet_view.h"
#include "book/structure/outline_bar.h"
#include "book/structure/outline_tree.h"
#include "book/structure/row_drag.h"
#include "book/structure/sheet_drag.h"
#include "book/structure/structure_space.h"
#include "widget_bench_main.h"

#include <QApplication>
#include <QLayout>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using namespace qf;

constexpr int parts = 4, chaptersPerPart = 10, sheets = 300, epicSheets = 1000;

struct LongBook {
    OpenBook book;
    BookScreenState state;
};

LongBook longBook(int sheetCount = sheets) {
    LongBook made;
    Outline &outline = made.book.structure;
    QStringList chapters;
    for (int p = 0; p < parts; ++p) {
        const QString part = QStringLiteral("part-%1").arg(p);
        outline.append({part, QString(kindPart), QStringLiteral("Part %1").arg(p + 1), {}, {}, std::nullopt, 0});
        made.state.expandedIds.insert(part);
        for (int c = 0; c < chaptersPerPart; ++c) {
            const QString chapter = QStringLiteral("chapter-%1-%2").arg(p).arg(c);
            outline.append({chapter, QString(kindScene), QStringLiteral("Chapter %1").arg(c + 1), {}, {}, part, 0});
            made.state.expandedIds.insert(chapter);
            chapters << chapter;
        }
    }
    outline = normalizeStructure(outline);
    for (int s = 0; s < sheetCount; ++s) {
        const QString sheet = QStringLiteral("sheet-%1").arg(s);
        made.book.order.listOf(chapters[s * chapters.size() / sheetCount]).append(sheet);
        if (s % 10 < 3) made.state.stackMap.insert(sheet, QStringLiteral("stack-%1").arg(s / 10));
    }
    made.state.space = spaceStructure;
    return made;
}

// Texts arrive on the next turn of the event loop, as the store's would.
BookCallbacks callbacks() {
    BookCallbacks c;
    c.loadSheetTexts = [](QStringList ids, std::function<void(QHash<QString, QString>)> deliver) {
        QTimer::singleShot(0, [ids, deliver] {
            QHash<QString, QString> texts;
            for (const QString &id : ids)
                texts.insert(id, QStringLiteral("%1\nThe tide came in over the flats\nand the gulls rose\nlast line").arg(id));
            deliver(texts);
        });
    };
    return c;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[size_t(p * double(values.size() - 1))];
}

void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

double timedMs(const std::function<void()> &work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Copying a window's worth of pixels once, the least any frame costs.
double blitMs() {
    static const QImage source = [] {
        QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(42, 36, 28));
        return image;
    }();
    static QImage target(source.size(), source.format());
    return timedMs([] {
        QPainter painter(&target);
        painter.drawImage(0, 0, source);
    });
}

void reportAgainstBlit(benchmark::State &state, const char *name, const std::vector<double> &ms,
                       const std::vector<double> &blits) {
    const double blit = percentile(blits, 0.5);
    state.counters[std::string(name) + "_median_ms"] = percentile(ms, 0.5);
    state.counters[std::string(name) + "_p90_ms"] = percentile(ms, 0.9);
    state.counters[std::string(name) + "_median_per_blit"] = percentile(ms, 0.5) / blit;
    state.counters[std::string(name) + "_p90_per_blit"] = percentile(ms, 0.9) / blit;
    state.counters["blit_ms"] = blit;
}

void drawOutline(benchmark::State &state) {
    const LongBook made = longBook(int(state.range(0)));
    QWidget window;
    window.resize(1280, 800);
    window.show();
    settle();
    std::vector<double> drawMs, blits;
    for (auto _ : state) {
        StructureSpace *space = nullptr;
        drawMs.push_back(timedMs([&] {
            space = new StructureSpace(made.book, made.state, callbacks(), &window);
            space->resize(window.size());
            space->show();
            // Laid out and painted, then the previews, which arrive on the next turn, painted in.
            for (int turn = 0; turn < 2; ++turn) QCoreApplication::sendPostedEvents();
        }));
        blits.push_back(blitMs());
        delete space;
        settle();
    }
    reportAgainstBlit(state, "draw", drawMs, blits);
}

// A pointer sweeping down the visible tree and back, one move every 6 px.
template <class Drag>
void sweep(benchmark::State &state, Drag &drag, QWidget &window, OutlineTree &tree, QPoint from) {
    std::vector<double> moveMs, frameMs, blits;
    for (int y = 0; y < 1400; y += 6) {
        const int down = y < 700 ? y : 1400 - y;
        const QPoint at = tree.mapToGlobal(QPoint(from.x() + (y % 240), std::max(0, from.y() + down - 300)));
        moveMs.push_back(timedMs([&] {
            drag.move(at);
            QCoreApplication::sendPostedEvents();
        }));
        frameMs.push_back(timedMs([&] {
            tree.update();
            QCoreApplication::sendPostedEvents();
        }));
        blits.push_back(blitMs());
    }
    state.counters["moves"] = double(moveMs.size());
    reportAgainstBlit(state, "move", moveMs, blits);
    reportAgainstBlit(state, "slide_frame", frameMs, blits);
}

// The long book's outline shown in the window, its previews in.
OutlineTree &shownOutline(QWidget &window, const LongBook &made) {
    window.resize(1280, 800);
    auto *space = new StructureSpace(made.book, made.state, callbacks(), &window);
    space->resize(window.size());
    window.show();
    settle();
    return *space->tree();
}

void rowDragMove(benchmark::State &state) {
    const LongBook made = longBook();
    QWidget window;
    OutlineTree &tree = shownOutline(window, made);
    OutlineRow *row = tree.row(QStringLiteral("chapter-0-2"));
    const QPoint grip = row->bar()->grip()->mapTo(&tree, QPoint(4, 4));
    for (auto _ : state) {
        RowDrag drag(tree, *row, tree.mapToGlobal(grip));
        sweep(state, drag, window, tree, grip);
    }
}

void sheetDragMove(benchmark::State &state) {
    const LongBook made = longBook();
    QWidget window;
    OutlineTree &tree = shownOutline(window, made);
    SheetView *view = tree.findChildren<SheetView *>().value(3);
    const QPoint on = view->mapTo(&tree, view->rect().center());
    for (auto _ : state) {
        SheetDrag drag(tree, *view, tree.mapToGlobal(on));
        sweep(state, drag, window, tree, on);
    }
}

BENCHMARK(drawOutline)->ArgName("sheets")->Arg(sheets)->Arg(epicSheets)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(rowDragMove)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(sheetDragMove)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return runWidgetBenchmarks(argc, argv);
}
