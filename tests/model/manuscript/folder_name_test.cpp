/*
 * Checks folderNameFor, which turns a title into a folder name. It also checks uniqueFolderName,
 * which adds a number until the name differs, ignoring case, from every name already taken.
 */
#include "model/manuscript/folder_name.h"

#include <gtest/gtest.h>

using namespace qf;

TEST(FolderNameFor, CleansTitles) {
    // Titles are trimmed first, and an empty result, . or .. becomes Untitled. Each reserved
    // character becomes _, and the cut to 60 UTF-16 units comes after trimming, so 59 x plus "
    // tail" keeps its space.
    const struct {
        QString title;
        QString folder;
    } cases[] = {
        {"   ", "Untitled"},
        {"", "Untitled"},
        {"  Winter Road  ", "Winter Road"},
        {"a/b:c?d", "a_b_c_d"},
        {"<>:\"/\\|?*", "_________"},
        {".", "Untitled"},
        {"..", "Untitled"},
        {" .. ", "Untitled"},
        {"...", "..."},
        {QString(70, u'x'), QString(60, u'x')},
        {QString(59, u'x') + " tail", QString(59, u'x') + " "},
        {QString::fromUtf8("Война и мир"), QString::fromUtf8("Война и мир")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(folderNameFor(c.title), c.folder) << c.title.toStdString();
}

// After 59 x only one unit is left, too few for the two-unit emoji, so it is dropped whole; after
// 58 x it fits exactly into 60.
TEST(FolderNameFor, NeverSplitsASurrogatePair) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\x9A"); // two UTF-16 units
    const QString name = folderNameFor(QString(59, u'x') + emoji + "more");
    EXPECT_EQ(name, QString(59, u'x'));
    EXPECT_EQ(folderNameFor(QString(58, u'x') + emoji + "more"), QString(58, u'x') + emoji);
}

TEST(UniqueFolderName, SkipsTakenNamesIgnoringCase) {
    EXPECT_EQ(uniqueFolderName("Novel", {}), "Novel");
    EXPECT_EQ(uniqueFolderName("Novel", {"Other"}), "Novel");
    EXPECT_EQ(uniqueFolderName("Novel", {"Novel", "Novel 2"}), "Novel 3");
    EXPECT_EQ(uniqueFolderName("Novel", {"NOVEL", "novel 2"}), "Novel 3");
    EXPECT_EQ(uniqueFolderName(QString::fromUtf8("Роман"), {QString::fromUtf8("РОМАН")}),
              QString::fromUtf8("Роман 2"));
    EXPECT_EQ(uniqueFolderName("  ", {"Untitled"}), "Untitled 2");
}

// The number is added after the 60-unit cut, so the result may run past 60.
TEST(UniqueFolderName, SuffixMayPassTheLengthLimit) {
    const QString base(60, u'n');
    EXPECT_EQ(uniqueFolderName(QString(70, u'n'), {base}), base + " 2");
}
