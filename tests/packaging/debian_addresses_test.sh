#!/bin/sh
# debian/watch, debian/upstream/metadata and debian/control's Homepage agree with
# this build's addresses; and with addresses set, the generator puts them where
# uscan and the Debian tools look, and takes them out again when they are empty.
# Usage: debian_addresses_test.sh SOURCE_DIR WEB BUGS
set -eu
src=$1 web=$2 bugs=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
gen() { # WEB BUGS [cmake options]
  w=$1 b=$2
  shift 2
  "${CMAKE:-cmake}" -DWEB="$w" -DBUGS="$b" -DDEBIAN="$work/debian" "$@" -P "$src/cmake/debian_addresses.cmake"
}

"${CMAKE:-cmake}" -DWEB="$web" -DBUGS="$bugs" -DDEBIAN="$src/debian" -DCHECK=ON \
  -P "$src/cmake/debian_addresses.cmake" || fail "debian/ does not carry this build's addresses"

cp -r "$src/debian" "$work/debian"
gen https://zdrhacek.invalid/hra/ https://zdrhacek.invalid/chyby >/dev/null
grep -qx 'https://zdrhacek.invalid/hra/ zdrhacek-@ANY_VERSION@@ARCHIVE_EXT@' "$work/debian/watch" ||
  fail "the watch file does not scan the web pages"
grep -qx 'Bug-Database: https://zdrhacek.invalid/chyby' "$work/debian/upstream/metadata" ||
  fail "no Bug-Database"
[ "$(grep -c '^Homepage: https://zdrhacek.invalid/hra/$' "$work/debian/control")" = 1 ] ||
  fail "no single Homepage field in debian/control"
# The Homepage belongs to the source paragraph, before the first empty line.
sed '/^$/q' "$work/debian/control" | grep -q '^Homepage:' || fail "Homepage is not in the source paragraph"
gen https://zdrhacek.invalid/hra/ https://zdrhacek.invalid/chyby -DCHECK=ON >/dev/null ||
  fail "writing twice changes the files"
# Empty again: back to the files without any address, byte for byte.
gen "" "" >/dev/null
for f in watch upstream/metadata control; do
  cmp -s "$work/debian/$f" "$src/debian/$f" || [ -n "$web$bugs" ] || fail "debian/$f differs after a round trip"
done
if grep -rE 'https?://' "$work/debian/watch" "$work/debian/upstream/metadata"; then
  fail "an address without one set"
fi
echo "debian/ addresses agree with the build's"
