# Sourced by the packaging tests: no_placeholder_links DIR fails if any file under DIR
# (programs included) names a web or e-mail address at a domain reserved for
# examples. The application id org.example.zdrhacek is a name, not an address,
# and is not matched, nor is a Debian package's control data (DEBIAN/): its
# Maintainer must be an address, which a distributor sets in debian/control.
no_placeholder_links() {
  hits=$(grep -raoE --exclude-dir=DEBIAN '(https?://([^/[:space:]"<>]*\.)?|www\.)example\.(org|com|net)[^[:space:]"<>]*|example\.(org|com|net)/[^[:space:]"<>]*|[[:alnum:]._%+-]+@([[:alnum:]-]+\.)*example\.(org|com|net)' "$1" |
    sort -u) || true
  [ -z "$hits" ] || { echo "$hits" >&2; fail "placeholder addresses in $1"; }
}
