/*
 * Turns a button look, size and state into the fonts, spacing and colours a button widget paints
 * with. buttonSkin picks fonts and padding per look, at 12.5 px for small buttons and 14 px for
 * the rest. buttonColors picks ground, text, border, edges, opacity and sink per look and state.
 */
#include "theme/button_look.h"

#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"

namespace qf::theme {

ButtonSkin buttonSkin(ButtonLook look, ButtonSize size) {
    const double px = size == ButtonSize::Small ? 12.5 : 14;
    const QFont label = capitalsFont(Face::Label, px, QFont::Bold, 0.12);
    constexpr double iconGap = 10;
    switch (look) {
    case ButtonLook::Text: {
        const QFont text = capitalsFont(Face::Label, px, QFont::Bold, 0.1);
        return {text, faceFont(Face::Display, 18), px, QMarginsF(6, 8, 6, 8), 0, iconGap};
    }
    case ButtonLook::Secondary:
        if (size == ButtonSize::Small) return {label, label, px, QMarginsF(13, 9, 13, 8), 0, iconGap};
        return {label, label, px, QMarginsF(18, 11, 18, 10), 0, iconGap};
    case ButtonLook::Primary:
    case ButtonLook::Paper: {
        // Capitals and spacing of the styled button, in the surrounding interface face.
        const QFont text = capitalsFont(Face::Interface, px, QFont::Bold, 0.12);
        // Only these two looks have a border, of width 1, and their padding follows the rem scale
        // rather than fixed pixels.
        return {text, text, px, QMarginsF(rem(0.75), rem(0.35), rem(0.75), rem(0.35)), 1, iconGap};
    }
    }
    // Reached only for a look outside the enumerators; the skin is then value-initialised.
    return {};
}

ButtonColors buttonColors(ButtonLook look, ButtonState state) {
    const bool hover = state == ButtonState::Hover, pressed = state == ButtonState::Pressed;
    ButtonColors colors;
    colors.opacity = state == ButtonState::Disabled ? 0.4 : 1;
    // Only the pressed state sinks the face, by 1.
    colors.sink = pressed ? 1 : 0;
    switch (look) {
    case ButtonLook::Text:
        colors.text = color(hover || pressed ? Token::OnDesk : Token::OnDeskMuted);
        colors.plus = color(Token::BrassHi);
        break;
    case ButtonLook::Secondary:
        // Secondary keeps the transparent default ground at rest and gains one only when hovered
        // or pressed.
        if (pressed || hover) colors.ground = pressed ? color(Token::Raised) : hexColor(u"#ffffff0d");
        colors.text = color(Token::OnDesk);
        colors.border = color(hover || pressed ? Token::OnDeskMuted : Token::Rule);
        break;
    case ButtonLook::Primary:
        colors.ground = pressed ? color(Token::Ribbon) : hover ? color(Token::RibbonHi) : hexColor(u"#1f1c18");
        colors.text = color(Token::Paper);
        colors.border = hexColor(u"#5a5348");
        colors.edges = !pressed;
        break;
    case ButtonLook::Paper:
        colors.ground = color(pressed ? Token::PaperAged : hover ? Token::Card : Token::Paper);
        colors.text = color(Token::Ink);
        colors.border = hexColor(u"#5a5348");
        break;
    }
    // Looks that set no plus colour, all but Text, draw "+" in the text colour.
    if (!colors.plus.isValid()) colors.plus = colors.text;
    return colors;
}

} // namespace qf::theme
