#!/bin/sh
# Builds the Debian package from debian/ in a clean copy of the source tree, as a
# distribution would (dpkg-buildpackage -b), and checks it: lintian --pedantic with
# no error or warning, the same files as the CMake install (the game in /usr/games,
# plus the Debian-only files), no placeholder links; then, as root, installs it with
# apt-get and purges it again, and checks that nothing of it is left behind.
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

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing and removing the package needs root"
  exit 77
fi
apt() { apt-get -y -q -o DPkg::Lock::Timeout=300 "$@" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get $*"; }; }
export DEBIAN_FRONTEND=noninteractive
apt install --reinstall "$deb"
[ -x /usr/games/zdrhacek ] || fail "the installed package has no /usr/games/zdrhacek"
dpkg -L zdrhacek >"$work/installed"
apt remove --purge zdrhacek
status=$(dpkg-query -W -f='${db:Status-Abbrev}' zdrhacek 2>/dev/null) || true
[ -z "$status" ] || [ "$status" = "un " ] || fail "dpkg still knows the package: '$status'"
left=$(while read -r path; do
  if [ -d "$path" ]; then
    # A directory of its own (not shared with other packages) must go too.
    dpkg -S "$path" >/dev/null 2>&1 || [ -n "$(ls -A "$path")" ] || echo "$path"
  elif [ -e "$path" ] || [ -L "$path" ]; then
    echo "$path"
  fi
done <"$work/installed")
[ -z "$left" ] || { echo "$left"; fail "files left behind after purge"; }
echo "installed with apt-get and purged: nothing left behind"
