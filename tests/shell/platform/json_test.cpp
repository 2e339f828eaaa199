/*
 * Checks the JSON writer's output. Numbers print as plain digits or with an exponent, depending on
 * their size, and read back to the same bits. Infinity and NaN become null. Objects keep the order
 * their keys were given, in an indented or a compact layout. Text is escaped only where JSON
 * requires it, and a parse of the output gives the original string back.
 */
#include "shell/platform/json.h"

#include <gtest/gtest.h>

using qf::Json;
using qf::JsonLayout;
using qf::writeJson;

// Minus zero prints as 0. The value 123456789012345680000, just below 1e21, is written in full,
// while 1e21 takes an exponent. At the small end 0.000001 stays plain and 1e-7 switches to an
// exponent.
TEST(JsonWriter, NumbersAsAScriptPrintsThem) {
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {6.0, "6"},          {-3.0, "-3"},         {0.0, "0"},          {-0.0, "0"},
        {0.1, "0.1"},        {1.0 / 3, "0.3333333333333333"}, {1e21, "1e+21"}, {123456789012345680000.0, "123456789012345680000"},
        {1e-7, "1e-7"},      {1.5e-7, "1.5e-7"},   {0.000001, "0.000001"}, {-0.097552, "-0.097552"},
        {2.5e300, "2.5e+300"},
    };
    for (const auto &c : cases) EXPECT_EQ(writeJson(Json(c.value)).toStdString(), c.text) << c.value;
}

// Infinity and NaN have no JSON form, so the writer emits null rather than failing.
TEST(JsonWriter, NonFiniteNumbersBecomeNull) {
    EXPECT_EQ(writeJson(Json(std::numeric_limits<double>::infinity())), "null");
    EXPECT_EQ(writeJson(Json(std::numeric_limits<double>::quiet_NaN())), "null");
}

// Keys come out in the order given, so "zeta" stays before "alpha". Nesting indents two spaces per
// level, and empty containers stay on one line as {} and []. The output ends at the closing
// bracket with no trailing newline.
TEST(JsonWriter, IndentedLayoutKeepsKeyOrderAndEndsAtTheBracket) {
    Json record = {{"zeta", 1}, {"alpha", Json::array({1, 2})}, {"empty", Json::object()}, {"none", Json::array()},
                   {"nested", {{"b", nullptr}, {"a", true}}}};
    EXPECT_EQ(writeJson(record).toStdString(), "{\n"
                                               "  \"zeta\": 1,\n"
                                               "  \"alpha\": [\n"
                                               "    1,\n"
                                               "    2\n"
                                               "  ],\n"
                                               "  \"empty\": {},\n"
                                               "  \"none\": [],\n"
                                               "  \"nested\": {\n"
                                               "    \"b\": null,\n"
                                               "    \"a\": true\n"
                                               "  }\n"
                                               "}");
    // The compact layout drops every space and newline, including those after colons and commas.
    EXPECT_EQ(writeJson(record, JsonLayout::Compact).toStdString(),
              R"({"zeta":1,"alpha":[1,2],"empty":{},"none":[],"nested":{"b":null,"a":true}})");
}

TEST(JsonWriter, TextStaysAsTypedExceptWhatMustBeEscaped) {
    const QString text = QStringLiteral("Привет «мир» \"q\" \\ \n\t\x01 — ✓");
    const QByteArray written = writeJson(qf::jsonText(text));
    EXPECT_EQ(written.toStdString(), "\"Привет «мир» \\\"q\\\" \\\\ \\n\\t\\u0001 — ✓\"");
    EXPECT_EQ(qf::textOf(qf::parseJson(written)), text);
}

// The cases put escapes at the first and last character and next to each other. DEL (0x7f) is not
// a JSON control character, so it passes through raw.
TEST(JsonWriter, EscapesAtTheEdgesOfATextAndSideBySide) {
    const std::pair<const char *, const char *> cases[] = {
        {"", "\"\""},
        {"\n", "\"\\n\""},
        {"\"ends\\", "\"\\\"ends\\\\\""},
        {"\r\n\x1f", "\"\\r\\n\\u001f\""},
        {"a\x7f", "\"a\x7f\""},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(writeJson(qf::Json(text)).toStdString(), expected) << text;
}

// The cases include the smallest subnormal and the largest finite double, and 0.1 + 0.2, which
// needs 17 significant digits. memcmp compares the bit patterns, so even a difference in the last
// bit fails.
TEST(JsonWriter, EveryDoubleRoundTripsBitForBit) {
    const double values[] = {0.310115244, -0.0975517, 0.1 + 0.2, 5e-324, 1.7976931348623157e308, 0.72, 1e-7 / 3};
    for (double v : values) {
        const double back = qf::parseJson(writeJson(Json(v))).get<double>();
        EXPECT_EQ(std::memcmp(&v, &back, sizeof v), 0) << writeJson(Json(v)).toStdString();
    }
}
