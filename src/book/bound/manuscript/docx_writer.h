#pragma once

#include "book/bound/manuscript/manuscript_face.h"
#include "model/desk/manuscript.h"

#include <QByteArray>

namespace qf {

// The manuscript as a Word document in standard manuscript format: a title page (the author's name and
// contact, the approximate length, the title and byline centred), each part on a title page of its own,
// each chapter on a new page with its heading a third of the way down, the text double-spaced with a
// first-line indent, scene breaks as a centred "#", "END" after the last chapter, and the header
// "Surname / SHORT TITLE / page" from page 2. Styles carry the layout: "Title", "Heading 1" (parts),
// "Heading 2" (chapters), "Body Text", "Scene Break", "End". Throws std::runtime_error when it cannot
// be packed.
QByteArray manuscriptDocx(const Manuscript &manuscript, const ManuscriptFace &face);

} // namespace qf
