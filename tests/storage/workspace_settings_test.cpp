/*
 * Checks WorkspaceSettingsFile, which loads and saves workspace.json in an app data folder through
 * a StorageWorker. A missing file loads as none, and keys the settings type does not know are
 * written back as they stood. A false flag and empty author fields are left out unless the file
 * already had them. A damaged file fails and is left as is, and edit() applies each change to what
 * the previous one wrote. stored() reads the raw file so tests compare exact JSON text.
 */
#include "storage/workspace_settings.h"

#include "storage/persist_error.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/await_task.h"
#include "support/qt_print.h"

namespace qf {
namespace {

using test::awaitTask;

class WorkspaceSettingsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path() + "/data/com.tallowmere.typewriter"; }
    StorageWorker worker;
    WorkspaceSettingsFile file{AppDataFiles(folder()), worker};

    QByteArray stored() const {
        QFile settings(folder() + "/workspace.json");
        // "<missing>" stands for an absent file, so a test can check that nothing was written.
        return settings.open(QIODevice::ReadOnly) ? settings.readAll() : QByteArray("<missing>");
    }
    void store(const QByteArray &text) {
        awaitTask(file.save({})); // makes the folder
        QFile settings(folder() + "/workspace.json");
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        // Overwrites the file the save just made, so each test starts from exact JSON of its own.
        settings.write(text);
    }
};

TEST_F(WorkspaceSettingsTest, MissingFileLoadsAsNoneAndTheFirstSaveMakesTheFolder) {
    EXPECT_FALSE(awaitTask(file.load()).has_value());
    awaitTask(file.save({"/home/анна/Книги", false, {}}));
    // The false flag and the empty author fields are not written at all.
    EXPECT_EQ(stored(), R"({"rootPath":"/home/анна/Книги"})");
    const auto loaded = awaitTask(file.load());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->rootPath, "/home/анна/Книги");
    EXPECT_FALSE(loaded->gitMarkdownExport);
}

TEST_F(WorkspaceSettingsTest, ChangingOneFieldKeepsEveryOtherField) {
    store(R"({"theme":"dark","rootPath":"/old","gitMarkdownExport":true,"extra":{"a":[1,2]}})");
    auto settings = awaitTask(file.load()).value();
    EXPECT_TRUE(settings.gitMarkdownExport);
    settings.rootPath = "/new";
    awaitTask(file.save(settings));
    // Unknown keys and the nested value survive the save, in their original key order.
    EXPECT_EQ(stored(), R"({"theme":"dark","rootPath":"/new","gitMarkdownExport":true,"extra":{"a":[1,2]}})");
}

TEST_F(WorkspaceSettingsTest, TheAuthorIsWrittenOnceSetAndReadBack) {
    store(R"({"rootPath":"/books","authorName":7})");
    auto settings = awaitTask(file.load()).value();
    EXPECT_TRUE(settings.authorName.isEmpty()); // not text: read as none
    EXPECT_TRUE(settings.authorContact.isEmpty());
    settings.authorName = "Анна Петрова";
    settings.authorContact = "12 Harbour Road\nanna@example.org";
    awaitTask(file.save(settings));
    EXPECT_EQ(stored(),
              R"({"rootPath":"/books","authorName":"Анна Петрова","authorContact":"12 Harbour Road\nanna@example.org"})");
    const WorkspaceSettings loaded = awaitTask(file.load()).value();
    EXPECT_EQ(loaded.authorName, "Анна Петрова");
    EXPECT_EQ(loaded.authorContact, "12 Harbour Road\nanna@example.org");

    // Cleared, the fields stay as empty texts; a file that never had them does not get them.
    settings.authorName.clear();
    awaitTask(file.save(settings));
    EXPECT_EQ(stored(), R"({"rootPath":"/books","authorName":"","authorContact":"12 Harbour Road\nanna@example.org"})");
    awaitTask(file.save({"/other", false, {}}));
    // Saving a fresh value with only rootPath set leaves only rootPath; the author fields are
    // gone.
    EXPECT_EQ(stored(), R"({"rootPath":"/other"})");
}

TEST_F(WorkspaceSettingsTest, EditsMadeCloseTogetherAllStay) {
    store(R"({"rootPath":"/books"})");
    // Both start before either is written: each changes what the other left.
    QCoro::Task<void> first = file.edit([](std::optional<WorkspaceSettings> settings) {
        settings->gitMarkdownExport = true;
        return settings;
    });
    QCoro::Task<void> second = file.edit([](std::optional<WorkspaceSettings> settings) {
        settings->authorName = "Jane Doe";
        return settings;
    });
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    // Keys appear in the order they were added: rootPath first, then each edit's field.
    EXPECT_EQ(stored(), R"({"rootPath":"/books","gitMarkdownExport":true,"authorName":"Jane Doe"})");

    // A change that answers none writes nothing; without a file it gets none.
    awaitTask(file.edit([](std::optional<WorkspaceSettings>) { return std::optional<WorkspaceSettings>(); }));
    EXPECT_EQ(stored(), R"({"rootPath":"/books","gitMarkdownExport":true,"authorName":"Jane Doe"})");
    QFile::remove(folder() + "/workspace.json");
    bool sawNone = false;
    awaitTask(file.edit([&](std::optional<WorkspaceSettings> settings) {
        sawNone = !settings;
        return settings;
    }));
    EXPECT_TRUE(sawNone);
    // With no file, the edit neither fails nor creates one.
    EXPECT_EQ(stored(), "<missing>");
}

TEST_F(WorkspaceSettingsTest, DamagedFileFailsTheLoadAndIsLeftAlone) {
    store("{\"rootPath\": ");
    EXPECT_THROW(awaitTask(file.load()), StorageError);
    // The failed load leaves the damaged text exactly in place.
    EXPECT_EQ(stored(), "{\"rootPath\": ");
    EXPECT_THROW(awaitTask(file.edit([](std::optional<WorkspaceSettings> settings) { return settings; })), StorageError);
    // edit fails the same way, and the file stays as it was.
    EXPECT_EQ(stored(), "{\"rootPath\": ");
}

} // namespace
} // namespace qf
