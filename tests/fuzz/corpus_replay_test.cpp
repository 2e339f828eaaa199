// Every seed and every input a fuzz run ever found a fault with, through the same entry functions as the
// fuzz programs: a fault come back stops this program where the fuzzer stopped.
#include "fuzz/fuzz_entries.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct FuzzTarget {
    const char *name;
    int (*entry)(const uint8_t *, size_t);
};

constexpr FuzzTarget targets[] = {
    {"record_readers", qf::fuzz::recordReaders},
    {"sheet_markdown", qf::fuzz::sheetMarkdown},
    {"text_import", qf::fuzz::textImport},
};

class CorpusReplay : public testing::TestWithParam<FuzzTarget> {};

// Answers how many inputs the folder held.
int replayFolder(const FuzzTarget &target, const QString &folder) {
    const QDir dir(QStringLiteral(QF_FUZZ_INPUTS "/") + folder + u'/' + QLatin1String(target.name));
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    for (const QString &name : names) {
        SCOPED_TRACE(dir.filePath(name).toStdString());
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(target.entry(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())), 0);
    }
    return int(names.size());
}

TEST_P(CorpusReplay, SeedsAndFoundFaultsReadCleanly) {
    EXPECT_GT(replayFolder(GetParam(), QStringLiteral("corpus")), 0) << "no seed corpus";
    replayFolder(GetParam(), QStringLiteral("regressions"));
}

INSTANTIATE_TEST_SUITE_P(Readers, CorpusReplay, testing::ValuesIn(targets),
                         [](const testing::TestParamInfo<FuzzTarget> &info) { return std::string(info.param.name); });

} // namespace
