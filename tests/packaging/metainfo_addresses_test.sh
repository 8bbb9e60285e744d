#!/bin/sh
# Configures the project with a web address, a bug tracker and a screenshot base URL
# (one with characters XML must escape) and checks the metainfo that results: valid,
# with the homepage, the bug tracker and the 2x screenshot with its size.
# Usage: metainfo_addresses_test.sh SOURCE_DIR APP_ID
set -eu
src=$1 id=$2
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"${CMAKE:-cmake}" -S "$src" -B "$build" -DBUILD_TESTING=OFF \
  -DZDRHACEK_WEB='https://zdrhacek.test/?hra=1&jazyk=cs' \
  -DZDRHACEK_BUG_TRACKER=https://zdrhacek.test/chyby \
  -DZDRHACEK_SCREENSHOT_URL=https://zdrhacek.test/obrazky/ >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; fail "configure failed"; }
metainfo="$build/qt/packaging/$id.metainfo.xml"
appstreamcli validate --no-net --strict --pedantic "$metainfo"
for entry in '<url type="homepage">https://zdrhacek.test/?hra=1&amp;jazyk=cs</url>' \
  '<url type="bugtracker">https://zdrhacek.test/chyby</url>' \
  '<image type="source" width="962" height="682">https://zdrhacek.test/obrazky/screenshot-2x.png</image>'; do
  grep -qF "$entry" "$metainfo" || fail "no $entry"
done
grep -q 'The project.s web pages: https://zdrhacek.test/' "$build/qt/packaging/man/zdrhacek.6" ||
  fail "the manual page does not name the web address"
echo "metainfo with addresses is valid"
