#!/bin/sh
# Installs the build into a temporary DESTDIR and checks the tree: AppStream, one id everywhere, only the game.
# Usage: install_tree_test.sh BUILD_DIR APP_ID BINDIR
set -eu
build=$1 id=$2 bindir=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root" "${CMAKE:-cmake}" --install "$build" --prefix /usr >/dev/null
appstreamcli validate-tree --no-net "$root"

share="$root/usr/share"
desktop="$share/applications/$id.desktop"
metainfo="$share/metainfo/$id.metainfo.xml"
[ -f "$desktop" ] || fail "no desktop entry named after the id: $desktop"
[ -f "$metainfo" ] || fail "no metainfo named after the id: $metainfo"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's Icon is not $id"
grep -qx "Exec=zdrhacek" "$desktop" || fail "the desktop entry does not run plain zdrhacek"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"
for size in 16 32 48 64 128; do
  icon="$share/icons/hicolor/${size}x$size/apps/$id.png"
  [ -f "$icon" ] || fail "missing icon $icon"
  file "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon is not a $size x $size PNG"
done
[ -f "$share/man/man6/zdrhacek.6.gz" ] || fail "no manual page in section 6"

# The executable names the desktop file to the platform with the same id.
game="$root/usr/$bindir/zdrhacek"
[ -x "$game" ] || fail "the game is not at $game"
grep -qa "$id" "$game" || fail "the game does not carry the id $id"
# The game is the only program installed: no build tool, no test, no headless runner.
programs=$(find "$root" -type f -perm -u+x | sed "s|^$root||")
[ "$programs" = "/usr/$bindir/zdrhacek" ] || fail "programs installed besides the game: $programs"
echo "install tree under DESTDIR is valid"
