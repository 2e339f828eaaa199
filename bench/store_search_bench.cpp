// A search across ten books of 300 full sheets each, and across ten long novels of 1000, for a word three
// sheets of every book carry, so every book is read. Cold: a store just opened, which reads and parses every sheet file; warm: a
// store that has searched before, which parses only files whose stamp changed. The CPU time is the
// whole process's, the storage worker's included. References: for the cold search, every sheet file
// of every book read and parsed with simdjson; for the warm one, one listing of every book's sheets.
#include "bench_reference.h"
#include "store_bench_books.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <map>

#include <unistd.h>

namespace {

using namespace qf;

constexpr int bookCount = 10;
constexpr int hitsPerBook = 3;

// Every how many sheets the searched word is typed, for `hitsPerBook` in a book of `sheets`.
int markEvery(int sheets) { return (sheets + hitsPerBook - 1) / hitsPerBook; }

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
    std::shared_ptr<WorkspaceStore> warmStore; // searched once, kept over the benchmark's runs

    explicit Library(int sheets) {
        const auto store = bench::openStore(folder->path(), worker);
        const Book first = bench::generateBook(*store, folder->path(), "Книга 1", "маяк", markEvery(sheets), false, sheets);
        for (int i = 2; i <= bookCount; ++i) cloneBook(*store, folder->path(), first, QStringLiteral("Книга %1").arg(i));
    }
};

// The library of books of `sheets` sheets, made once a run.
Library &library(int sheets) {
    static std::map<int, std::unique_ptr<Library>> made;
    std::unique_ptr<Library> &library = made[sheets];
    if (!library) library = std::make_unique<Library>(sheets);
    return *library;
}

void checkHits(benchmark::State &state, const QList<SearchHit> &hits) {
    if (hits.size() != bookCount * hitsPerBook) state.SkipWithError("unexpected number of hits");
}

QStringList sheetFolders(const QString &root) {
    QStringList folders;
    for (const QString &book : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QDir(root + u'/' + twRel(book, sheetsFolder)).exists()) folders.append(root + u'/' + twRel(book, sheetsFolder));
    if (folders.size() != bookCount) throw std::runtime_error("the books' sheets folders were not found");
    return folders;
}

void readAndParseEverySheet(const QString &root) {
    simdjson::dom::parser parser;
    for (const QString &folder : sheetFolders(root))
        for (const QString &name : QDir(folder).entryList(QDir::Files)) {
            QFile file(folder + u'/' + name);
            if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read");
            const QByteArray bytes = file.readAll();
            simdjson::dom::element root;
            if (parser.parse(bytes.constData(), size_t(bytes.size())).get(root)) throw std::runtime_error("parse");
        }
}

void listEveryBook(const QString &root) {
    for (const QString &folder : sheetFolders(root)) benchmark::DoNotOptimize(QDir(folder).entryList(QDir::Files));
}

void coldSearch(benchmark::State &state) {
    Library &books = library(int(state.range(0)));
    bench::Times times;
    bench::Stopwatch clock;
    for (auto _ : state) {
        clock.start();
        const auto store = bench::openStore(books.folder->path(), books.worker);
        checkHits(state, bench::await(store->search("Маяк")));
        clock.stop(times);
    }
    const int referenceRuns = times.cpu.size() > 1 ? 3 : 1; // one for ten thousand sheets
    bench::reportAgainst(state, times,
                         bench::timesOf(referenceRuns, [&] { readAndParseEverySheet(books.folder->path()); }));
}

// Searched once, and kept over the benchmark's runs, so that only the first run reads the files.
WorkspaceStore &warmStore(benchmark::State &state, Library &books) {
    if (!books.warmStore) {
        books.warmStore = bench::openStore(books.folder->path(), books.worker);
        checkHits(state, bench::await(books.warmStore->search("маяк")));
    }
    return *books.warmStore;
}

void warmSearch(benchmark::State &state) {
    Library &books = library(int(state.range(0)));
    WorkspaceStore &store = warmStore(state, books);
    bench::Times times;
    bench::Stopwatch clock;
    for (auto _ : state) {
        clock.start();
        checkHits(state, bench::await(store.search("маяк")));
        clock.stop(times);
    }
    bench::reportAgainst(state, times, bench::timesOf(int(times.cpu.size()), [&] { listEveryBook(books.folder->path()); }));
}

} // namespace

BENCHMARK(coldSearch)->ArgName("sheets")->Arg(bench::sheetsPerBook)->Iterations(2)->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(warmSearch)->ArgName("sheets")->Arg(bench::sheetsPerBook)->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()->UseRealTime();
// Ten thousand sheets read cold take a while: one run each.
BENCHMARK(coldSearch)->ArgName("sheets")->Arg(bench::epicSheetsPerBook)->Iterations(1)->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(warmSearch)->ArgName("sheets")->Arg(bench::epicSheetsPerBook)->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()->UseRealTime();

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
