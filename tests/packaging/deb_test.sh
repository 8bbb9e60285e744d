#!/bin/sh
# Builds the Debian package with CPack and checks it with lintian: no error and no warning.
# Usage: deb_test.sh BUILD_DIR BINDIR
set -eu
build=$1 bindir=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"${CPACK:-cpack}" --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log"; fail "cpack failed"; }
deb=$(ls "$out"/*.deb)
dpkg-deb -I "$deb"
contents=$(dpkg-deb -c "$deb")
echo "$contents" | grep -q " \./usr/$bindir/zdrhacek$" || fail "the game is not in /usr/$bindir"
if echo "$contents" | grep -E 'make-icons|headless|_tests'; then fail "a build tool or test is packaged"; fi
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "no library dependencies from shlibdeps"

# Every note is shown; errors and warnings fail.
report=$(lintian --info --pedantic "$deb" 2>&1) || true
echo "$report"
if echo "$report" | grep -q '^[EW]: '; then fail "lintian reports errors or warnings"; fi
echo "lintian: no error, no warning"
