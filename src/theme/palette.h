#pragma once

#include <QColor>
#include <QPalette>
#include <QList>
#include <QString>

#include <optional>

namespace qf::theme {

// The named colours of the interface. Screens ask for a colour by its role, never by its value.
enum class Token {
    DeskDeep, Desk, DeskMachine, Rail, Raised, Hair, Rule,
    OnDesk, OnDeskMuted, OnDeskFaint, Lamp,
    Paper, PaperAged, PaperShade, PaperEdge, Card, CardHead, CardRule, Tape,
    Ink, InkSheet, InkMuted,
    Ribbon, RibbonHi, Bell, StampViolet, Brass, BrassHi,
    FolderManila, FolderKraft, FolderRed, FolderGreen, FolderTie,
};

QColor color(Token token);
QString tokenName(Token token); // "desk-deep", "on-desk-muted", "f-manila", ...
std::optional<Token> tokenNamed(const QString &name);
const QList<Token> &allTokens();

// Widget colours for a ground: its text, the faint text of placeholders, and the selection.
QPalette groundPalette(Token ground, Token text, Token faint, Token selection, Token selectedText);

// The contrast of text against its ground as the WCAG measures it (1 to 21); a text colour that is not
// opaque counts as blended onto the ground.
double contrastRatio(const QColor &text, const QColor &ground);

// A colour written as "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa" (opacity last, as in style sheets; QColor's
// own parser reads eight digits with the opacity first). Anything else gives an invalid colour.
QColor hexColor(QStringView text);

} // namespace qf::theme
