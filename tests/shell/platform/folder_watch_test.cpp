/*
 * Checks that FolderWatch, which answers file stamps from stamps it kept and change reports from
 * the system, always agrees with `wsStamps`, which examines each file afresh. The fixture makes
 * three JSON files in book/sheets, and `expectWhatEachFileSays` asks both for stamps of those
 * names and compares them. The tests make changes the watch must notice, including ones whose size
 * and time stay the same and ones whose reports are lost to an overflowing queue.
 */
#include "shell/platform/folder_watch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/qt_print.h"

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace qf {
namespace {

// The watch answers from stamps it took earlier; after any change made behind its back it must
// answer what examining every file answers.
class FolderWatchTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FolderWatch watch;
    const QStringList names{"a.json", "b.json", "c.json"};

    QString root() const { return dir.path(); }
    QString file(const QString &name, const QString &folder = "book/sheets") const {
        return root() + u'/' + folder + u'/' + name;
    }

    // Makes any missing parent folders first, then replaces the file's whole contents.
    static void put(const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    void SetUp() override {
        for (const QString &name : names) put(file(name), "{\"text\": \"one\"}");
    }

    void expectWhatEachFileSays() {
        const auto watched = watch.stamps(root(), "book/sheets", names);
        const auto examined = wsStamps(root(), "book/sheets", names);
        ASSERT_TRUE(watched.ok()) << watched.error().toStdString();
        ASSERT_TRUE(examined.ok());
        EXPECT_EQ(watched.value(), examined.value());
    }
};

TEST_F(FolderWatchTest, EveryChangeMadeBehindItsBackShowsInTheNextStamps) {
    // Writes 15 bytes, the same length as the original content, then puts both the access and
    // modification times back, so neither size nor time shows the change.
    const auto rewriteInPlaceKeepingTheTime = [&](const QString &path) {
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
        const int out = ::open(QFile::encodeName(path).constData(), O_WRONLY);
        ASSERT_GE(out, 0);
        ASSERT_EQ(::pwrite(out, "{\"text\": \"two\"}", 15, 0), 15);
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::futimens(out, times), 0);
        ::close(out);
    };
    // The changes are applied in order on top of one another, so each starts from the state the
    // one before it left.
    const struct {
        const char *change;
        std::function<void()> make;
    } changes[] = {
        {"nothing", [] {}},
        {"rewritten in place at the same size, its time put back", [&] { rewriteInPlaceKeepingTheTime(file("a.json")); }},
        {"grown in place", [&] { put(file("b.json"), "{\"text\": \"one, and more\"}"); }},
        {"replaced by a renamed file", [&] {
             // The new file is made beside the old one and renamed over it, so the name now points
             // at a different file.
             put(file("c.new"), "{\"text\": \"new\"}");
             ASSERT_EQ(::rename(QFile::encodeName(file("c.new")).constData(), QFile::encodeName(file("c.json")).constData()), 0);
         }},
        {"its mode changed", [&] { QFile(file("a.json")).setPermissions(QFileDevice::ReadOwner); }},
        {"removed", [&] { QFile::remove(file("b.json")); }},
        {"made again", [&] { put(file("b.json"), "{}"); }},
        {"the folder replaced by another of the same names", [&] {
             ASSERT_TRUE(QDir(root()).rename("book/sheets", "book/old"));
             // The old folder lives on as book/old, and the new book/sheets holds files of the
             // same names.
             for (const QString &name : names) put(file(name), "{\"other\": true}");
         }},
        {"a file of the old folder changed", [&] { put(file("a.json", "book/old"), "{\"old\": 1}"); }},
        {"the book folder moved away and back", [&] {
             ASSERT_TRUE(QDir(root()).rename("book", "away"));
             // The change is made while the book folder is away, and so not under its own path.
             put(file("a.json", "away/sheets"), "{\"away\": 1}");
             ASSERT_TRUE(QDir(root()).rename("away", "book"));
         }},
        {"the folder removed", [&] { ASSERT_TRUE(QDir(root() + "/book/sheets").removeRecursively()); }},
        {"the folder made again", [&] { put(file("c.json"), "{\"again\": 1}"); }},
    };
    for (const auto &change : changes) {
        SCOPED_TRACE(change.change);
        change.make();
        expectWhatEachFileSays();
        // The second call tests the answer built from stamps the watch now holds rather than from
        // fresh examination.
        expectWhatEachFileSays(); // and again once it vouches for them
    }
}

// When the system's queue of reports overflows, reports are lost: nothing taken before can be
// vouched for any more.
TEST_F(FolderWatchTest, ReportsLostToAFullQueueVouchForNothing) {
    expectWhatEachFileSays();
    QFile limit("/proc/sys/fs/inotify/max_queued_events");
    ASSERT_TRUE(limit.open(QIODevice::ReadOnly));
    const int queued = limit.readAll().trimmed().toInt();
    ASSERT_GT(queued, 0);
    ASSERT_LT(queued, 1 << 20) << "a queue too long to fill here";
    // Alternate writes to two files are reported one by one, not merged.
    const int first = ::open(QFile::encodeName(file("b.json")).constData(), O_WRONLY | O_APPEND);
    const int second = ::open(QFile::encodeName(file("c.json")).constData(), O_WRONLY | O_APPEND);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // Writes queued + 1 bytes, one more than the queue can hold, alternating between c.json on
    // even steps and b.json on odd ones.
    for (int i = 0; i <= queued; ++i) ASSERT_EQ(::write(i % 2 ? first : second, " ", 1), 1);
    ::close(first);
    ::close(second);
    // The report of this change no longer fits into the queue.
    const int out = ::open(QFile::encodeName(file("a.json")).constData(), O_WRONLY);
    ASSERT_EQ(::pwrite(out, "[", 1, 0), 1);
    ::close(out);
    // a.json changed after the overflow, so the watch must re-examine rather than trust what it
    // held before.
    expectWhatEachFileSays();
}

TEST_F(FolderWatchTest, AnswersAsExaminingEachFileForMissingAndUnusualNames) {
    // A missing file, a name climbing out and back in, an empty name and a repeated name must each
    // get the same answer as examining them directly.
    const QStringList asked{"a.json", "missing.json", "../book/sheets/a.json", "", "a.json"};
    // The second round answers from stamps the first round left behind.
    for (int round = 0; round < 2; ++round) {
        const auto watched = watch.stamps(root(), "book/sheets", asked);
        const auto examined = wsStamps(root(), "book/sheets", asked);
        ASSERT_TRUE(watched.ok());
        EXPECT_EQ(watched.value(), examined.value());
    }
    // A folder outside the root is an error.
    EXPECT_FALSE(watch.stamps(root(), "../outside", names).ok());
    // A folder that does not exist is not an error: each of the three names gets an empty stamp.
    EXPECT_EQ(watch.stamps(root(), "no/such/folder", names).value(), (QList<std::optional<FileStamp>>(3)));
}

} // namespace
} // namespace qf
