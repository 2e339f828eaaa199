/*
 * Tests the theme's widgets and painters by rendering them into images and checking their size
 * hints, pixel colours and alpha, then lays every component out on one desk and saves a screenshot
 * for looking at by eye. The fixture registers the built-in fonts and applies the application look
 * once per suite, so text metrics and the application palette are the program's own. renderAlone
 * and paintOn are the two ways pictures are made: a widget on a transparent image, or a painter
 * callback on a solid ground. luminance reduces a pixel to one gray level for the comparisons. The
 * gallery helpers build rows, strips of button states, texture swatches and a sample card out of
 * the same components.
 */
#include "theme/application_look.h"
#include "theme/back_link.h"
#include "theme/brand_image.h"
#include "theme/desk_style.h"
#include "theme/desk_surface.h"
#include "theme/elided_label.h"
#include "theme/eliding_line_edit.h"
#include "theme/faces.h"
#include "theme/focus_ring.h"
#include "theme/key_cap.h"
#include "theme/muted_label.h"
#include "theme/palette.h"
#include "theme/paper_menu.h"
#include "theme/paper_surface.h"
#include "theme/shadow.h"
#include "theme/stamp.h"
#include "theme/tape_label.h"
#include "theme/textures.h"
#include "theme/theme_button.h"
#include "theme/typed_text.h"
#include "shell/builtin_fonts.h"
#include "support/qt_print.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace qf::theme {
namespace {

class Theme : public ::testing::Test {
protected:
    // Runs once before the suite's first test; the size hints measured below and the application
    // font checked at the end depend on these two calls.
    static void SetUpTestSuite() {
        registerBuiltinFonts();
        applyApplicationLook(*qApp);
    }
};

// The widget alone on a clear image: no window background, only what it paints itself.
QImage renderAlone(QWidget &widget) {
    // Polishing first applies the style, so the size hint sees the theme's fonts and margins;
    // resizing to the hint gives the size the tests compare.
    widget.ensurePolished();
    widget.resize(widget.sizeHint());
    // Transparent premultiplied ARGB, so pixels the widget leaves unpainted keep alpha 0 and its
    // own painting can be told from the background.
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // DrawChildren alone, without DrawWindowBackground, so Qt does not fill the palette's window
    // colour under the widget first.
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// A painting on a ground colour.
QImage paintOn(QSize size, const QColor &ground, const std::function<void(QPainter &)> &paint) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Filled before painting, so blended drawing such as stamps and shadows shows how it darkens
    // or lightens this ground.
    image.fill(ground);
    QPainter painter(&image);
    paint(painter);
    return image;
}

// qGray weights red, green and blue as 11, 16 and 5 over 32 and ignores alpha, so a transparent
// pixel reads as black.
int luminance(QRgb p) { return qGray(p); }

// ---- size hints ----------------------------------------------------------------------------------------------------

TEST_F(Theme, ComponentsAskForTheRoomTheirLooksGive) {
    ThemeButton secondary(ButtonLook::Secondary, "Release");
    ThemeButton small(ButtonLook::Secondary, ButtonSize::Small, "Release");
    ThemeButton text(ButtonLook::Text, "Settings");
    ThemeButton primary(ButtonLook::Primary, "To the typewriter");
    ThemeButton paper(ButtonLook::Paper, "Choose folder…");
    // Secondary: 11 above, a 14-pixel line and 10 below give 35.
    EXPECT_EQ(secondary.sizeHint().height(), 11 + 14 + 10);
    // 9 + 12.5 + 8 is 29.5, which comes out as 30.
    EXPECT_EQ(small.sizeHint().height(), 30); // 9 + 12.5 + 8
    EXPECT_LT(small.sizeHint().width(), secondary.sizeHint().width());
    // The text look has 8 on either side of the 14-pixel line: 30.
    EXPECT_EQ(text.sizeHint().height(), 8 + 14 + 8);
    // 1 + 5.25 + 14 + 5.25 + 1 is 26.5, which comes out as 27; the paper look has the same height.
    EXPECT_EQ(primary.sizeHint().height(), 27); // 1 + 5.25 + 14 + 5.25 + 1
    EXPECT_EQ(paper.sizeHint().height(), 27);
    // Capitals are wider than the words as written.
    EXPECT_GT(text.sizeHint().width(), QFontMetrics(faceFont(Face::Label, 14, QFont::Bold)).horizontalAdvance("Settings") + 12);

    // A longer caption must widen the hint, so the width follows the text and is not a fixed
    // minimum.
    ThemeButton longer(ButtonLook::Primary, "To the typewriter, now");
    EXPECT_GT(longer.sizeHint().width(), primary.sizeHint().width());

    // The default tape look is 4 + 12 + 3 = 19 high; below, a long title is held to the 148
    // maximum exactly while a short one stays under it.
    EXPECT_EQ(tapeLabelSize("Draft").height(), 4 + 12 + 3);
    EXPECT_EQ(tapeLabelSize("A title much too long for any folder label", {12.5, 0.06, true}, 148).width(), 148);
    EXPECT_LT(tapeLabelSize("Draft", {12.5, 0.06, true}, 148).width(), 148);

    KeyCap key("Ctrl+K");
    // Bounds of 19 and 24 allow a span of text heights rather than one exact font.
    EXPECT_GE(key.sizeHint().height(), 3 + 2 + 1 + 2 + 11);
    EXPECT_LE(key.sizeHint().height(), 3 + 2 + 1 + 2 + 16);
    // Ctrl+K must give a wider cap than Tab, so the cap grows with its text.
    EXPECT_GT(key.sizeHint().width(), KeyCap("Tab").sizeHint().width());

    BrandImageView library(BrandImage::HorizontalDark, 52), about(BrandImage::StackedLight, 72);
    // Only the height is given; the width follows the image's aspect: 1632 × 52 / 380 ≈ 223.3
    // gives 223, and 1272 × 72 / 720 = 127.2 gives 127.
    EXPECT_EQ(library.sizeHint(), QSize(223, 52)); // 1632 x 380
    EXPECT_EQ(about.sizeHint(), QSize(127, 72));   // 1272 x 720
    EXPECT_EQ(library.accessibleName(), "quirefold");

    PaperMenu menu;
    menu.addItem("Rename");
    menu.addItem("Sheet snapshot", "PNG");
    EXPECT_GE(menu.paperSize().width(), 210);
    // Two rows of 9 + line height + 9 in the interface face at 14, with 6 at the top and 6 at the
    // bottom.
    EXPECT_EQ(menu.paperSize().height(), 6 + 2 * (9 + QFontMetrics(faceFont(Face::Interface, 14)).height() + 9) + 6);
}

// ---- buttons -------------------------------------------------------------------------------------------------------

TEST_F(Theme, ButtonsShowHoverPressedDisabledAndFocusApart) {
    // For every look, each state must render differently from the one it follows: normal and
    // hover, hover and pressed, normal and disabled.
    for (ButtonLook look : {ButtonLook::Text, ButtonLook::Secondary, ButtonLook::Primary, ButtonLook::Paper}) {
        SCOPED_TRACE(int(look));
        ThemeButton button(look, "Continue");
        const QImage normal = renderAlone(button);
        // Hover is set through WA_UnderMouse, which Qt's style options read for the mouse-over
        // state, with no pointer events.
        button.setAttribute(Qt::WA_UnderMouse, true);
        const QImage hover = renderAlone(button);
        button.setDown(true);
        const QImage pressed = renderAlone(button);
        // Down and hover are cleared before disabling, so the disabled picture is compared without
        // them.
        button.setDown(false);
        button.setAttribute(Qt::WA_UnderMouse, false);
        button.setEnabled(false);
        const QImage disabled = renderAlone(button);
        EXPECT_NE(normal, hover);
        EXPECT_NE(hover, pressed);
        EXPECT_NE(normal, disabled);
    }

    // Under the pointer the primary ground turns red.
    ThemeButton primary(ButtonLook::Primary, "Continue");
    primary.setAttribute(Qt::WA_UnderMouse, true);
    // Three pixels in, half way down, lies the button's ground away from its caption; it must
    // equal RibbonHi exactly.
    EXPECT_EQ(QColor(renderAlone(primary).pixel(3, primary.height() / 2)), color(Token::RibbonHi));

    // The keyboard focus ring is bright brass.
    QWidget window;
    // The ring only shows after keyboard focus, so the button sits in a shown, active window,
    // takes focus with the Tab reason, and the window is marked as after a real Tab.
    auto *focused = new ThemeButton(ButtonLook::Secondary, "Release", &window);
    window.show();
    QApplication::setActiveWindow(&window);
    focused->setFocus(Qt::TabFocusReason);
    window.setAttribute(Qt::WA_KeyboardFocusChange); // as a Tab key press leaves it
    ASSERT_TRUE(focused->hasFocus());
    const QImage ring = renderAlone(*focused);
    int brass = 0;
    // Counts pixels in the top row whose red exceeds 200; more than a quarter of the width means
    // the ring runs along the top edge.
    for (int x = 0; x < ring.width(); ++x) brass += QColor(ring.pixel(x, 0)).red() > 200;
    EXPECT_GT(brass, ring.width() / 4);
}

// ---- tape labels, stamps, shadows ------------------------------------------------------------------------------------

TEST_F(Theme, TapeLabelsAreTornAtTheirEndsAtAnyLength) {
    // Drawn large, so that each tear covers whole pixels.
    for (double width : {120.0, 400.0}) {
        SCOPED_TRACE(width);
        // The strip is inset by 10 in an image 20 wider and taller than it, so tears and shadow
        // just outside the strip still land on the image.
        const QRectF strip(10, 10, width, 60);
        QImage image(int(width) + 20, 80, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintTapeLabel(painter, strip, "Chapter one");
        painter.end();
        // Alpha at a fraction of the strip; for width 120, (0.97, 0) reads x = int(10 + 116.4) =
        // 126 and y = 10.
        const auto alphaAt = [&](double fx, double fy) {
            return qAlpha(image.pixel(int(strip.left() + fx * strip.width()), int(strip.top() + fy * strip.height())));
        };
        // The middle of the strip must be fully opaque.
        EXPECT_EQ(alphaAt(0.5, 0.5), 255);
        // Where the outline bites into the strip only the faint shadow, if anything, is left.
        EXPECT_LT(alphaAt(0, 0), 40) << "top-left tear";
        EXPECT_LT(alphaAt(0.97, 0), 40) << "top edge";
        EXPECT_LT(alphaAt(0.995, 0.9), 40) << "right tear";
        EXPECT_LT(alphaAt(0.02, 0.99), 64) << "bottom edge";
        // This corner must stay whole, so the outline does not tear every corner.
        EXPECT_EQ(alphaAt(0.98, 0.97), 255) << "the lower right corner stands";
    }

    TapeLabel tilted("Saved");
    const QSize flat = tilted.sizeHint();
    // A tilt of -1.5 must make the hint taller than the flat one, leaving room for the turned
    // strip's corners.
    tilted.setTilt(-1.5);
    EXPECT_GT(tilted.sizeHint().height(), flat.height());
}

TEST_F(Theme, StampsMultiplyTheirInkExceptOnDarkGrounds) {
    // Paints the stamp at (100, 40) on a 200 × 80 image filled with the given ground.
    const auto stampOn = [](const QColor &ground, StampLook look) {
        return paintOn({200, 80}, ground, [&](QPainter &p) { paintStamp(p, {100, 40}, "Draft", look); });
    };
    // Multiplied ink never lightens the ground; the dark-ground ink does.
    const QColor desk = color(Token::Desk);
    // For red and violet, no pixel may be lighter than the desk itself, as multiplying never
    // lightens.
    for (StampInk ink : {StampInk::Red, StampInk::Violet}) {
        const QImage image = stampOn(desk, {ink});
        int lightest = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) lightest = std::max(lightest, luminance(image.pixel(x, y)));
        EXPECT_LE(lightest, luminance(desk.rgb()));
    }
    const QImage onDark = stampOn(desk, {StampInk::OnDark});
    int lightest = 0;
    for (int y = 0; y < onDark.height(); ++y)
        for (int x = 0; x < onDark.width(); ++x) lightest = std::max(lightest, luminance(onDark.pixel(x, y)));
    // The on-dark ink must lift some pixel more than 40 gray levels above the desk.
    EXPECT_GT(lightest, luminance(desk.rgb()) + 40);

    // On paper, each ink keeps its own hue.
    const auto inkOf = [&](StampInk ink) {
        const QImage image = stampOn(color(Token::Paper), {ink});
        QRgb darkest = qRgb(255, 255, 255);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (luminance(image.pixel(x, y)) < luminance(darkest)) darkest = image.pixel(x, y);
        return QColor(darkest);
    };
    const QColor red = inkOf(StampInk::Red), violet = inkOf(StampInk::Violet);
    // Red needs its red channel over 40 above its blue; violet only needs more blue than red.
    EXPECT_GT(red.red(), red.blue() + 40);
    EXPECT_GT(violet.blue(), violet.red());

    // Uneven ink: the inked letters are not one flat colour.
    const QImage image = stampOn(color(Token::Paper), {StampInk::Red});
    // Collects distinct colours among pixels darker than gray 150; more than 20 of them means the
    // ink varies across the letters.
    QSet<QRgb> inks;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (luminance(image.pixel(x, y)) < 150) inks << image.pixel(x, y);
    EXPECT_GT(inks.size(), 20);
}

TEST_F(Theme, ShadowsFallBelowAndStayOutsideTheLayout) {
    const QColor ground = color(Token::Desk);
    // The sheet runs from x 60 to 180 and y 40 to 120, so (120, 128) is 8 below its middle and
    // (120, 32) 8 above.
    const QRectF sheet(60, 40, 120, 80);
    const QImage image = paintOn({240, 220}, ground, [&](QPainter &p) {
        QPainterPath shape;
        shape.addRect(sheet);
        paintShadow(p, shape, sheetShadow());
    });
    const int below = luminance(image.pixel(120, int(sheet.bottom()) + 8));
    const int above = luminance(image.pixel(120, int(sheet.top()) - 8));
    // The shadow must darken below by more than 4 gray levels and more than above, so it falls
    // downward.
    EXPECT_LT(below, luminance(ground.rgb()) - 4);
    EXPECT_LT(below, above);
    // The corner (2, 2) is far from the sheet and must be the bare ground.
    EXPECT_EQ(image.pixel(2, 2), ground.rgb());

    // A paper widget's shadow shows on its parent without taking room.
    DeskSurface desk;
    desk.resize(300, 240);
    auto *paper = new PaperSurface(PaperTone::Fresh, &desk);
    // The paper covers x 60 to 220 and y 40 to 140 of a 300 × 240 desk.
    paper->setGeometry(60, 40, 160, 100);
    const QImage grabbed = desk.grab().toImage();
    // (140, 150) is 10 below the paper and must be darker than (140, 230) near the desk's bottom,
    // although the paper's geometry stops at y = 140.
    EXPECT_LT(luminance(grabbed.pixel(140, 150)), luminance(grabbed.pixel(140, 230)) - 4);
    EXPECT_GT(luminance(grabbed.pixel(140, 90)), 200); // the paper itself
}

TEST_F(Theme, DeskIsLitFromAboveAndDarkAtTheEdges) {
    // Painted on black, so any pixel the desk left unpainted would pull the averages down.
    const QImage desk = paintOn({1000, 700}, Qt::black, [](QPainter &p) { paintDeskSurface(p, QRectF(0, 0, 1000, 700)); });
    // Averages gray over the 20 × 20 square around (cx, cy): a sum over 400 pixels.
    const auto meanAround = [&](int cx, int cy) {
        int sum = 0;
        for (int y = cy - 10; y < cy + 10; ++y)
            for (int x = cx - 10; x < cx + 10; ++x) sum += luminance(desk.pixel(x, y));
        return sum / 400;
    };
    // (420, 56) near the top is where the lamp falls; (980, 680) is the lower right corner, which
    // must be more than 10 darker.
    const int lamp = meanAround(420, 56), corner = meanAround(980, 680);
    EXPECT_GT(lamp, corner + 10);
    // Away from lamp and edges the desk must be within 12 of the plain Desk token.
    EXPECT_NEAR(meanAround(500, 500), luminance(color(Token::Desk).rgb()), 12);
}

// A tall desk in a scroll area first shows only a part of itself, drawn straight on; parts painted later come
// from the desk-sized image it keeps. Both ways give the same pixels.
TEST_F(Theme, DeskDrawnStraightAndFromItsImageIsTheSame) {
    // top covers rows 0 to 479; lower covers rows 300 to 1199, overlapping it.
    const QRegion top(0, 0, 640, 480), lower(0, 300, 640, 900);
    // Renders only the given region onto a clear image of the desk's full size; empty flags draw
    // neither window background nor children.
    const auto part = [](DeskSurface &desk, const QRegion &region) {
        QImage image(desk.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        desk.render(&image, {}, region, {});
        return image;
    };
    // kept renders top twice and then lower; fresh renders lower with nothing painted before, so
    // the two lower images come about in different ways.
    DeskSurface kept, fresh;
    for (DeskSurface *desk : {&kept, &fresh}) desk->resize(640, 1800);
    const QImage straightTop = part(kept, top);
    // Shifting by 24 leaves the alpha byte, which must be 0xff inside the region.
    EXPECT_EQ(straightTop.pixel(320, 240) >> 24, 0xffu);
    EXPECT_EQ(straightTop.pixel(320, 600), 0u); // nothing beyond the exposed part
    // A second render of the same region must give the same pixels.
    EXPECT_EQ(part(kept, top), straightTop);
    EXPECT_EQ(part(kept, lower), part(fresh, lower));
}

TEST_F(Theme, PaperMenuMarksTheHighlightedItemAndDangerInRed) {
    // Shadow::Always gives the window room beyond the paper, which the corner check below relies
    // on.
    PaperMenu menu(nullptr, PaperMenu::defaultMinimumWidth, PaperMenu::Shadow::Always);
    QAction *rename = menu.addItem("Rename");
    menu.addSeparator();
    menu.addDangerousItem("Move to cut pile");
    menu.ensurePolished();
    menu.resize(menu.sizeHint());
    // Activating the rename action makes it the highlighted row in the grab.
    menu.setActiveAction(rename);
    const QImage image = menu.grab().toImage();
    const QRect paper = menu.paperRect();
    const QRect renameRow = menu.actionGeometry(rename);
    // One pixel inside the paper's left edge, on the rename row's middle line, must be exactly
    // Ribbon.
    EXPECT_EQ(QColor(image.pixel(paper.left() + 1, renameRow.center().y())), color(Token::Ribbon));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the shadow's room is clear at its far corner";

    // Counts pixels on the danger row's middle line whose red beats green by more than 50; more
    // than 3 means the item is drawn in red.
    int red = 0;
    const QRect dangerRow = menu.actionGeometry(menu.actions().last());
    for (int x = dangerRow.left(); x < dangerRow.right(); ++x) {
        const QColor c(image.pixel(x, dangerRow.center().y()));
        red += c.red() > c.green() + 50;
    }
    EXPECT_GT(red, 3);
}

TEST_F(Theme, PaperMenuOpensAtItsPaperAndClosesOnAPressBeside) {
    PaperMenu menu(nullptr, PaperMenu::defaultMinimumWidth, PaperMenu::Shadow::Always);
    menu.addItem("Rename");
    // The given point is where the paper's top-left must land, not the window's; with shadow room
    // the window itself starts further left.
    menu.popupPaperAt(QPoint(120, 90));
    ASSERT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.mapToGlobal(menu.paperRect().topLeft()), QPoint(120, 90));

    // A press in the shadow's room is a press outside the menu.
    const QPointF beside(menu.paperRect().left() - 4, menu.paperRect().top() + 4);
    QMouseEvent press(QEvent::MouseButtonPress, beside, menu.mapToGlobal(beside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // Sent straight to the menu, which must hide on it.
    QApplication::sendEvent(&menu, &press);
    EXPECT_FALSE(menu.isVisible());
}

// Without a window system that blends, the shadow's room would show black: the paper fills the window.
TEST_F(Theme, PaperMenuWithoutBlendingIsOpaquePaperToItsEdges) {
    // For each minimum width, including the default, the window must have no shadow room:
    // paperRect equals rect and both far corners are opaque.
    for (const int minimumWidth : {160, 200, PaperMenu::defaultMinimumWidth}) {
        PaperMenu menu(nullptr, minimumWidth, PaperMenu::Shadow::Never);
        menu.addItem("Sheet");
        menu.addItem("Card");
        menu.ensurePolished();
        menu.resize(menu.sizeHint());
        EXPECT_FALSE(menu.castsShadow());
        EXPECT_FALSE(menu.testAttribute(Qt::WA_TranslucentBackground));
        EXPECT_EQ(menu.paperRect(), menu.rect());
        EXPECT_GE(menu.paperSize().width(), minimumWidth);
        const QImage image = menu.grab().toImage();
        for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1)})
            EXPECT_EQ(qAlpha(image.pixel(corner)), 255) << minimumWidth;
        // The corner's gray must be within 40 of the Paper token, which black is not.
        EXPECT_LT(std::abs(qGray(image.pixel(0, 0)) - qGray(color(Token::Paper).rgb())), 40) << "paper, not black";
    }
    // Shadowed, the window is wider than the paper by the shadow's room.
    PaperMenu shadowed(nullptr, 160, PaperMenu::Shadow::Always);
    shadowed.addItem("Sheet");
    EXPECT_TRUE(shadowed.castsShadow());
    // Only with castsShadow true may the hint be wider than the paper.
    EXPECT_GT(shadowed.sizeHint().width(), shadowed.paperSize().width());
}

