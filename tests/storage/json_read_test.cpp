/*
 * Tests the JSON reading helpers. readJson returns a default when the file is absent, and
 * readJsonRequired throws a PersistError with a message, path and cause. recordFromFile throws
 * DamagedFile when valid JSON has the wrong shape, and parseRecordJson must agree with parseJson
 * while keeping key order. The fixture's put writes raw bytes straight to disk so damaged files
 * can be planted.
 */
#include "storage/json_read.h"

#include "storage/record_json.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "support/await_task.h"
#include "support/qt_print.h"

namespace qf {
namespace {

using test::awaitTask;

class JsonReadTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    StorageWorker worker;
    FileAccess fs{dir.path(), worker};

    void put(const QString &path, const QByteArray &bytes) {
        // Parent folders are made first, because the nested test paths do not exist in the fresh
        // temporary folder.
        QDir().mkpath(QFileInfo(dir.path() + "/" + path).absolutePath());
        QFile file(dir.path() + "/" + path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    PersistError failureOf(const QString &path) {
        try {
            awaitTask(readJsonRequired(fs, path));
        } catch (const PersistError &error) {
            return error;
        }
        // A sentinel with an empty path and a fixed message, so a call that succeeds fails the
        // comparisons readably.
        return PersistError({}, QStringLiteral("<no failure>"));
    }
};

TEST_F(JsonReadTest, MissingFileGivesTheDefault) {
    // An absent file, even inside absent folders, yields the default passed in rather than an
    // error.
    EXPECT_EQ(awaitTask(readJson(fs, "Роман/.typewriter/structure.json", Json::array())), Json::array());
    put("a.json", R"({"b": [1, 2.5, "в"]})");
    EXPECT_EQ(awaitTask(readJson(fs, "a.json", nullptr)), parseJson(R"({"b": [1, 2.5, "в"]})"));
}

TEST_F(JsonReadTest, FailuresCarryThePathAndTheCause) {
    const QString sheet = "Роман/.typewriter/sheets/s-1.json";
    put(sheet, "{\"id\": \"s-1\", \"sheet\": ");
    const PersistError corrupt = failureOf(sheet);
    EXPECT_EQ(corrupt.message(), "file is corrupt and is not valid JSON");
    EXPECT_EQ(corrupt.path(), sheet);
    // The parser's own words go into cause, while message stays fixed.
    EXPECT_FALSE(corrupt.cause().isEmpty());
    EXPECT_FALSE(corrupt.needsFolder());

    put("bad.json", "{\"a\": \"\xff\"}"); // JSON is UTF-8: anything else is as damaged as a broken brace
    const PersistError unreadable = failureOf("bad.json");
    EXPECT_EQ(unreadable.message(), "file is corrupt and is not valid JSON");
    EXPECT_EQ(unreadable.path(), "bad.json");
    EXPECT_EQ(unreadable.cause(), "The input is not valid UTF-8");

    const PersistError missing = failureOf("none.json");
    EXPECT_EQ(missing.message(), "could not read the file");
    // The cause is the platform's text for a missing file, followed by the code in "(os error N)"
    // form.
    EXPECT_EQ(missing.cause(), QString::fromLocal8Bit(std::strerror(ENOENT)) + " (os error 2)");
}

TEST_F(JsonReadTest, ARecordOfAnotherShapeIsReportedAsSuchWithItsPath) {
    const QString sheet = "Роман/.typewriter/sheets/s-2.json";
    put(sheet, R"({"id": "s-2", "sheet": {"cells": []}})");
    const Json value = awaitTask(readJsonRequired(fs, sheet));
    try {
        recordFromFile(sheet, value, sheetRecordFromJson, "a sheet record");
        FAIL() << "accepted";
    } catch (const DamagedFile &error) {
        // The message is built from the description passed to recordFromFile.
        EXPECT_EQ(error.message(), "file is not a sheet record");
        EXPECT_EQ(error.path(), sheet);
    }
}

TEST(ParseRecordJsonTest, ReadsAsTheReferenceParserDoes) {
    const QByteArray text = R"({"z": 1, "a": [true, false, null, -7, 18446744073709551615, 0.1, 1e300, "\u0416\n"],
                               "m": {"k": {}}, "e": [], "n": -0.0})";
    const Json read = parseRecordJson(text);
    EXPECT_EQ(read, parseJson(text));
    EXPECT_EQ(read.begin().key(), "z"); // stored order kept
    EXPECT_TRUE(read["a"][3].is_number_integer());
    EXPECT_TRUE(read["a"][5].is_number_float());
    EXPECT_EQ(textOf(read["a"][7]), "Ж\n");
}

TEST(ParseRecordJsonTest, ARepeatedKeyKeepsItsPlaceAndTheLastValue) {
    const Json read = parseRecordJson(R"({"a": 1, "b": 2, "a": 3})");
    // The repeated "a" keeps the place of its first occurrence but takes the last value, 3.
    EXPECT_EQ(writeJson(read, JsonLayout::Compact), R"({"a":3,"b":2})");
}

TEST(ParseRecordJsonTest, TextThatIsNotJsonIsRefused) {
    // Each of these is refused: empty text, an unclosed object, a trailing comma, a missing colon,
    // a cut-off literal and text after the value.
    for (const char *text : {"", "{", "[1,]", "{\"a\" 1}", "nul", "{} {}"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parseRecordJson(text), std::invalid_argument);
    }
}

} // namespace
} // namespace qf
