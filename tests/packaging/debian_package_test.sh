#!/bin/sh
# Builds the Debian package from debian/ in a clean copy of the source tree, as a
# distribution would (dpkg-buildpackage -b), and checks it: lintian --pedantic with
# no error or warning, the same files as the CMake install (the game in /usr/games,
# plus the Debian-only files), no placeholder links, dependencies that apt-get
# can resolve; then installs it into a throwaway root of dpkg's own and purges
# it again, and checks that nothing of it is left behind. The machine's own
# packages are never touched.
# Usage: debian_package_test.sh SOURCE_DIR BUILD_DIR
set -eu
src=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/placeholders.sh"

# Only what a checkout holds: the files git knows, none of the build trees.
mkdir "$work/zdrhacek"
if git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
  (cd "$src" && git ls-files -z -co --exclude-standard | tar -c --null -T -) | tar -x -C "$work/zdrhacek"
else
  tar -C "$src" --exclude=./build -c . | tar -x -C "$work/zdrhacek"
fi
jobs=$(nproc); [ "$jobs" -le 8 ] || jobs=8
(cd "$work/zdrhacek" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -b -us -uc) \
  >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "dpkg-buildpackage failed"; }
deb=$(ls "$work"/zdrhacek_*_*.deb)
dpkg-deb -I "$deb"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "no library dependencies from shlibdeps"

# Every note is shown; errors and warnings fail.
report=$(lintian --info --pedantic "$work"/*.changes 2>&1) || true
echo "$report"
if echo "$report" | grep -q '^[EW]: '; then fail "lintian reports errors or warnings"; fi
echo "lintian: no error, no warning"

# The package holds what the CMake install puts in /usr, the game in games/ and the
# manual pages compressed, and besides it only the Debian-only files.
DESTDIR="$work/generic" "${CMAKE:-cmake}" --install "$build" --prefix /usr >/dev/null
{
  (cd "$work/generic" && find . ! -type d) | sed 's|^\./usr/bin/|./usr/games/|; s|\.6$|.6.gz|'
  printf '%s\n' ./usr/share/doc/zdrhacek/copyright ./usr/share/doc/zdrhacek/changelog.Debian.gz \
    ./usr/share/lintian/overrides/zdrhacek
} | sort >"$work/expected"
dpkg-deb -R "$deb" "$work/deb"
(cd "$work/deb" && find . ! -type d ! -path './DEBIAN/*') | sort >"$work/packaged"
diff -u "$work/expected" "$work/packaged" || fail "the package's files differ from the install's"
no_placeholder_links "$work/deb"

# Dependencies: what apt-get would install with the package on this machine,
# as a simulation, which changes nothing.
# (A zdrhacek already installed at this version is simply kept.)
if apt-get -s -q install "$deb" >"$work/simulate.log" 2>&1; then
  grep -E '^(Inst|Conf) ' "$work/simulate.log" || true
  echo "apt-get (simulated) resolves the package's dependencies"
else
  cat "$work/simulate.log"
  fail "apt-get cannot resolve the package's dependencies"
fi

# Installed and purged in a throwaway root of dpkg's own (its database and the
# files under $work/root), so that the packages of this machine stay as they
# are, a zdrhacek of the user's among them. Its dependencies are not there,
# which dpkg is told to accept; the package has no maintainer scripts to run.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/log"
: >"$root/var/lib/dpkg/status"
: >"$root/var/lib/dpkg/available"
rootdpkg() { dpkg --root="$root" --force-depends --force-not-root --log=/dev/null "$@" >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log"; fail "dpkg --root $*"; }; }
rootdpkg --install "$deb"
[ -x "$root/usr/games/zdrhacek" ] || fail "the installed package has no /usr/games/zdrhacek"
[ -z "$(ls "$root/var/lib/dpkg/info" | grep -v -E '^(format|zdrhacek\.(list|md5sums))$')" ] ||
  fail "the package has maintainer scripts, which this throwaway root does not run: $(ls "$root/var/lib/dpkg/info")"
rootdpkg --purge zdrhacek
status=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${db:Status-Abbrev}' zdrhacek 2>/dev/null) || true
[ -z "$status" ] || [ "$status" = "un " ] || fail "dpkg still knows the package: '$status'"
left=$(cd "$root" && find . -mindepth 1 ! -path './var' ! -path './var/lib' ! -path './var/lib/dpkg' \
  ! -path './var/lib/dpkg/*' ! -path './var/log')
[ -z "$left" ] || { echo "$left"; fail "files left behind after purge"; }
echo "installed into a throwaway root and purged: nothing left behind"