// Enter presses a focused button as Space does; a check box keeps Enter for the dialog around it.
TEST_F(Theme, EnterAndTheKeypadsEnterPressAFocusedButton) {
    QWidget window;
    auto *button = new ThemeButton(ButtonLook::Primary, "To the typewriter", &window);
    auto *link = new BackLink("Library", &window);
    auto *check = new QCheckBox("A sheet", &window);
    // The link and the check box are moved below the button so the three do not overlap.
    link->move(0, 60);
    check->move(0, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    // Waiting until the window is active lets the key clicks reach the focused widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The button adds 1 and the link 10, so one counter shows which was clicked.
    int pressed = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++pressed; });
    QObject::connect(link, &QAbstractButton::clicked, [&] { pressed += 10; });
    // Each case focuses its target by Tab and clicks one key; pressed is the counter expected
    // afterwards, 0 for Ctrl+Return.
    const struct {
        QAbstractButton *target;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int pressed;
    } cases[] = {
        {button, Qt::Key_Return, Qt::NoModifier, 1},
        {button, Qt::Key_Enter, Qt::KeypadModifier, 1},
        {button, Qt::Key_Space, Qt::NoModifier, 1}, // as it always did
        {button, Qt::Key_Return, Qt::ControlModifier, 0},
        {link, Qt::Key_Return, Qt::NoModifier, 10},
    };
    for (const auto &c : cases) {
        c.target->setFocus(Qt::TabFocusReason);
        // Reset after focusing, so only the key click counts.
        pressed = 0;
        QTest::keyClick(c.target, c.key, c.modifiers);
        EXPECT_EQ(pressed, c.pressed) << c.target->text().toStdString() << " " << c.key;
    }
    check->setFocus(Qt::TabFocusReason);
    QTest::keyClick(check, Qt::Key_Return);
    // Return on a focused check box must leave it unchecked.
    EXPECT_FALSE(check->isChecked());
}

