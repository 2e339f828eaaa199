#pragma once

#include <QFont>
#include <QStringList>

namespace qf::theme {

// The four text faces and what they set: display (headings, titles, "+" signs, arrows, large numbers),
// interface (body text, plain buttons, menus, meta lines), label (capitals of styled buttons, kickers,
// stamps, group labels) and paper (typed text, tape labels, key caps, folder numbers and dates).
enum class Face { Display, Interface, Label, Paper };

// The families of a face in order of preference; the paper face follows the machine's typeface.
QStringList faceFamilies(Face face);

// A font of the face at a pixel size. Letter spacing is in em, as style sheets give it.
QFont faceFont(Face face, double pixelSize, QFont::Weight weight = QFont::Normal, double letterSpacingEm = 0);
void setLetterSpacingEm(QFont &font, double em);
// The same set in capitals, as kickers, group labels, stamps and styled buttons are.
QFont capitalsFont(Face face, double pixelSize, QFont::Weight weight, double letterSpacingEm);

// The room one line of text takes: its advance and the font's height.
QSizeF lineSize(const QFont &font, const QString &text);

// The paper face is one for the whole interface, like the application font: applying a typeface switches every
// typed-looking text at once. Takes the typeface's family list (the typewriter model's paper font).
void setPaperFamilies(const QStringList &families);

} // namespace qf::theme
