"""Prints what odfpy reads from an ODT, as JSON: the body's paragraphs and headings with their styles,
the styles' layout, the page layouts and master pages with their headers, and the metadata."""
import json
import sys

from odf import style, teletype, text
from odf.namespaces import TEXTNS
from odf.opendocument import load

document = load(sys.argv[1])


def properties(element, kind):
    found = element.getElementsByType(kind)
    return {key[1]: value for key, value in found[0].attributes.items()} if found else {}


body = []
for node in document.text.childNodes:
    if node.qname in [(TEXTNS, "p"), (TEXTNS, "h")]:
        body.append({
            "element": node.qname[1],
            "style": node.getAttribute("stylename"),
            "outlineLevel": node.getAttribute("outlinelevel") if node.qname[1] == "h" else None,
            "text": teletype.extractText(node),
        })

styles = {}
for holder in (document.styles, document.automaticstyles):
    for element in holder.getElementsByType(style.Style):
        styles[element.getAttribute("name")] = {
            "parent": element.getAttribute("parentstylename"),
            "displayName": element.getAttribute("displayname"),
            "masterPage": element.getAttribute("masterpagename"),
            "paragraph": properties(element, style.ParagraphProperties),
        }
defaults = document.styles.getElementsByType(style.DefaultStyle)[0]

layouts = {}
for element in document.automaticstyles.getElementsByType(style.PageLayout):
    layouts[element.getAttribute("name")] = {
        "page": properties(element, style.PageLayoutProperties),
        "header": properties(element, style.HeaderFooterProperties),
    }
masters = {}
for element in document.masterstyles.getElementsByType(style.MasterPage):
    headers = element.getElementsByType(style.Header)
    masters[element.getAttribute("name")] = {
        "layout": element.getAttribute("pagelayoutname"),
        "next": element.getAttribute("nextstylename"),
        "header": teletype.extractText(headers[0]) if headers else None,
        "headerHasPageNumber": bool(headers and headers[0].getElementsByType(text.PageNumber)),
    }

meta = {node.qname[1]: teletype.extractText(node) for node in document.meta.childNodes if node.qname[1] != "document-statistic"}
json.dump({
    "mimetype": document.mimetype,
    "body": body,
    "styles": styles,
    "defaultText": properties(defaults, style.TextProperties),
    "layouts": layouts,
    "masters": masters,
    "meta": meta,
}, sys.stdout, ensure_ascii=False)
