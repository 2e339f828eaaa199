// A search across ten books of 300 full sheets each, for a word three sheets of every book carry, so
// every book is read. Cold: a store just opened, which reads and parses every sheet file; warm: a
// store that has searched before, which parses only files whose stamp changed. The CPU time is the
// whole process's, the storage worker's included.
#include "store_bench_books.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

using namespace qf;

constexpr int bookCount = 10;
constexpr int expectedHits = bookCount * bench::sheetsPerBook / 100;

// The other books share the first one's sheet files through hard links: the same bytes to read, in
// files of their own.
void cloneBook(WorkspaceStore &store, const QString &root, const Book &source, const QString &title) {
    const Book book = bench::await(store.createBook(title));
    const QString from = root + u'/' + twRel(source.folderName, sheetsFolder);
    const QString to = root + u'/' + twRel(book.folderName, sheetsFolder);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        if (::link(QFile::encodeName(from + u'/' + name).constData(), QFile::encodeName(to + u'/' + name).constData()))
            throw std::runtime_error("cannot link");
    for (QStringView file : {outlineFile, placementFile}) {
        QFile::remove(root + u'/' + twRel(book.folderName, file));
        QFile::copy(root + u'/' + twRel(source.folderName, file), root + u'/' + twRel(book.folderName, file));
    }
}

struct Library {
    std::unique_ptr<QTemporaryDir> folder = bench::workspaceFolder(false);
    StorageWorker worker;

    Library() {
        const auto store = bench::openStore(folder->path(), worker);
        const Book first = bench::generateBook(*store, folder->path(), "Книга 1", "маяк", 100);
        for (int i = 2; i <= bookCount; ++i) cloneBook(*store, folder->path(), first, QStringLiteral("Книга %1").arg(i));
    }
};

Library &library() {
    static Library generated;
    return generated;
}

void checkHits(benchmark::State &state, const QList<SearchHit> &hits) {
    if (hits.size() != expectedHits) state.SkipWithError("unexpected number of hits");
}

void coldSearch(benchmark::State &state) {
    Library &books = library();
    for (auto _ : state) {
        const auto store = bench::openStore(books.folder->path(), books.worker);
        checkHits(state, bench::await(store->search("Маяк")));
    }
}

void warmSearch(benchmark::State &state) {
    Library &books = library();
    const auto store = bench::openStore(books.folder->path(), books.worker);
    checkHits(state, bench::await(store->search("маяк")));
    for (auto _ : state) checkHits(state, bench::await(store->search("маяк")));
}

} // namespace

BENCHMARK(coldSearch)->Iterations(2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(warmSearch)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
