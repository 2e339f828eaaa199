// Importing a novel of 725 KB of plain text into a new book: the original kept, the text laid onto sheets,
// every sheet written as every sheet is (checked, synced) and placed, the progress told after each one.
// on_disk:0 keeps the workspace in memory (the store's own work); on_disk:1 on the disk, where every sync
// waits for the device. The reference: the same sheets' records laid out by the same streaming writer and
// written plainly, once each, in the same folder.
#include "bench_reference.h"
#include "store_bench_books.h"

#include "storage/sheet_record_write.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qf;

constexpr int novelBytes = 725 * 1024;

// Paragraphs of plain words, the size of a novel of about 210 sheets.
const QString &novelText() {
    static const QString text = [] {
        const QStringList words = QStringLiteral(
            "the house night street lamp light window rain letter road train garden evening town river bridge "
            "silence voice steps time winter snow summer shore boat wind memory word page machine she he said")
                                      .split(u' ');
        std::mt19937 random(1947);
        std::uniform_int_distribution<int> pick(0, int(words.size()) - 1);
        std::uniform_int_distribution<int> sentences(2, 7);
        std::uniform_int_distribution<int> sentenceWords(5, 18);
        QString novel;
        while (novel.size() < novelBytes) { // words of ASCII letters: one byte each
            for (int s = sentences(random); s > 0; --s) {
                QString sentence;
                for (int w = sentenceWords(random); w > 0; --w) sentence += words[pick(random)] + u' ';
                sentence[0] = sentence[0].toUpper();
                sentence.back() = u'.';
                novel += sentence + u' ';
            }
            novel.back() = u'\n';
            novel += u'\n';
        }
        return novel;
    }();
    return text;
}

void importNovel(benchmark::State &state) {
    bench::Times times;
    bench::Times reference;
    bench::Stopwatch clock;
    qsizetype sheets = 0;
    for (auto _ : state) {
        const auto folder = bench::workspaceFolder(state.range(0) == 1);
        StorageWorker worker;
        const auto store = bench::openStore(folder->path(), worker);
        const Book book = bench::await(store->createBook(QStringLiteral("Импорт")));
        int told = 0;
        clock.start();
        const QStringList ids = bench::await(store->importPlainText(
            book.folderName, QStringLiteral("novel.txt"), novelText(), std::nullopt, [&](int written, int) { told = written; }));
        clock.stop(times);
        state.SetIterationTime(times.wall.back() / 1e3);
        sheets = ids.size();
        if (sheets == 0 || told != sheets) state.SkipWithError("the import did not tell every sheet written");

        QList<SheetRecord> records;
        for (const QString &id : ids) records.append(*bench::await(store->loadSheet(book.folderName, id)));
        clock.start();
        for (const SheetRecord &record : records)
            bench::writePlain(folder->path(), QStringLiteral("reference/%1.json").arg(record.id), sheetRecordText(record));
        clock.stop(reference);
        store->close();
    }
    bench::reportAgainst(state, times, reference);
    state.counters["sheets"] = double(sheets);
}

} // namespace

BENCHMARK(importNovel)->ArgName("on_disk")->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(importNovel)->ArgName("on_disk")->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
