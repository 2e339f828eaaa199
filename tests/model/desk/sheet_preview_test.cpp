#include "model/desk/sheet_preview.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace qf::test {
namespace {

TEST(SheetPreview, FirstLinesDropEmptyLinesAndTrailingBlanks) {
    struct Case {
        QString text;
        QString preview;
    };
    const QList<Case> cases{
        {"", ""},
        {"\n   \n\t\n", ""},
        {"One", "One"},
        {"  Indented stays   \n\nSecond  ", "  Indented stays\nSecond"},
        {"1\n2\n\n3\n4\n5", "1\n2\n3\n4"},
        // The typed margin goes; a line set in further keeps what it has beyond it.
        {"\n\n          It was late.\n\n              She said", "It was late.\n    She said"},
        {"          Set in\n1\n2\n3\n\n     5", "          Set in\n1\n2\n3"}, // the margin of the four shown
    };
    for (const Case &c : cases) EXPECT_EQ(firstLinesPreview(c.text), c.preview) << c.text.toStdString();
}

TEST(SheetPreview, FirstCharactersStartAfterTheMarginAllLinesShare) {
    const QString margin(10, u' ');
    const QString page = "\n\n" + margin + "The keeper came down.\n" + margin + "  He lit the lamp.\n\n" + margin + "x";
    EXPECT_EQ(firstCharactersPreview(page), "\n\nThe keeper came down.\n  He lit the lamp.\n\nx");
    EXPECT_EQ(firstCharactersPreview(page, 8), "\n\nThe ke");
    // Lines with nothing on them do not hold the margin open; blanks alone are no text.
    EXPECT_EQ(withoutCommonMargin("    a\n  \n      b"), "a\n\n  b");
    EXPECT_EQ(withoutCommonMargin("   \n "), "   \n ");
}

TEST(SheetPreview, FirstCharactersCountCodeUnits) {
    EXPECT_EQ(firstCharactersPreview(QString(130, u'x')).size(), 120);
    EXPECT_EQ(firstCharactersPreview("short\ntext"), "short\ntext");
    EXPECT_EQ(firstCharactersPreview(""), "");
}

} // namespace
} // namespace qf::test
