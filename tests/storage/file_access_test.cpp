/*
 * Exercises FileAccess, which runs reads, writes, renames, listings and read-modify-write updates
 * against a workspace folder as QCoro tasks on a StorageWorker. Each test gets a fresh temporary
 * folder, worker and FileAccess from the fixture. Failures are read either as StorageError text
 * through failureOf or as a PersistError with its path. The ordering tests create several tasks
 * before awaiting any, so they check the order the calls were made in, not the order of awaiting.
 */
#include "storage/file_access.h"

#include "storage/persist_error.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/await_task.h"
#include "support/qt_print.h"

namespace qf {
namespace {

class FileAccessTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    StorageWorker worker;
    // Declared after dir and worker, so the folder and the worker exist when fs is built and
    // outlive it at teardown.
    FileAccess fs{dir.path(), worker};

    template <class T>
    static QString failureOf(QCoro::Task<T> task) {
        try {
            test::awaitTask(std::move(task));
        } catch (const StorageError &error) {
            return error.message();
        }
        return QStringLiteral("<no failure>");
    }
};

TEST_F(FileAccessTest, OperationsReachTheDisk) {
    // No folder is made first: the write creates Книга and .typewriter itself, which the exists
    // check below relies on.
    test::awaitTask(fs.write("Книга/.typewriter/project.json", "{}"));
    EXPECT_EQ(test::awaitTask(fs.read("Книга/.typewriter/project.json")), "{}");
    EXPECT_TRUE(test::awaitTask(fs.exists("Книга")));
    test::awaitTask(fs.mkdir("Книга/Корзина"));
    test::awaitTask(fs.rename("Книга", "Book"));
    const QList<ListEntry> expected = {{".typewriter", true}, {"Корзина", true}};
    EXPECT_EQ(test::awaitTask(fs.list("Book")), expected);
    test::awaitTask(fs.remove("Book"));
    EXPECT_FALSE(test::awaitTask(fs.exists("Book")));
}

TEST_F(FileAccessTest, HostFailuresArriveAsTheirText) {
    EXPECT_EQ(failureOf(fs.read("../x")), "path escapes workspace");
    EXPECT_EQ(failureOf(fs.write("/x", "text")), "invalid path component");
    EXPECT_EQ(failureOf(fs.list("none")), "not a directory");
}

// The writer is told which file failed, so every failure names the path it concerns.
TEST_F(FileAccessTest, HostFailuresNameTheirPath) {
    try {
        test::awaitTask(fs.read("Book/missing.json"));
        FAIL() << "no failure";
    } catch (const PersistError &error) {
        EXPECT_EQ(error.path(), "Book/missing.json");
        // 2 is the OS code for a missing file, and the message carries it in this form.
        EXPECT_TRUE(error.message().endsWith("(os error 2)"));
    }
}

TEST_F(FileAccessTest, WritesAndRenamesRunInCallOrderAndAFailureDoesNotStopTheNext) {
    auto first = fs.write("a.txt", "first");
    auto second = fs.write("a.txt", "second");
    auto moved = fs.rename("a.txt", "b.txt");
    auto refused = fs.write("../escape.txt", "x");
    auto third = fs.write("a.txt", "third");
    // The last write is awaited first. Because operations run in call order, a.txt still ends as
    // "third" whatever the await order.
    test::awaitTask(std::move(third));
    EXPECT_EQ(failureOf(std::move(refused)), "path escapes workspace");
    test::awaitTask(std::move(first));
    // "second" under b.txt proves the rename ran after both earlier writes, and the refused write
    // between them did not stop the one after it.
    EXPECT_EQ(test::awaitTask(fs.read("b.txt")), "second");
    EXPECT_EQ(test::awaitTask(fs.read("a.txt")), "third");
}

QCoro::Task<void> addOne(FileAccess &fs) {
    // A missing file reaches the lambda as nullopt and starts the count at 1, while "5" becomes
    // "6".
    co_await fs.update("count.txt", [](const std::optional<QString> &current) -> HostResult<QString> {
        return QString::number(current ? current->toInt() + 1 : 1);
    });
}

TEST_F(FileAccessTest, UpdatesIssuedTogetherLoseNothing) {
    std::vector<QCoro::Task<void>> pending;
    // All twenty updates are issued before any is awaited, so "20" at the end means each one read
    // the text the previous one wrote.
    for (int i = 0; i < 20; ++i) pending.push_back(addOne(fs));
    for (auto &task : pending) test::awaitTask(std::move(task));
    EXPECT_EQ(test::awaitTask(fs.read("count.txt")), "20");
}

TEST_F(FileAccessTest, AFailedChangeLeavesTheFileAsItWas) {
    test::awaitTask(fs.write("index.json", "old"));
    EXPECT_EQ(failureOf(fs.update("index.json", [](const std::optional<QString> &) -> HostResult<QString> {
                  // Returning a HostError aborts the update: its text becomes the failure and the
                  // file is not rewritten.
                  return HostError{"parse error"};
              })),
              "parse error");
    EXPECT_EQ(test::awaitTask(fs.read("index.json")), "old");
}

// The stamp vouches for the text: a file that still has it is taken to hold the text and left alone.
TEST_F(FileAccessTest, WriteUnlessHeldSkipsOnlyFilesThatKeptTheirStamp) {
    test::awaitTask(fs.write("kept.md", "as written"));
    const std::optional<FileStamp> kept = test::awaitTask(fs.stamp("kept.md"));
    ASSERT_TRUE(kept);

    const QList<std::optional<FileStamp>> stamps =
        test::awaitTask(fs.writeUnlessHeld({{"kept.md", "vouched for", kept}, {"new/fresh.md", "fresh", std::nullopt}}));
    EXPECT_EQ(test::awaitTask(fs.read("kept.md")), "as written");
    EXPECT_EQ(test::awaitTask(fs.read("new/fresh.md")), "fresh");
    // One stamp comes back per entry, in order: the unchanged one for the skipped file and the new
    // one for the written file.
    EXPECT_EQ(stamps, (QList{kept, test::awaitTask(fs.stamp("new/fresh.md"))}));

    QFile edited(dir.filePath("kept.md"));
    ASSERT_TRUE(edited.open(QIODevice::Append));
    edited.write(" and edited outside");
    edited.close();
    test::awaitTask(fs.writeUnlessHeld({{"kept.md", "written again", kept}}));
    EXPECT_EQ(test::awaitTask(fs.read("kept.md")), "written again");
}

TEST_F(FileAccessTest, WriteUnlessHeldStopsAtTheFirstFailure) {
    EXPECT_EQ(failureOf(fs.writeUnlessHeld(
                  {{"first.md", "1", std::nullopt}, {"../out.md", "2", std::nullopt}, {"third.md", "3", std::nullopt}})),
              "path escapes workspace");
    EXPECT_TRUE(test::awaitTask(fs.exists("first.md")));
    EXPECT_FALSE(test::awaitTask(fs.exists("third.md")));
}

} // namespace
} // namespace qf
