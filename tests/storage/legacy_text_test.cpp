/*
 * Checks decodeLenient: bytes that are whole UTF-8, including no bytes at all, decode as they are
 * with legacy false, and anything else is read as Windows-1252 with legacy true.
 */
#include "storage/legacy_text.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace qf {
namespace {

TEST(DecodeLenientTest, ReadsUtf8AsItIsAndAnythingElseAsWindows1252) {
    const struct {
        QByteArray bytes;
        QString text;
        bool legacy;
    } cases[] = {
        {"caf\xC3\xA9", QStringLiteral("café"), false},
        {"", QString(), false},
        {"caf\xE9 d\xE9j\xE0 vu", QStringLiteral("café déjà vu"), true},
        {"\x80 \x93quoted\x94 \x85", QStringLiteral("€ “quoted” …"), true},
        {"\x81\x8D\x8F\x90\x9D", QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D"), true}, // unassigned: kept as is
        {"\xC3", QStringLiteral("Ã"), true}, // UTF-8 cut short is not UTF-8
    };
    for (const auto &probe : cases) {
        const DecodedText decoded = decodeLenient(probe.bytes);
        // A failure prints the input as hex so the failing case can be found.
        EXPECT_EQ(decoded.text, probe.text) << probe.bytes.toHex().toStdString();
        EXPECT_EQ(decoded.legacy, probe.legacy) << probe.bytes.toHex().toStdString();
    }
}

} // namespace
} // namespace qf