// The ring marks where the keyboard is: a click gives the focus without it, Tab shows it, a click drops it.
TEST_F(Theme, TheFocusRingFollowsTheKeyboardNotThePointer) {
    QWidget window;
    auto *first = new ThemeButton(ButtonLook::Text, "Desk settings", &window);
    auto *second = new ThemeButton(ButtonLook::Secondary, "Release", &window);
    second->move(0, 50);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // A mouse click gives the focus but must not show the ring.
    QTest::mouseClick(first, Qt::LeftButton);
    ASSERT_TRUE(first->hasFocus());
    EXPECT_FALSE(showsFocusRing(*first));
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());
    EXPECT_TRUE(showsFocusRing(*second));
    // The text button wears it too.
    QTest::keyClick(second, Qt::Key_Backtab);
    ASSERT_TRUE(first->hasFocus());
    EXPECT_TRUE(showsFocusRing(*first));
    // The same brass count as in the button test, here on the text look grabbed inside its window.
    const QImage ring = first->grab().toImage();
    int brass = 0;
    for (int x = 0; x < ring.width(); ++x) brass += QColor(ring.pixel(x, 0)).red() > 200;
    EXPECT_GT(brass, ring.width() / 4);
    // The ring goes from both buttons on the press itself; the release afterwards only completes
    // the click.
    QTest::mousePress(second, Qt::LeftButton);
    EXPECT_FALSE(showsFocusRing(*first));
    EXPECT_FALSE(showsFocusRing(*second));
    QTest::mouseRelease(second, Qt::LeftButton);
}

