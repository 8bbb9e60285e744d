#!/usr/bin/env bash
# The game started without a display: one line on stderr and status 1, never Qt's abort.
# Usage: no_display_test.sh ZDRHACEK
set -uo pipefail
game=$1
# A display number with no server behind it.
n=4242
while [[ -e /tmp/.X11-unix/X$n ]]; do n=$((n + 1)); done

failed=0
check() { # what, then env arguments
  local what=$1
  shift
  local err status
  err=$(env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE "$@" \
    timeout 20 "$game" 2>&1 >/dev/null)
  status=$?
  local lines
  lines=$(printf '%s\n' "$err" | grep -c .)
  if [[ $status != 1 || $lines != 1 || $err != "zdrhacek: no display: "*"run under Xvfb" ]]; then
    echo "FAIL $what: status $status, $lines lines on stderr:" >&2
    printf '%s\n' "$err" >&2
    failed=1
  else
    echo "ok   $what: $err"
  fi
}
check "DISPLAY unset" -u DISPLAY
check "DISPLAY empty" DISPLAY=
check "DISPLAY=:$n, no server" DISPLAY=:$n
exit $failed
