// Paper menus under a real X server, with and without a compositor. `make check-menus` runs this on Xvfb
// twice, telling it what to expect; elsewhere (the offscreen platform of `make test`) it is skipped.
#include "theme/application_look.h"
#include "theme/palette.h"
#include "theme/paper_menu.h"
#include "theme/window_blending.h"
#include "shell/builtin_fonts.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace qf::theme {
namespace {

TEST(WindowBlending, PaperMenusCastTheirShadowOnlyWhereTheWindowSystemBlends) {
    const QByteArray expected = qgetenv("QUIREFOLD_EXPECT_BLENDING");
    if (expected.isEmpty() || QGuiApplication::platformName() != u"xcb")
        GTEST_SKIP() << "needs an X server and QUIREFOLD_EXPECT_BLENDING (make check-menus)";
    registerBuiltinFonts();
    applyApplicationLook(*qApp);
    const bool blends = expected == "1";
    EXPECT_EQ(windowsBlend(), blends);

    QWidget desk;
    desk.setAutoFillBackground(true);
    QPalette ground = desk.palette();
    ground.setColor(QPalette::Window, color(Token::Desk));
    desk.setPalette(ground);
    desk.setGeometry(0, 0, 600, 400);
    desk.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desk));
    PaperMenu menu(&desk, 160);
    menu.addItem("Sheet");
    menu.addItem("Card");
    EXPECT_EQ(menu.castsShadow(), blends);
    menu.popupPaperAt(desk.mapToGlobal(QPoint(200, 100)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QTest::qWait(300);

    // What the screen shows around the menu's corner: never black, the desk or its soft shadow.
    const QRect window = menu.geometry();
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, window.left() - 20, window.top() - 20,
                                                                     window.width() + 40, window.height() + 40)
                            .toImage();
    const QString looks = qEnvironmentVariable("QUIREFOLD_LOOKS_DIR");
    if (!looks.isEmpty()) shot.save(QDir(looks).filePath(blends ? "menu-with-compositor.png" : "menu-without-compositor.png"));
    int black = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) black += QColor(shot.pixel(x, y)).value() < 8;
    EXPECT_EQ(black, 0) << "a black frame where the shadow's room is not blended";
    menu.close();
}

} // namespace
} // namespace qf::theme
