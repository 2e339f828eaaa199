/*
 * Checks the files kept in the program's data folder: the first write creates the folder path,
 * text written comes back unchanged, and names that would reach outside the folder are refused.
 */
#include "shell/platform/app_data_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/qt_print.h"

namespace qf {
namespace {

TEST(AppDataFilesTest, FirstWriteMakesTheFolderAndTheFileReadsBack) {
    QTemporaryDir dir;
    const AppDataFiles files(dir.path() + "/data/com.tallowmere.typewriter");
    // A missing file is a successful answer of false, not an error.
    EXPECT_FALSE(files.exists("workspace.json").value());

    ASSERT_TRUE(files.write("workspace.json", R"({"rootPath":"/home/анна/Книги"})").ok());
    EXPECT_TRUE(files.exists("workspace.json").value());
    // Non-ASCII text, here Cyrillic, reads back exactly as written.
    EXPECT_EQ(files.read("workspace.json").value(), R"({"rootPath":"/home/анна/Книги"})");
}

TEST(AppDataFilesTest, NamesStayInsideTheFolder) {
    QTemporaryDir dir;
    const AppDataFiles files(dir.path() + "/app");
    for (const char *name : {"../escape.json", "/tmp/escape.json"}) {
        SCOPED_TRACE(name);
        // A parent-relative name and an absolute path are each refused, for writing and reading
        // alike.
        EXPECT_FALSE(files.write(name, "x").ok());
        EXPECT_FALSE(files.read(name).ok());
    }
    // No file was made beside the data folder by the refused write.
    EXPECT_FALSE(QFile::exists(dir.path() + "/escape.json"));
}

} // namespace
} // namespace qf