// Left, a field shows its text from the start, cut with an ellipsis; in it, the whole text is there.
TEST_F(Theme, AnElidingFieldShowsItsTextFromTheStartWhenLeft) {
    QWidget window;
    auto *field = new ElidingLineEdit("The Lighthouse Keeper's Daughter", &window);
    auto *other = new QLineEdit(&window);
    other->move(0, 50);
    // At 120 pixels the whole title cannot fit.
    field->setFixedWidth(120);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focus moves to the other field, so the eliding field is left.
    other->setFocus(Qt::TabFocusReason);
    // Left, the shown text ends in U+2026 and must fit within 116 pixels.
    EXPECT_TRUE(field->shownText().endsWith(QChar(0x2026))) << field->shownText().toStdString();
    EXPECT_LE(field->fontMetrics().horizontalAdvance(field->shownText()), 120 - 4);
    field->setFocus(Qt::TabFocusReason);
    // end(false) moves the cursor to the end without selecting, scrolling the text; in focus the
    // full text is shown.
    field->end(false);
    EXPECT_EQ(field->shownText(), field->text());
    other->setFocus(Qt::TabFocusReason);
    // Leaving again moves the cursor back to 0.
    EXPECT_EQ(field->cursorPosition(), 0); // scrolled home
    EXPECT_TRUE(field->shownText().startsWith("The Light"));
    // A text that fits needs no ellipsis.
    field->setText("Short");
    EXPECT_EQ(field->shownText(), "Short");
}

