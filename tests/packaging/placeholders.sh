# Sourced by the packaging tests: no_placeholder_links DIR fails if any file under DIR
# (programs included) names a web address at a domain reserved for examples.
# The application id org.example.zdrhacek is a name, not an address, and is not matched.
no_placeholder_links() {
  hits=$(grep -raoE '(https?://([^/[:space:]"<>]*\.)?|www\.)example\.(org|com|net)[^[:space:]"<>]*|example\.(org|com|net)/[^[:space:]"<>]*' "$1" |
    sort -u) || true
  [ -z "$hits" ] || { echo "$hits" >&2; fail "placeholder web addresses in $1"; }
}
