#!/bin/sh
# The source release as a distributor receives it: scripts/release makes the same
# tarball twice; dpkg-buildpackage -S makes the source package from it, which
# lintian --pedantic passes with no error or warning; the .dsc unpacked with
# dpkg-source -x builds the binary package (dpkg-buildpackage -b), which passes
# lintian too; and the package's autopkgtests pass against it without installing
# it (autopkgtest_run.sh).
# Usage: source_release_test.sh SOURCE_DIR
set -eu
src=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
here=$(dirname "$(realpath "$0")")
git -C "$src" rev-parse --git-dir >/dev/null 2>&1 || { echo "SKIP: not a git checkout"; exit 77; }

# Twice, into two directories: the same bytes.
"$src/scripts/release" -o "$work/one" >/dev/null 2>&1 || fail "scripts/release failed"
sleep 1 # a second later: no time of the run may reach the tarball
"$src/scripts/release" -o "$work/two" >/dev/null 2>&1
tarball=$(ls "$work"/one/zdrhacek-*.tar.gz)
name=$(basename "$tarball" .tar.gz)
version=${name#zdrhacek-}
cmp "$tarball" "$work/two/$name.tar.gz" || fail "scripts/release gave two different tarballs"
echo "scripts/release: $name.tar.gz twice, $(sha256sum <"$tarball" | cut -c1-16)..."

# lintian_clean CHANGES: every note shown, errors and warnings fail.
lintian_clean() {
  report=$(lintian --info --pedantic "$1" 2>&1) || true
  echo "$report"
  if echo "$report" | grep -q '^[EW]: '; then fail "lintian reports errors or warnings on $(basename "$1")"; fi
}
jobs=$(nproc); [ "$jobs" -le 8 ] || jobs=8

# The source package: the tarball as the upstream tarball, with the tree's
# debian/ added, as a distributor does.
mkdir "$work/source"
cp "$tarball" "$work/source/zdrhacek_$version.orig.tar.gz"
tar -xzf "$tarball" -C "$work/source"
[ ! -e "$work/source/$name/debian" ] || fail "the upstream tarball carries debian/"
(cd "$src" && git ls-files -z --cached debian) | (cd "$src" && tar -c --null -T -) | tar -x -C "$work/source/$name"
(cd "$work/source/$name" && dpkg-buildpackage -S -us -uc -nc) >"$work/source.log" 2>&1 ||
  { cat "$work/source.log"; fail "dpkg-buildpackage -S failed"; }
dsc=$(ls "$work"/source/zdrhacek_*.dsc)
lintian_clean "$(ls "$work"/source/zdrhacek_*_source.changes)"
echo "source package: $(basename "$dsc")"

# The binary package, from the .dsc alone.
mkdir "$work/binary"
(cd "$work/binary" && dpkg-source -x "$dsc" tree) >"$work/extract.log" 2>&1 ||
  { cat "$work/extract.log"; fail "dpkg-source -x failed"; }
(cd "$work/binary/tree" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -b -us -uc) \
  >"$work/binary.log" 2>&1 || { cat "$work/binary.log"; fail "dpkg-buildpackage -b from the .dsc failed"; }
lintian_clean "$(ls "$work"/binary/zdrhacek_*.changes)"
deb=$(ls "$work"/binary/zdrhacek_*_*.deb | grep -v dbgsym)
echo "binary package from the .dsc: $(basename "$deb")"

"$here/autopkgtest_run.sh" "$work/binary/tree" "$deb"
