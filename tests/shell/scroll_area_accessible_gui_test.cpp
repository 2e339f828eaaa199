#include "shell/scroll_area_accessible.h"

#include <QAccessible>
#include <QApplication>
#include <QGraphicsView>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qf {
namespace {

class TallPage : public QScrollArea {}; // as the program's screens derive their own

// A scroll area 200 by 100 showing something taller, so its vertical scroll bar is shown.
template <class Area>
std::unique_ptr<QAbstractScrollArea> shownWithTallContent() {
    auto area = std::make_unique<Area>();
    area->resize(200, 100);
    if constexpr (std::is_base_of_v<QScrollArea, Area>) {
        auto *page = new QWidget;
        page->setMinimumSize(150, 600);
        static_cast<QScrollArea *>(area.get())->setWidget(page);
    } else {
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    area->show();
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    return area;
}

// A reader counted two children (the viewport and the vertical bar's container); the bar hid when the
// screen was left, and the reader asks by the index it knows.
TEST(ScrollAreaAccessible, AnIndexFromBeforeAScrollBarHidFindsNoChild) {
    const struct {
        const char *name;
        std::function<std::unique_ptr<QAbstractScrollArea>()> make;
    } cases[] = {
        {"QScrollArea", shownWithTallContent<QScrollArea>},
        {"a screen's own scroll area", shownWithTallContent<TallPage>},
        {"a canvas", shownWithTallContent<QGraphicsView>},
    };
    for (const auto &c : cases) {
        const std::unique_ptr<QAbstractScrollArea> area = c.make();
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(area.get());
        ASSERT_TRUE(reader) << c.name;
        EXPECT_TRUE(dynamic_cast<ScrollAreaAccessible *>(reader)) << c.name;
        const int counted = reader->childCount();
        ASSERT_EQ(counted, 2) << c.name;
        EXPECT_EQ(reader->child(1)->object(), area->verticalScrollBar()->parentWidget()) << c.name;

        area->hide();
        EXPECT_EQ(reader->childCount(), 1) << c.name;
        EXPECT_EQ(reader->child(counted - 1), nullptr) << c.name;
        EXPECT_EQ(reader->child(counted + 5), nullptr) << c.name;
        ASSERT_TRUE(reader->child(0)) << c.name;
        EXPECT_EQ(reader->child(0)->object(), area->viewport()) << c.name;
        EXPECT_EQ(reader->indexOfChild(reader->child(0)), 0) << c.name;
    }
}

TEST(ScrollAreaAccessible, ItemViewsKeepTheirOwnAccessibleObjects) {
    QListView list;
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(&list);
    ASSERT_TRUE(reader);
    EXPECT_FALSE(dynamic_cast<ScrollAreaAccessible *>(reader));
    EXPECT_TRUE(reader->tableInterface());
}

} // namespace
} // namespace qf
