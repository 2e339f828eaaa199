"""Prints what Python's zipfile and XML parser read from an EPUB, as JSON: the entries in order with how
each is stored, the package's metadata, manifest and spine, the navigation document's contents, the
NCX's points, and each XHTML page's headings and paragraphs. Every XML file is parsed, so a file that is
not well-formed fails the run."""
import json
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {
    "opf": "http://www.idpf.org/2007/opf",
    "dc": "http://purl.org/dc/elements/1.1/",
    "x": "http://www.w3.org/1999/xhtml",
    "epub": "http://www.idpf.org/2007/ops",
    "ncx": "http://www.daisy.org/z3986/2005/ncx/",
    "c": "urn:oasis:names:tc:opendocument:xmlns:container",
}
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"

archive = zipfile.ZipFile(sys.argv[1])
entries = archive.infolist()
with open(sys.argv[1], "rb") as raw:
    head = raw.read(38 + len("application/epub+zip"))

container = ET.fromstring(archive.read("META-INF/container.xml"))
package_path = container.find(".//c:rootfile", NS).get("full-path")
base = package_path.rsplit("/", 1)[0] + "/"
package = ET.fromstring(archive.read(package_path))
manifest = {item.get("id"): item.attrib for item in package.find("opf:manifest", NS)}
spine = package.find("opf:spine", NS)


def nav_list(ol):
    entries = []
    for li in ol.findall("x:li", NS):
        link = li.find("x:a", NS)
        inner = li.find("x:ol", NS)
        entries.append({"label": "".join(link.itertext()), "href": link.get("href"),
                        "children": nav_list(inner) if inner is not None else []})
    return entries


def nav_points(parent):
    return [{"label": point.find("ncx:navLabel/ncx:text", NS).text,
             "src": point.find("ncx:content", NS).get("src"),
             "playOrder": int(point.get("playOrder")),
             "children": nav_points(point)} for point in parent.findall("ncx:navPoint", NS)]


pages = {}
for item in manifest.values():
    if item["media-type"] != "application/xhtml+xml":
        continue
    page = ET.fromstring(archive.read(base + item["href"]))
    body = page.find("x:body", NS)
    section = body.find("x:section", NS)
    pages[item["href"]] = {
        "lang": page.get(XML_LANG),
        "title": page.find("x:head/x:title", NS).text,
        "stylesheets": [link.get("href") for link in page.findall("x:head/x:link", NS)],
        "type": section.get("{http://www.idpf.org/2007/ops}type") if section is not None else None,
        "blocks": [{"tag": block.tag.split("}")[1], "class": block.get("class"), "text": "".join(block.itertext())}
                   for block in (section if section is not None else body)],
    }

nav_page = next(item["href"] for item in manifest.values() if "nav" in item.get("properties", "").split())
navigation = ET.fromstring(archive.read(base + nav_page))
toc = next(nav for nav in navigation.iter("{%s}nav" % NS["x"]) if nav.get("{%s}type" % NS["epub"]) == "toc")
landmarks = [nav for nav in navigation.iter("{%s}nav" % NS["x"]) if nav.get("{%s}type" % NS["epub"]) == "landmarks"]
ncx_item = manifest[spine.get("toc")]
ncx = ET.fromstring(archive.read(base + ncx_item["href"]))

json.dump({
    "entries": [{"name": e.filename, "stored": e.compress_type == zipfile.ZIP_STORED, "extra": len(e.extra)}
                for e in entries],
    "head": head.decode("latin-1"),
    "packagePath": package_path,
    "version": package.get("version"),
    "identifier": package.find("opf:metadata/dc:identifier", NS).text,
    "uniqueIdentifierMatches": package.find("opf:metadata/dc:identifier", NS).get("id") == package.get("unique-identifier"),
    "title": package.find("opf:metadata/dc:title", NS).text,
    "language": package.find("opf:metadata/dc:language", NS).text,
    "creator": getattr(package.find("opf:metadata/dc:creator", NS), "text", None),
    "modified": package.find("opf:metadata/opf:meta[@property='dcterms:modified']", NS).text,
    "manifest": sorted(item["href"] + " " + item["media-type"] for item in manifest.values()),
    "spine": [manifest[ref.get("idref")]["href"] for ref in spine.findall("opf:itemref", NS)],
    "toc": nav_list(toc.find("x:ol", NS)),
    "landmarks": [a.get("{%s}type" % NS["epub"]) + " " + a.get("href") for nav in landmarks for a in nav.iter("{%s}a" % NS["x"])],
    "ncxUid": ncx.find("ncx:head/ncx:meta[@name='dtb:uid']", NS).get("content"),
    "ncxPoints": nav_points(ncx.find("ncx:navMap", NS)),
    "pages": pages,
    "css": archive.read(base + "style.css").decode("utf-8"),
    "fonts": {item["href"]: len(archive.read(base + item["href"])) for item in manifest.values()
              if item["media-type"].startswith("font/")},
}, sys.stdout, ensure_ascii=False)
