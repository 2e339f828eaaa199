#pragma once

#include "book/bound/manuscript/manuscript_face.h"
#include "model/desk/manuscript.h"

#include <QByteArray>

namespace qf {

// The manuscript as an OpenDocument text in standard manuscript format, laid out as the Word document
// is (see docx_writer.h): the title page has a page style of its own without the header, the pages after
// it carry "Surname / SHORT TITLE / page". Styles: "Title", "Heading 1" (parts), "Heading 2"
// (chapters), "Text body", "Scene Break", "End". Throws std::runtime_error when it cannot be packed.
QByteArray manuscriptOdt(const Manuscript &manuscript, const ManuscriptFace &face);

} // namespace qf
