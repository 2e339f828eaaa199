/*
 * Draws a library folder with QPainter into a fixed 232 x 186 box whose top-left corner the caller
 * gives. paintFolder paints back to front: the darkened back cover and tab, two sheets peeking
 * out, the front cover with its shadow, textures and sheen, at most one status stamp, the title
 * tape, the tie and the number. Every drawing step works in box coordinates after a translate
 * inside save/restore, so the caller's painter comes back unchanged. folderReach reports the front
 * shadow's reach so layouts can leave room for it. paintNewFolder draws only a dashed outline with
 * a "+".
 */
#include "app/library/folder_drawing.h"

#include "app/library/corner_path.h"
#include "theme/faces.h"
#include "theme/palette.h"
#include "theme/paper_surface.h"
#include "theme/shadow.h"
#include "theme/stamp.h"
#include "theme/tape_label.h"
#include "theme/textures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace qf {

using namespace theme;

namespace {

// The back cover starts 20 px down so the 30 px tab (y 0 to 30) rises above it. The front starts
// at 40, so the sheets (y 26 to 86) show for 14 px above it.
constexpr double backTop = 20, frontTop = 40;

// The switch covers each enumerator; only a value outside them reaches the empty, invalid QColor.
QColor colourOf(FolderColour colour) {
    switch (colour) {
    case FolderColour::Manila: return color(Token::FolderManila);
    case FolderColour::Kraft: return color(Token::FolderKraft);
    case FolderColour::Red: return color(Token::FolderRed);
    case FolderColour::Green: return color(Token::FolderGreen);
    }
    return {};
}

// Scales the three colour channels and keeps alpha, e.g. 0.86 on (1.0, 0.8, 0.5) gives (0.86,
// 0.688, 0.43).
QColor darkened(const QColor &c, double brightness) {
    return QColor::fromRgbF(float(c.redF() * brightness), float(c.greenF() * brightness),
                            float(c.blueF() * brightness), c.alphaF());
}

// Folder covers are cut with 2 px corners and a rounder top right; the tab is rounded at the top only.
QPainterPath coverShape(const QRectF &box) { return roundedCorners(box, 2, 4, 2, 2); }
QPainterPath tabShape(const QRectF &box) { return roundedCorners(box, 5, 5, 0, 0); }

// Built once on first use and shared by paintFront and folderReach, so the reach reported matches
// the shadow drawn.
const Shadow &frontShadow() {
    static const Shadow shadow{{{0, 14}, 26, hexColor(u"#00000073")}, {{0, 1}, 0, hexColor(u"#00000040")}};
    return shadow;
}

const Shadow &tieShadow() {
    static const Shadow shadow{{{0, 1}, 2, hexColor(u"#00000059")}};
    return shadow;
}

// The painter is moved to the sheet's centre before rotating, and the sheet is drawn centred on
// the origin, so the tilt pivots on its middle; restore undoes both.
void paintPeekingSheet(QPainter &painter, const QRectF &sheet, double degrees, QPointF shift, PaperTone tone) {
    painter.save();
    painter.translate(sheet.center() + shift);
    painter.rotate(degrees);
    const QRectF local(-sheet.width() / 2, -sheet.height() / 2, sheet.width(), sheet.height());
    paintPaperSurface(painter, local, tone);
    painter.setPen(QPen(hexColor(u"#00000026"), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(local);
    painter.restore();
}

// The shadow goes first so the cover is filled over it. Both textures are anchored at the cover's
// top-left so their pattern moves with the folder.
void paintFront(QPainter &painter, const QRectF &front, const QColor &colour) {
    const QPainterPath shape = coverShape(front);
    paintShadow(painter, shape, frontShadow());
    painter.fillPath(shape, colour);
    fillWithTexture(painter, shape, Texture::Fiber, front.topLeft());
    fillWithTexture(painter, shape, Texture::Grain, front.topLeft());
    QLinearGradient sheen(front.topLeft(), front.bottomLeft());
    sheen.setColorAt(0, hexColor(u"#ffffff1a"));
    sheen.setColorAt(0.3, Qt::transparent);
    sheen.setColorAt(1, hexColor(u"#0000001a"));
    painter.fillPath(shape, sheen);
    // The inner light edge along the bottom.
    painter.save();
    painter.setClipPath(shape);
    // The one-pixel highlight is clipped to the cover shape so it follows the rounded bottom
    // corners instead of poking past them.
    painter.fillRect(QRectF(front.left(), front.bottom() - 1, front.width(), 1), hexColor(u"#ffffff2e"));
    painter.restore();
}

// The 14 px disc's top-left is given; the string is a 2 x 22 bar hanging from the disc's centre,
// turned 6 degrees about that centre.
void paintTie(QPainter &painter, QPointF discTopLeft) {
    constexpr double disc = 14;
    const QRectF discBox(discTopLeft, QSizeF(disc, disc));
    // The string hangs from the disc's centre, turned a little.
    QTransform turn;
    turn.translate(discBox.center().x(), discBox.center().y());
    turn.rotate(6);
    QPainterPath string;
    string.addRect(QRectF(-1, 0, 2, 22));
    string = turn.map(string);
    QPainterPath discPath;
    discPath.addEllipse(discBox);
    // The string is painted before the disc so the disc covers its upper end.
    paintShadow(painter, string, tieShadow());
    painter.fillPath(string, color(Token::Ribbon));
    paintShadow(painter, discPath, tieShadow());
    // The gradient's centre sits at 35% across and 30% down the disc, giving a highlight toward
    // its top left.
    QRadialGradient light(discBox.left() + disc * 0.35, discBox.top() + disc * 0.3, disc * 0.75);
    light.setColorAt(0, color(Token::FolderTie).lighter(135));
    light.setColorAt(1, color(Token::FolderTie));
    painter.fillPath(discPath, light);
}

} // namespace

QMarginsF folderReach() { return shadowReach(frontShadow()); }

// The back is the front colour at 86% brightness, so each of the four colours gets its own darker
// back.
void paintFolder(QPainter &painter, QPointF topLeft, const FolderLook &look) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(topLeft);
    const QColor colour = colourOf(look.colour);
    const QColor back = darkened(colour, 0.86);

    painter.fillPath(coverShape(QRectF(0, backTop, folderWidth, folderHeight - backTop)), back);
    painter.fillPath(tabShape(QRectF(12, 0, 136, 30)), back);

    // The sheet spans x 14 to 214 (200 px) and y 26 to 86. The aged copy is drawn first and so
    // lies behind the fresh one.
    const QRectF sheet(14, 26, folderWidth - 14 - 18, 60);
    paintPeekingSheet(painter, sheet, -1.4, {-2, 2}, PaperTone::Aged);
    paintPeekingSheet(painter, sheet, 0.8, {6, -2}, PaperTone::Fresh);

    const QRectF front(0, frontTop, folderWidth, folderHeight - frontTop);
    paintFront(painter, front, colour);

    // The point given to paintStamp is offset by half the stamp's measured footprint, so stamps of
    // any text length land in the bottom-right corner.
    const auto stampCorner = [&painter](const QString &text, StampLook stamp) {
        const QSizeF size = stampFootprint(text, stamp);
        paintStamp(painter, {folderWidth - 16 - size.width() / 2, folderHeight - 30 - size.height() / 2}, text, stamp);
    };
    // The light ink is made for the dark folders; on manila and kraft it fades into the card, so the
    // ordinary red ink, multiplied into the paper, is used there.
    const StampInk statusInk = isDarkFolder(look.colour) ? StampInk::OnDark : StampInk::Red;
    // A damaged book gets only the "Damaged" stamp, even when it is also in progress.
    if (look.damaged) stampCorner(QStringLiteral("Damaged"), {statusInk, StampSize::Small});
    else if (look.inProgress) stampCorner(QStringLiteral("In progress"), {statusInk, StampSize::Small});

    const TapeLabelLook tape{12.5, 0.06, true};
    paintTapeLabel(painter, QRectF(QPointF(20, 22), tapeLabelSize(look.label, tape, 148)), look.label, tape);

    // The disc's top-left is at x 204, so the 14 px disc ends 14 px short of the right edge, at y
    // 58 on the front cover.
    paintTie(painter, {folderWidth - 14 - 14, 58});

    QFont numberFont = faceFont(Face::Paper, 11, QFont::Normal, 0.05);
    painter.setFont(numberFont);
    painter.setPen(hexColor(isDarkFolder(look.colour) ? u"#f2ead880" : u"#281e148c"));
    // The number sits at the bottom left of a box inset 16 px at each side and ending 13 px above
    // the bottom; its ink follows the dark or light folder.
    painter.drawText(QRectF(16, 0, folderWidth - 32, folderHeight - 13), Qt::AlignLeft | Qt::AlignBottom,
                     look.number);
    painter.restore();
}

// Every edge is inset by 0.75, half the 1.5 px pen, so the stroke stays inside the box.
void paintNewFolder(QPainter &painter, QPointF topLeft) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(topLeft);
    QPen dashed(color(Token::Rule), 1.5, Qt::DashLine);
    // Qt measures dash patterns in pen widths, so dividing by 1.5 gives 4 px dashes with 3 px
    // gaps.
    dashed.setDashPattern({4 / 1.5, 3 / 1.5});
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    const QRectF front(0.75, backTop + 0.75, folderWidth - 1.5, folderHeight - backTop - 1.5);
    // The tab reaches to 22.75, below the cover's top at 20.75; clipping hides its lower edge.
    painter.save();
    painter.setClipRect(QRectF(0, 0, folderWidth, front.top())); // the tab's foot is the cover's edge
    painter.drawPath(tabShape(QRectF(12.75, 0.75, 136, 22)));
    painter.restore();
    painter.drawPath(coverShape(front));
    painter.setFont(faceFont(Face::Display, 44));
    painter.setPen(color(Token::OnDeskFaint));
    painter.drawText(front, Qt::AlignCenter, QStringLiteral("+"));
    painter.restore();
}

} // namespace qf