TEST_F(Theme, AnElidedLabelIsOneLineCutAtItsWidth) {
    // fullText turns each run of newlines and spaces into one space, as the expected string shows.
    ElidedLabel label("A preview\n\n\n          with its   margins and blank lines, longer than the label");
    label.show();
    label.resize(150, label.sizeHint().height());
    EXPECT_EQ(label.fullText(), "A preview with its margins and blank lines, longer than the label");
    EXPECT_FALSE(label.text().contains(u'\n'));
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026)));
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), 150);
    // The hint is one text line high, whatever the newlines in the input.
    EXPECT_EQ(label.sizeHint().height(), label.fontMetrics().height());
    EXPECT_EQ(label.accessibleName(), label.fullText());
    // Wide enough, the label shows the whole collapsed text.
    label.resize(2000, label.height());
    EXPECT_EQ(label.text(), label.fullText());
}

// Scroll bars are slim, without arrow buttons, their thumb light on the desk and dark on paper.
TEST_F(Theme, ScrollBarsAreSlimThumbsWithoutButtons) {
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 300);
    bar.setPageStep(100);
    bar.resize(DeskStyle::barWidth, 400);
    // Both the pixel metric and the hint report barWidth, so layouts give the bar exactly that
    // width.
    EXPECT_EQ(bar.style()->pixelMetric(QStyle::PM_ScrollBarExtent), DeskStyle::barWidth);
    EXPECT_EQ(bar.sizeHint().width(), DeskStyle::barWidth);
    // A hand-built option at the maximum, 300, with page step 100, to ask the style for the parts'
    // rectangles.
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = Qt::Vertical;
    option.minimum = 0;
    option.maximum = 300;
    option.pageStep = 100;
    option.sliderPosition = 300;
    option.rect = bar.rect();
    const QStyle &style = *bar.style();
    EXPECT_TRUE(style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, &bar).isEmpty());
    EXPECT_TRUE(style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, &bar).isEmpty());
    // Range 0 to 300 plus a page of 100 makes 400 units over the 400-pixel track: the thumb is 100
    // long and, at 300, starts at 300.
    EXPECT_EQ(style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar),
              QRect(0, 300, DeskStyle::barWidth, 100)); // a quarter of the track, at its end

    // Sets the palette's Window colour to the ground and renders at value 0, so the thumb covers
    // rows 0 to 99 and (barWidth / 2, 50) is inside it.
    const auto thumbInk = [&](const QColor &ground) {
        QPalette palette = bar.palette();
        palette.setColor(QPalette::Window, ground);
        bar.setPalette(palette);
        bar.setValue(0);
        QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(ground);
        bar.render(&image, {}, {}, QWidget::DrawChildren);
        return QColor(image.pixel(DeskStyle::barWidth / 2, 50));
    };
    // On the desk the thumb must be over 30 lighter than the desk; on paper over 30 darker than
    // the paper.
    EXPECT_GT(thumbInk(color(Token::Desk)).lightness(), color(Token::Desk).lightness() + 30);
    EXPECT_LT(thumbInk(color(Token::Paper)).lightness(), color(Token::Paper).lightness() - 30);
}

