#!/bin/sh
# Runs the package's autopkgtests (debian/tests/control) against built .deb files
# without installing anything: each test runs in a private mount namespace in
# which the packages' files, unpacked into a temporary directory, lie over /usr
# (an overlay that only this test's processes see). The dpkg database and the
# system's files stay as they are (checked for the packages under test and the
# tests' dependencies, not the whole database). The tests' other dependencies
# must already be installed; a test whose dependencies are missing is skipped
# with a line.
# Usage: autopkgtest_run.sh SOURCE_TREE DEB...   (as root: mounts need it)
# Exit status: 0 all passed, 1 a failure, 77 nothing could run (not root, no namespaces).
set -eu
src=$(realpath "$1")
shift
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "SKIP: the autopkgtests' private mounts need root"; exit 77; }
unshare --mount --propagation private true 2>/dev/null ||
  { echo "SKIP: no private mount namespace here (unshare --mount)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for deb in "$@"; do dpkg-deb -x "$deb" "$work/root"; done
[ -d "$work/root/usr" ] || fail "the packages hold nothing under /usr"
packages=$(for deb in "$@"; do dpkg-deb -f "$deb" Package; done)

# The stanzas of debian/tests/control, one per paragraph: Tests, Depends, Restrictions.
control="$src/debian/tests/control"
[ -f "$control" ] || fail "no $control"
awk '
  /^#/ { next }
  /^[ \t]*$/ { if (t != "") print t "\t" d "\t" r; t = d = r = ""; field = ""; next }
  /^[ \t]/ { sub(/^[ \t]+/, " "); if (field == "t") t = t $0; else if (field == "d") d = d $0; else if (field == "r") r = r $0; next }
  { field = ""; v = $0; sub(/^[^:]*:[ \t]*/, "", v)
    if (/^Tests:/) { field = "t"; t = v } else if (/^Depends:/) { field = "d"; d = v }
    else if (/^Restrictions:/) { field = "r"; r = v } }
  END { if (t != "") print t "\t" d "\t" r }
' "$control" >"$work/stanzas"
[ -s "$work/stanzas" ] || fail "$control names no tests"

# dep_names DEPENDS: the package names of a Depends field, one a line, without
# versions; of alternatives the first.
dep_names() { echo "$1" | tr ',' '\n' | sed 's/^[ \t]*//; s/[ \t(|].*//' | grep -v -e '^$' -e '^@$' || true; }

# The packages this run touches: those under test and the tests' dependencies.
# They must stay as they are; the rest of the machine is no business of this
# test (another package manager may be at work on it meanwhile).
touched=$( { echo "$packages"; cut -f2 "$work/stanzas" | while IFS= read -r d; do dep_names "$d"; done; } | sort -u)
installed() {
  # shellcheck disable=SC2086 # one name a word
  dpkg-query -W -f='${Package}:${Architecture} ${Version} ${db:Status-Abbrev}\n' $touched 2>/dev/null | sort || true
}
installed >"$work/installed-before"
passed=0 skipped=0
tab=$(printf '\t')
while IFS="$tab" read -r tests depends restrictions; do
  # Depends: "@" is the packages under test; every other one must be installed.
  missing=
  for name in $(dep_names "$depends"); do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null) || true
    [ "$status" = installed ] || missing="$missing $name"
  done
  for t in $(echo "$tests" | tr ',' ' '); do
    if [ -n "$missing" ]; then
      echo "SKIP $t: not installed:$missing"
      skipped=$((skipped + 1))
      continue
    fi
    mkdir -p "$work/tmp-$t" "$work/artifacts-$t"
    echo "== autopkgtest $t (over /usr: $(echo $packages))"
    set +e
    (cd "$src" && AUTOPKGTEST_TMP="$work/tmp-$t" AUTOPKGTEST_ARTIFACTS="$work/artifacts-$t" \
      unshare --mount --propagation private -- sh -c '
        mount -t overlay zdrhacek-autopkgtest -o "lowerdir=$1/usr:/usr" /usr || exit 99
        shift
        exec "$@"' sh "$work/root" "debian/tests/$t" >"$work/out-$t" 2>"$work/err-$t")
    rc=$?
    set -e
    cat "$work/out-$t"
    cat "$work/err-$t" >&2
    [ "$rc" -ne 99 ] || fail "$t: the overlay over /usr could not be mounted"
    [ "$rc" -eq 0 ] || fail "$t: exit status $rc"
    case " $restrictions " in
      *allow-stderr*) ;;
      *) [ ! -s "$work/err-$t" ] || fail "$t wrote to stderr without allow-stderr" ;;
    esac
    echo "PASS $t"
    passed=$((passed + 1))
  done
done <"$work/stanzas"
installed >"$work/installed-after"
diff -u "$work/installed-before" "$work/installed-after" ||
  fail "the packages under test or the tests' dependencies changed on this machine"
[ "$passed" -gt 0 ] || { echo "SKIP: no autopkgtest could run"; exit 77; }
echo "autopkgtests: $passed passed, $skipped skipped; the packages under test and the tests' dependencies are unchanged"
