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
    };
    for (const Case &c : cases) EXPECT_EQ(firstLinesPreview(c.text), c.preview) << c.text.toStdString();
}

TEST(SheetPreview, FirstCharactersCountCodeUnits) {
    EXPECT_EQ(firstCharactersPreview(QString(130, u'x')).size(), 120);
    EXPECT_EQ(firstCharactersPreview("short\ntext"), "short\ntext");
    EXPECT_EQ(firstCharactersPreview(""), "");
}

} // namespace
} // namespace qf::test
