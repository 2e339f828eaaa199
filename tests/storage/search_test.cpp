#include "storage/search.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// The fast scan answers as QString::contains does wherever the needle stands: at either end, across
// the scan's vector blocks, in the few units left after the last block, or nowhere.
TEST(SearchTest, ContainsTextAnswersAsQStringContains) {
    const QString page = u"  дом у реки\n"_s.repeated(9) + u"маяк"_s + u" "_s.repeated(37) + u"конец 😀"_s;
    QStringList needles{u"маяк"_s, u"ма"_s,     u"м"_s,   u"дом у"_s, u"конец 😀"_s, u"😀"_s,
                        u"мая"_s,  u"маяки"_s, u"кам"_s, u"\n  дом"_s, u"реки\n  дом у реки"_s, QString()};
    needles.append(page);
    needles.append(page + u'!');
    for (qsizetype at = 0; at + 3 <= page.size(); at += 5) needles.append(page.mid(at, 3 + at % 7));
    for (const QString &text : {page, page.left(20), page.left(1), QString()})
        for (const QString &needle : needles)
            EXPECT_EQ(containsText(text, needle), text.contains(needle)) << text.toStdString() << " / " << needle.toStdString();
}

TEST(SearchTest, ANeedleWhoseEndsMatchButNotItsMiddleIsNotFound) {
    const QString text = u"мxxк "_s.repeated(40);
    EXPECT_FALSE(containsText(text, u"мяяк"));
    EXPECT_TRUE(containsText(text + u"мяяк"_s, u"мяяк"));
}

} // namespace
} // namespace qf
