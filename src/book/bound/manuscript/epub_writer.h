#pragma once

#include "book/bound/manuscript/manuscript_face.h"
#include "model/desk/manuscript.h"

#include <QByteArray>

namespace qf {

// The manuscript as an EPUB 3 book for e-readers: a cover page with the title, the promise and the
// author, the contents, a page for each part, one XHTML file per chapter, a navigation document and an
// NCX from the outline, the language and identifier set, the face's fonts embedded with a page of their
// licences. The `mimetype` entry comes first and stored, as readers look for it. Throws
// std::runtime_error when it cannot be packed.
QByteArray manuscriptEpub(const Manuscript &manuscript, const ManuscriptFace &face);

} // namespace qf