TEST_F(Theme, TheApplicationSpeaksInTheInterfaceFaceOnTheDesk) {
    // QFontInfo reports the family actually resolved, not the one asked for.
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), "PT Sans");
    EXPECT_EQ(QApplication::font().pixelSize(), 15);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), color(Token::Desk));
    EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), color(Token::OnDesk));
}

// ---- the gallery ---------------------------------------------------------------------------------------------------

QWidget *row(QWidget *parent, std::initializer_list<QWidget *> widgets) {
    // Puts widgets side by side, vertically centred and 14 apart, with a trailing stretch that
    // packs them to the left.
    auto *line = new QWidget(parent);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    for (QWidget *widget : widgets) layout->addWidget(widget, 0, Qt::AlignVCenter);
    layout->addStretch();
    return line;
}

// Five buttons of one look in the order normal, hover, pressed, disabled, focus, matching the
// caption line placed above them.
QWidget *buttonStates(ButtonLook look, const QString &text) {
    auto *states = new QWidget;
    auto *layout = new QHBoxLayout(states);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (int state = 0; state < 5; ++state) {
        auto *button = new ThemeButton(look, text);
        if (state == 1) button->setAttribute(Qt::WA_UnderMouse, true);
        if (state == 2) button->setDown(true);
        if (state == 3) button->setEnabled(false);
        // Only named here; the gallery gives focus to one button so named once it is shown, since
        // every strip has one.
        if (state == 4) button->setObjectName("focused");
        layout->addWidget(button);
    }
    layout->addStretch();
    return states;
}

