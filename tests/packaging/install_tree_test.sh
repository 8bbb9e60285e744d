#!/bin/sh
# Installs the build into a temporary DESTDIR with the prefix /usr/local and checks the
# tree: the GNU layout (the game in bin/, with no run path), AppStream, one id everywhere, the icons and
# manual pages, only the game, no Debian-only file and no placeholder links.
# Usage: install_tree_test.sh BUILD_DIR APP_ID VERSION [with-addresses]
set -eu
build=$1 id=$2 version=$3 addresses=${4:-}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/placeholders.sh"

DESTDIR="$root" "${CMAKE:-cmake}" --install "$build" --prefix /usr/local >/dev/null
appstreamcli validate-tree --no-net "$root/usr/local"

share="$root/usr/local/share"
desktop="$share/applications/$id.desktop"
metainfo="$share/metainfo/$id.metainfo.xml"
[ -f "$desktop" ] || fail "no desktop entry named after the id: $desktop"
[ -f "$metainfo" ] || fail "no metainfo named after the id: $metainfo"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's Icon is not $id"
grep -qx "Exec=zdrhacek" "$desktop" || fail "the desktop entry does not run plain zdrhacek"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"
# The newest release entry is this version, and so is the Debian package's.
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "the newest metainfo release is '$newest', not $version"
debian=$(dpkg-parsechangelog -l "$(dirname "$0")/../../debian/changelog" -S Version)
[ "${debian%-*}" = "$version" ] || fail "debian/changelog is at $debian, not $version"
# With no addresses configured, the entries that would hold them are left out.
if [ -z "$addresses" ]; then
  if grep -E '<url|<screenshots' "$metainfo"; then fail "an entry without an address"; fi
fi
for size in 16 32 48 64 128 256 512; do
  icon="$share/icons/hicolor/${size}x$size/apps/$id.png"
  [ -f "$icon" ] || fail "missing icon $icon"
  file "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon is not a $size x $size PNG"
done
[ -f "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
for page in man/man6/zdrhacek.6 man/cs/man6/zdrhacek.6; do
  [ -f "$share/$page" ] || fail "no manual page $page"
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$share/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$warnings"; fail "$page: groff warnings"; }
done

# The executable names the desktop file to the platform with the same id.
game="$root/usr/local/bin/zdrhacek"
[ -x "$game" ] || fail "the game is not at $game"
grep -qa "$id" "$game" || fail "the game does not carry the id $id"
# It finds Qt where the system keeps it: no run path of its own.
if readelf -d "$game" | grep -E 'RPATH|RUNPATH'; then fail "the installed game carries a run path"; fi
# The game is the only program installed: no build tool, no test, no headless runner.
programs=$(find "$root" -type f -perm -u+x | sed "s|^$root||")
[ "$programs" = "/usr/local/bin/zdrhacek" ] || fail "programs installed besides the game: $programs"
# The Debian-only files come with the Debian package alone.
debian_only=$(find "$root" -path '*/lintian*' -o -name 'changelog.Debian*' -o -path '*/games*')
[ -z "$debian_only" ] || fail "Debian-only files in a generic install: $debian_only"
no_placeholder_links "$root"
echo "install tree under DESTDIR is valid"
