"""Prints what python-docx reads from a DOCX, as JSON: the paragraphs with their styles, the styles'
layout, the section's page and headers, and the core properties."""
import json
import sys

import docx
from docx.oxml.ns import qn


def length_pt(length):
    return None if length is None else round(length.pt, 2)


def page_break_before(paragraph):
    """The paragraph's own setting, else its style's (styles here are based on Normal only)."""
    own = paragraph.paragraph_format.page_break_before
    return bool(own if own is not None else paragraph.style.paragraph_format.page_break_before)


document = docx.Document(sys.argv[1])
styles = {}
for name in ["Normal", "Body Text", "Heading 1", "Heading 2", "Title", "Scene Break", "End"]:
    layout = document.styles[name].paragraph_format
    styles[name] = {
        "firstLineIndentPt": length_pt(layout.first_line_indent),
        "lineSpacingPt": length_pt(layout.line_spacing),
        "spaceBeforePt": length_pt(layout.space_before),
        "spaceAfterPt": length_pt(layout.space_after),
        "alignment": None if layout.alignment is None else str(layout.alignment).split(" ")[0],
        "pageBreakBefore": bool(layout.page_break_before),
    }
defaults = document.styles.element.find(qn("w:docDefaults"))
fonts = defaults.find(".//" + qn("w:rFonts"))
size = defaults.find(".//" + qn("w:sz"))
language = defaults.find(".//" + qn("w:lang"))

section = document.sections[0]
header = section.header
out = {
    "paragraphs": [
        {"style": p.style.name, "text": p.text, "pageBreakBefore": page_break_before(p)}
        for p in document.paragraphs
    ],
    "styles": styles,
    "font": fonts.get(qn("w:ascii")),
    "sizePt": int(size.get(qn("w:val"))) / 2,
    "language": language.get(qn("w:val")),
    "page": {
        "widthMm": round(section.page_width.mm, 1),
        "heightMm": round(section.page_height.mm, 1),
        "marginsIn": [round(m.inches, 3) for m in
                      (section.top_margin, section.right_margin, section.bottom_margin, section.left_margin)],
        "differentFirstPage": section.different_first_page_header_footer,
    },
    "header": [p.text for p in header.paragraphs],
    "headerFields": [f.get(qn("w:instr")) for f in header._element.iter(qn("w:fldSimple"))],
    "headerAlignment": str(header.paragraphs[0].style.paragraph_format.alignment).split(" ")[0],
    "firstPageHeader": [p.text for p in section.first_page_header.paragraphs],
    "title": document.core_properties.title,
    "author": document.core_properties.author,
}
json.dump(out, sys.stdout, ensure_ascii=False)
