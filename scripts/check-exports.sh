#!/usr/bin/env bash
# `make check-exports`: the manuscript exports checked by tools nobody here wrote, too heavy for
# `make test`. epubcheck must find no error and no warning; LibreOffice converts the DOCX and the ODT to
# PDF, whose page counts must lie within 5 % of each other and whose pages must show the running head from
# page 2 on and the program's typeface; WeasyPrint draws an EPUB chapter with the book's own style sheet
# and embedded font. The pictures of the title page, a chapter's first page and the EPUB chapter are left
# in BUILD/check-exports/ to be looked at.
set -euo pipefail

build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "$build/check-exports")

packages=(libreoffice-writer-nogui epubcheck default-jre-headless poppler-utils weasyprint unzip)
bash "$root/scripts/install-deps.sh" "${packages[@]}"

cmake --build "$build" --target manuscript_samples
rm -rf "$out"
mkdir -p "$out/home" "$out/epub"
"$build/tests/manuscript_samples" "$out" >/dev/null

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# The program's faces for LibreOffice and WeasyPrint, beside the system's.
cat >"$out/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <dir>$root/assets/fonts</dir>
  <cachedir>$out/fontconfig-cache</cachedir>
</fontconfig>
EOF
export FONTCONFIG_FILE="$out/fonts.conf"
export HOME="$out/home"

echo "== epubcheck"
for book in sample novel; do
  # Debian's epubcheck is a jar; run through java, it needs no binfmt handler.
  report=$(java -jar /usr/bin/epubcheck "$out/$book.epub" 2>&1) || true
  tail -n 3 <<<"$report"
  grep -q "No errors or warnings detected" <<<"$report" || fail "epubcheck on $book.epub"
done

echo "== LibreOffice: DOCX and ODT to PDF"
for kind in docx odt; do
  soffice -env:UserInstallation="file://$out/libreoffice" --headless --convert-to pdf --outdir "$out/$kind" \
    "$out/sample.$kind" "$out/novel.$kind" >/dev/null 2>&1
done
pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
for book in sample novel; do
  docx=$(pages "$out/docx/$book.pdf")
  odt=$(pages "$out/odt/$book.pdf")
  echo "$book: DOCX $docx pages, ODT $odt pages"
  awk -v a="$docx" -v b="$odt" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(a > 0 && d <= 0.05 * (a > b ? a : b)) }' ||
    fail "$book: the page counts differ by more than 5 %"
done

for kind in docx odt; do
  pdf="$out/$kind/sample.pdf"
  grep -Eq "Courier-?Prime" <<<"$(pdffonts "$pdf")" || fail "$kind: not set in Courier Prime"
  first=$(pdftotext -f 1 -l 1 -layout "$pdf" -)
  second=$(pdftotext -f 2 -l 2 -layout "$pdf" -)
  grep -q "Jane van Doe.*about 200 words" <<<"$first" || fail "$kind: the title page's first line"
  grep -q "by Jane van Doe" <<<"$first" || fail "$kind: the byline"
  grep -q "Doe / THE ATLAS" <<<"$first" && fail "$kind: a header on the title page"
  head -n 3 <<<"$second" | grep -Eq "Doe / THE ATLAS OF TIDES / 2$" || fail "$kind: the running head on page 2"
  last=$(pdftotext -f "$(pages "$pdf")" -l "$(pages "$pdf")" -layout "$pdf" -)
  grep -Eq "^ +END$" <<<"$last" || fail "$kind: END after the last chapter"
  # The title page, the first part's page and the first chapter's first page, to be looked at.
  pdftoppm -r 50 -png -f 1 -l 3 "$pdf" "$out/$kind-sample"
done

echo "== WeasyPrint: an EPUB chapter with its own style sheet and font"
unzip -q -o "$out/novel.epub" -d "$out/epub"
weasyprint -e utf-8 "$out/epub/EPUB/chapter-001.xhtml" "$out/epub-chapter.pdf" 2>/dev/null
weasyprint -e utf-8 "$out/epub/EPUB/chapter-010.xhtml" "$out/epub-cyrillic.pdf" 2>/dev/null
grep -Eq "Courier-?Prime" <<<"$(pdffonts "$out/epub-chapter.pdf")" || fail "the EPUB chapter is not drawn in its embedded face"
grep -q "Tinos" <<<"$(pdffonts "$out/epub-cyrillic.pdf")" || fail "the EPUB's Cyrillic chapter is not drawn in its embedded serif face"
pdftoppm -r 60 -png -f 1 -l 1 "$out/epub-chapter.pdf" "$out/epub-chapter"
pdftoppm -r 60 -png -f 1 -l 1 "$out/epub-cyrillic.pdf" "$out/epub-cyrillic"

echo "== pictures in $out:"
ls "$out"/*.png
if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "check-exports: all passed"
