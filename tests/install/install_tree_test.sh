#!/usr/bin/env bash
# `cmake --install` of a built tree into a fresh prefix: exactly the program, its audio module, its launcher entry, the icon
# at every size of the icon theme and as a drawing, and the software-centre description; both of
# Debian's validators accept the two desktop files, and the entry names what was installed.
#   install_tree_test.sh BUILD_DIR
set -euo pipefail
build=$1
app_id=com.tallowmere.typewriter
sizes=(16 22 24 32 48 64 128 256 512)

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

expected=(bin/quirefold lib/quirefold/quirefold-audio.so share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml
  share/icons/hicolor/scalable/apps/$app_id.svg)
for size in "${sizes[@]}"; do expected+=(share/icons/hicolor/${size}x${size}/apps/$app_id.png); done
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
echo "Installed under the prefix:"
echo "$installed" | sed 's/^/  /'
if ! diff <(printf '%s\n' "${expected[@]}" | sort) <(echo "$installed"); then
  fail "the install tree is not the expected one (diff above: < missing, > unexpected)"
fi

[ -x "$prefix/bin/quirefold" ] || fail "bin/quirefold is not executable"
# The audio thread opens the module by this entry.
nm -D --defined-only "$prefix/lib/quirefold/quirefold-audio.so" | grep -q " quirefoldOpenAudioSink$" ||
  fail "the audio module does not offer the entry the program opens it by"

# A PNG's width and height stand as big-endian words at bytes 16 and 20.
png_side() { od -An -tu1 -j"$1" -N4 "$2" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }
for size in "${sizes[@]}"; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$png" ] || continue
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
  side="$(png_side 16 "$png") x $(png_side 20 "$png")"
  [ "$side" = "$size x $size" ] || fail "$png is $side, not $size x $size"
done

desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the launcher entry"
# The screenshot's address is not fetched: builds run without a network.
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"

entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = quirefold ] || fail "the entry does not start the installed program"
[ "$(entry Icon)" = $app_id ] || fail "the entry does not name the installed icon"
[ "$(entry Categories)" = "Office;WordProcessor;" ] || fail "the entry's categories are $(entry Categories)"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch the installed entry"
grep -q "<screenshot type=\"default\">" "$metainfo" || fail "the metainfo has no screenshot"

[ "$failures" -eq 0 ] || exit 1
echo "The install tree and both validators: fine"