QWidget *textureSwatch(Texture texture, const QColor &ground) {
    auto *swatch = new QLabel;
    const QImage tile = makeTexture(texture);
    // One and a half times the tile's size on the given ground.
    QImage image(tile.size() * 3 / 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    QPainter painter(&image);
    QPainterPath all;
    all.addRect(image.rect());
    fillWithTexture(painter, all, texture, {0, 0});
    painter.end();
    swatch->setPixmap(QPixmap::fromImage(image));
    return swatch;
}

// A sample card on paper: the kicker spans both columns, title and muted line sit in column 0, the
// stamp spans rows 1 and 2 of column 1, and the typed line and two buttons run across the bottom.
QWidget *continueCard() {
    auto *card = new PaperSurface;
    auto *layout = new QGridLayout(card);
    layout->setContentsMargins(22, 19, 22, 16);
    auto *kicker = new QLabel("Continue typing");
    QFont kickerFont = faceFont(Face::Label, 11, QFont::Bold, 0.16);
    // The capitals come from the font, so the label's text stays as written.
    kickerFont.setCapitalization(QFont::AllUppercase);
    kicker->setFont(kickerFont);
    auto *title = new QLabel("The Lighthouse Keeper");
    title->setFont(faceFont(Face::Display, 23));
    layout->addWidget(kicker, 0, 0, 1, 2);
    layout->addWidget(title, 1, 0);
    layout->addWidget(new MutedLabel("12 sheets · opened Mar 3"), 2, 0);
    layout->addWidget(new Stamp("Mar 3", {StampInk::Violet, StampSize::Small}), 1, 1, 2, 1);
    layout->addWidget(new TypedLabel("It was a dark and stormy night; the lamp swung."), 3, 0, 1, 2);
    layout->addWidget(row(nullptr, {new ThemeButton(ButtonLook::Primary, "To the typewriter"),
                                    new ThemeButton(ButtonLook::Paper, "Choose folder…")}),
                      4, 0, 1, 2);
    return card;
}

TEST_F(Theme, GalleryOfEveryComponent) {
    DeskSurface gallery;
    auto *layout = new QVBoxLayout(&gallery);
    layout->setContentsMargins(32, 24, 32, 32);
    layout->setSpacing(18);

    auto *search = new ThemeButton(ButtonLook::Text, "Search");
    layout->addWidget(row(&gallery, {new BrandImageView(BrandImage::HorizontalDark, 52), search, new KeyCap("Ctrl+K"),
                                     new ThemeButton(ButtonLook::Text, "Settings"),
                                     new ThemeButton(ButtonLook::Text, "+ Add a note"), new BackLink("Library")}));
    const QString stateNames = "normal · hover · pressed · disabled · focus";
    // The captions follow the order of the state strips below.
    layout->addWidget(new MutedLabel(stateNames, rem(0.85), &gallery));
    layout->addWidget(buttonStates(ButtonLook::Text, "Settings"));
    layout->addWidget(buttonStates(ButtonLook::Secondary, "Release"));
    layout->addWidget(buttonStates(ButtonLook::Primary, "To the typewriter"));
    layout->addWidget(buttonStates(ButtonLook::Paper, "Choose folder…"));
    layout->addWidget(row(&gallery, {new ThemeButton(ButtonLook::Secondary, ButtonSize::Small, "Insert"),
                                     new ThemeButton(ButtonLook::Secondary, ButtonSize::Small, "PNG · TXT")}));

    auto *aged = new PaperSurface(PaperTone::Aged);
    aged->setFixedSize(220, 150);
    auto *agedLayout = new QVBoxLayout(aged);
    agedLayout->addWidget(new Stamp("Draft"), 0, Qt::AlignCenter);
    agedLayout->addWidget(new Stamp("Approved", {StampInk::Violet}), 0, Qt::AlignCenter);
    auto *stacked = new PaperSurface;
    auto *stackedLayout = new QVBoxLayout(stacked);
    stackedLayout->addWidget(new BrandImageView(BrandImage::StackedLight, 72));
    layout->addWidget(row(&gallery, {continueCard(), aged, stacked, new Stamp("In progress", {StampInk::OnDark, StampSize::Small})}));

    auto *folderLabel = new TapeLabel("The Lighthouse Keeper and the Long Winter");
    folderLabel->setLook({12.5, 0.06, true});
    folderLabel->setMaximumStripWidth(148);
    auto *status = new TapeLabel("Saved");
    status->setTilt(-1.5);
    layout->addWidget(row(&gallery, {new TapeLabel("Chapter one"), folderLabel, status, new KeyCap("Esc"),
                                     new MutedLabel("panel"), new BrandImageView(BrandImage::KeyMark, 48),
                                     new BrandImageView(BrandImage::AppIcon, 48)}));
    layout->addWidget(row(&gallery, {textureSwatch(Texture::Grain, color(Token::Paper)),
                                     textureSwatch(Texture::Fiber, color(Token::FolderManila)),
                                     textureSwatch(Texture::DeskGrain, color(Token::Rule)),
                                     textureSwatch(Texture::StampMask, color(Token::Paper))}));
    layout->addStretch();

    // At least 1180 wide, and as tall as the hint asks.
    gallery.resize(gallery.sizeHint().expandedTo({1180, 0}));
    gallery.show();
    QApplication::setActiveWindow(&gallery);
    // Tab focus plus WA_KeyboardFocusChange on the gallery lets the ring show, as in the button
    // test.
    gallery.findChild<ThemeButton *>("focused")->setFocus(Qt::TabFocusReason);
    gallery.setAttribute(Qt::WA_KeyboardFocusChange);
    // Pending events, such as the focus change, are handled before the grab.
    QApplication::processEvents();
    QImage shot = gallery.grab().toImage();

    // The menu is a window of its own: painted into the gallery's corner, with its shadow.
    PaperMenu menu(nullptr, PaperMenu::defaultMinimumWidth, PaperMenu::Shadow::Always);
    QAction *highlighted = menu.addItem("Sheet snapshot", "PNG");
    menu.addItem("Sheet text", "TXT");
    menu.addSeparator();
    menu.addItem("Rename");
    menu.addDangerousItem("Move to cut pile");
    menu.ensurePolished();
    menu.resize(menu.sizeHint());
    menu.setActiveAction(highlighted);
    {
        QPainter painter(&shot);
        const QRect paper = menu.paperRect();
        // Set 10 from the right edge; subtracting paper.top() puts the paper's own top, not its
        // shadow's, at y = 150.
        painter.drawImage(QPoint(shot.width() - menu.width() - 10, 150 - paper.top()), menu.grab().toImage());
    }

    // The folder is kept after the test and its path printed, so the picture can be opened
    // afterward.
    QTemporaryDir folder(QDir::tempPath() + "/theme-gallery-XXXXXX");
    folder.setAutoRemove(false);
    const QString path = folder.filePath("theme-gallery.png");
    ASSERT_TRUE(shot.save(path));
    std::cout << "gallery: " << path.toStdString() << std::endl;
    EXPECT_GE(shot.width(), 1180);
}

} // namespace
} // namespace qf::theme
