/*
 * Checks the two choosers built on a Chooser. The folder chooser asks once for a single folder and
 * keeps the first path answered. The text chooser asks for one .txt or .md file and reads it
 * through a StorageWorker into a name and its contents. FakeChooser answers with fixed paths and
 * records every request, so each test can check both the result and what was asked.
 */
#include "storage/workspace_choosers.h"

#include "storage/persist_error.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/await_task.h"
#include "support/qt_print.h"

namespace qf {
namespace {

using test::awaitTask;

// Answers every request with the paths given, and remembers what it was asked.
class FakeChooser : public Chooser {
public:
    explicit FakeChooser(QStringList answer) : m_answer(std::move(answer)) {}
    QFuture<QStringList> open(const ChooserRequest &request) override {
        asked.append(request);
        // The answer is ready at once, so awaiting the chooser never waits.
        return QtFuture::makeReadyFuture(m_answer);
    }
    QList<ChooserRequest> asked;

private:
    QStringList m_answer;
};

TEST(WorkspaceChoosersTest, FolderChooserAsksForOneFolderAndTakesTheFirstAnswer) {
    FakeChooser chooser({"/home/a/Books", "/ignored"});
    // Only the first of the two answered paths is kept.
    EXPECT_EQ(awaitTask(chooseWorkspaceFolder(chooser)), "/home/a/Books");
    ASSERT_EQ(chooser.asked.size(), 1);
    EXPECT_TRUE(chooser.asked[0].directory);
    EXPECT_FALSE(chooser.asked[0].multiple);
    EXPECT_EQ(chooser.asked[0].title, "Where should your books live?");
}

TEST(WorkspaceChoosersTest, CancelledChoosersGiveNothing) {
    FakeChooser chooser({});
    StorageWorker worker;
    // An empty answer gives nullopt from both choosers.
    EXPECT_FALSE(awaitTask(chooseWorkspaceFolder(chooser)).has_value());
    EXPECT_FALSE(awaitTask(chooseTextFile(chooser, worker)).has_value());
}

TEST(WorkspaceChoosersTest, TextChooserReadsTheChosenFile) {
    QTemporaryDir dir;
    QFile file(dir.path() + "/Глава 1.md");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# Глава\n");
    file.close();
    FakeChooser chooser({file.fileName()});
    StorageWorker worker;

    const auto chosen = awaitTask(chooseTextFile(chooser, worker));
    ASSERT_TRUE(chosen.has_value());
    // The name is the file name alone, with its Cyrillic letters and space kept, and the contents
    // are exactly the bytes written.
    EXPECT_EQ(chosen->name, "Глава 1.md");
    EXPECT_EQ(chosen->contents, "# Глава\n");
    const ChooserRequest &asked = chooser.asked[0];
    EXPECT_FALSE(asked.directory);
    EXPECT_EQ(asked.title, "Open a text file");
    ASSERT_EQ(asked.filters.size(), 1);
    EXPECT_EQ(asked.filters[0].name, "Text");
    EXPECT_EQ(asked.filters[0].extensions, (QStringList{"txt", "md"}));
}

TEST(WorkspaceChoosersTest, AnUnreadableTextFileFailsWithTheHostText) {
    QTemporaryDir dir;
    QFile file(dir.path() + "/bad.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // These two bytes are not valid UTF-8, so the read fails with the reader's own message.
    file.write("\xff\xfe");
    file.close();
    FakeChooser chooser({file.fileName()});
    StorageWorker worker;
    try {
        awaitTask(chooseTextFile(chooser, worker));
        FAIL() << "no failure";
    } catch (const StorageError &error) {
        EXPECT_EQ(error.message(), "stream did not contain valid UTF-8");
    }
}

TEST(WorkspaceChoosersTest, NameIsThePartAfterTheLastSlashOrBackslash) {
    EXPECT_EQ(chosenFileName("/home/a/notes.txt"), "notes.txt");
    EXPECT_EQ(chosenFileName("C:\\Users\\a\\notes.md"), "notes.md");
    // Both separators count wherever they appear, so whichever comes last decides the name.
    EXPECT_EQ(chosenFileName("/mixed\\dir/x\\y.txt"), "y.txt");
    EXPECT_EQ(chosenFileName("plain.txt"), "plain.txt");
}

} // namespace
} // namespace qf
