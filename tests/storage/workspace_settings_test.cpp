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
        return settings.open(QIODevice::ReadOnly) ? settings.readAll() : QByteArray("<missing>");
    }
    void store(const QByteArray &text) {
        awaitTask(file.save({})); // makes the folder
        QFile settings(folder() + "/workspace.json");
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(text);
    }
};

TEST_F(WorkspaceSettingsTest, MissingFileLoadsAsNoneAndTheFirstSaveMakesTheFolder) {
    EXPECT_FALSE(awaitTask(file.load()).has_value());
    awaitTask(file.save({"/home/анна/Книги", false, {}}));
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
    EXPECT_EQ(stored(), R"({"theme":"dark","rootPath":"/new","gitMarkdownExport":true,"extra":{"a":[1,2]}})");
}

TEST_F(WorkspaceSettingsTest, DamagedFileFailsTheLoadAndIsLeftAlone) {
    store("{\"rootPath\": ");
    EXPECT_THROW(awaitTask(file.load()), StorageError);
    EXPECT_EQ(stored(), "{\"rootPath\": ");
}

} // namespace
} // namespace qf
