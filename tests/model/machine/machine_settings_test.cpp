/*
 * Each test writes raw text under settingsKey into a LocalStore backed by a JSON file in a
 * temporary directory, then reads it back with loadSettings, so damaged, unknown or out-of-range
 * stored values can be checked against the defaults and limits the loader keeps. The save test
 * writes with saveSettings and reopens the file to check the exact text. The last test covers
 * LocalStore alone, reading a damaged file as empty and then replacing it.
 */
#include "model/machine/machine_settings.h"
#include "shell/platform/local_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qf;

namespace {

struct StoredSettings : ::testing::Test {
    QTemporaryDir dir;
    // Declared after dir on purpose: members are built in declaration order, so the temporary
    // directory exists before its path is taken.
    LocalStore store{dir.filePath("local.json")};

    MachineSettings loadFrom(const QString &text) {
        store.setValue(settingsKey, text);
        return loadSettings(store);
    }
};

} // namespace

TEST_F(StoredSettings, MissingOrDamagedTextGivesTheDefaults) {
    const MachineSettings defaults;
    // None of these texts is a JSON object (a null string, broken syntax, an array and a bare
    // number), and each falls back to the defaults.
    for (const QString text : {QString(), QStringLiteral("{not json"), QStringLiteral("[1,2]"), QStringLiteral("7")}) {
        const MachineSettings s = loadFrom(text);
        EXPECT_EQ(s.volume, defaults.volume) << text.toStdString();
        EXPECT_EQ(s.seed, 1947);
        EXPECT_EQ(s.typeface, "courier-times");
        EXPECT_EQ(s.machineZoom, 1);
    }
}

TEST_F(StoredSettings, TypefaceMustBeKnown) {
    EXPECT_EQ(loadFrom(R"({"typeface":"comic"})").typeface, "courier-times");
    EXPECT_EQ(loadFrom(R"({"typeface":"pt-mono"})").typeface, "pt-mono");
    EXPECT_EQ(loadFrom(R"({"typeface":null})").typeface, "courier-times");
}

TEST_F(StoredSettings, ZoomIsCoercedAndClamped) {
    const struct {
        const char *stored;
        double zoom;
    } cases[] = {
        {R"({"machineZoom":2})", 1.42},    {R"({"machineZoom":0.5})", 0.78}, {R"({"machineZoom":"1.1"})", 1.1},
        {R"({"machineZoom":"abc"})", 1},   {R"({"machineZoom":null})", 0.78}, {R"({"machineZoom":false})", 0.78},
        {R"({"machineZoom":true})", 1},    {R"({"machineZoom":""})", 0.78},  {R"({"volume":0.3})", 1},
        {R"({"machineZoom":[1]})", 1},     {R"({"machineZoom":1.18})", 1.18},
    };
    // Zoom is held between 0.78 and 1.42, so 2 gives 1.42 and 0.5 gives 0.78. Numeric text reads
    // as a number. Null, false and empty text end at 0.78. Unreadable text, true, an array and a
    // missing key give 1.
    for (const auto &c : cases) EXPECT_DOUBLE_EQ(loadFrom(c.stored).machineZoom, c.zoom) << c.stored;
}

TEST_F(StoredSettings, SaveWritesKnownFieldsFirstAndCarriesUnknownOnes) {
    MachineSettings s = loadFrom(R"({"future":{"x":[1,"два"]},"seed":12,"typeface":"anonymous-pro","volume":0.5})");
    EXPECT_EQ(s.seed, 12);
    EXPECT_EQ(s.volume, 0.5);
    s.machineZoom = 1.08;
    saveSettings(store, s);

    LocalStore reopened(store.filePath());
    // The known fields come out in a fixed order whatever order they were stored in. leftMargin 10
    // and rightMargin 75 were never stored, so they are the defaults. The unknown "future" value
    // follows last, unchanged.
    EXPECT_EQ(reopened.value(settingsKey).toStdString(),
              R"({"volume":0.5,"seed":12,"leftMargin":10,"rightMargin":75,"typeface":"anonymous-pro",)"
              R"("machineZoom":1.08,"future":{"x":[1,"два"]}})");
}

TEST(LocalStore, SurvivesADamagedFileAndWritesASoundOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath("sub/local.json");
    QDir().mkpath(dir.filePath("sub"));
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"tw.hudSessions\": \"2\", broken");
    damaged.close();

    LocalStore store(path);
    EXPECT_EQ(store.value("tw.hudSessions"), QString());
    store.setValue("tw.hudSessions", "3");
    EXPECT_EQ(LocalStore(path).value("tw.hudSessions"), "3");
}
