#!/usr/bin/env bash
# The game started without a display: one line on stderr and status 1, never Qt's
# abort, naming the display variables whose displays refused (X and Wayland, with
# and without XDG_RUNTIME_DIR); and the command line, answered before any display.
# Usage: no_display_test.sh ZDRHACEK VERSION
set -uo pipefail
game=$1 version=$2
runtime=$(mktemp -d)
chmod 0700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
# A display number and a Wayland socket with no server behind them.
n=4242
while [[ -e /tmp/.X11-unix/X$n ]]; do n=$((n + 1)); done
wl=zdrhacek-test-none-$$

failed=0
# run [-u VAR | VAR=VALUE]... [-- ARGS...]: the game with exactly these display
# settings (in English unless asked) and arguments.
run() {
  local unset=() set=(XDG_RUNTIME_DIR="$runtime")
  while (($#)) && [[ $1 != -- ]]; do
    if [[ $1 == -u ]]; then
      unset+=(-u "$2")
      [[ $2 == XDG_RUNTIME_DIR ]] && set=()
      shift 2
    else
      set+=("$1")
      shift
    fi
  done
  [[ ${1:-} == -- ]] && shift
  out=$(env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u DISPLAY \
    -u LANGUAGE -u LC_MESSAGES "${unset[@]}" LC_ALL=C.UTF-8 "${set[@]}" \
    timeout 20 "$game" "$@" 2>"$runtime/err")
  status=$?
  err=$(cat "$runtime/err")
}
report() { # what, ok?
  if [[ $2 == ok ]]; then
    echo "ok   $1: ${err:-$out}" | head -n 1
  else
    echo "FAIL $1: status $status, stdout '$out', stderr:" >&2
    printf '%s\n' "$err" >&2
    failed=1
  fi
}
# no_display WHAT EXPECTED-LINE ENV...: one line on stderr, exactly this one, and status 1.
no_display() {
  local what=$1 want=$2
  shift 2
  run "$@"
  [[ $status == 1 && $err == "$want" && -z $out ]] && report "$what" ok || report "$what" bad
}
tail_en="set DISPLAY or WAYLAND_DISPLAY, or run under Xvfb"
no_display "DISPLAY unset" "zdrhacek: no display: $tail_en"
no_display "DISPLAY empty" "zdrhacek: no display: $tail_en" DISPLAY=
no_display "DISPLAY=:$n, no server" \
  "zdrhacek: no display: cannot connect to DISPLAY=:$n; $tail_en" DISPLAY=:$n
no_display "WAYLAND_DISPLAY=$wl alone, no compositor" \
  "zdrhacek: no display: cannot connect to WAYLAND_DISPLAY=$wl; $tail_en" WAYLAND_DISPLAY=$wl
no_display "WAYLAND_DISPLAY alone, without XDG_RUNTIME_DIR" \
  "zdrhacek: no display: cannot connect to WAYLAND_DISPLAY=$wl; $tail_en" \
  -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=$wl
no_display "the Wayland platform alone, without XDG_RUNTIME_DIR" \
  "zdrhacek: no display: cannot connect to WAYLAND_DISPLAY=$wl; $tail_en" \
  -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=$wl QT_QPA_PLATFORM=wayland
no_display "both, neither answers" \
  "zdrhacek: no display: cannot connect to WAYLAND_DISPLAY=$wl or DISPLAY=:$n; $tail_en" \
  WAYLAND_DISPLAY=$wl DISPLAY=:$n
no_display "both, the X platform chosen" \
  "zdrhacek: no display: cannot connect to DISPLAY=:$n; $tail_en" \
  WAYLAND_DISPLAY=$wl DISPLAY=:$n QT_QPA_PLATFORM=xcb
no_display "in a Czech locale" \
  "zdrhacek: žádný displej: nelze se připojit k DISPLAY=:$n; nastav DISPLAY nebo WAYLAND_DISPLAY, nebo spusť hru pod Xvfb" \
  DISPLAY=:$n LC_ALL= LANG=cs_CZ.UTF-8

# The command line needs no display at all.
run -- --version
[[ $status == 0 && $out == "zdrhacek $version" && -z $err ]] && report "--version" ok || report "--version" bad
run -- --help
[[ $status == 0 && $out == "Usage: zdrhacek "*"--version"* && -z $err ]] && report "--help" ok || report "--help" bad
run LC_ALL= LANG=cs_CZ.UTF-8 -- --help
[[ $status == 0 && $out == "Použití: zdrhacek "* && -z $err ]] && report "--help in Czech" ok || report "--help in Czech" bad
# refused WANT-FIRST-LINE ARGS...: status 2, the line, then the usage, all on stderr.
refused() {
  local want=$1
  shift
  run -- "$@"
  local first=${err%%$'\n'*}
  [[ $status == 2 && -z $out && $first == "$want" && $err == *$'\n'"Usage: zdrhacek "* ]] &&
    { err=$first; report "$(printf '%q ' "$@")" ok; } || report "$(printf '%q ' "$@")" bad
}
refused "zdrhacek: unknown option '--bogus'" --bogus
refused "zdrhacek: unknown option '--bogus'" -reverse --bogus --version
refused "zdrhacek: option '-platform' needs a value" -platform
refused "zdrhacek: unexpected argument 'save.txt'" save.txt
# An argument that would retitle and clear the terminal, and bytes that are no
# UTF-8: escaped as GNU tools quote names, nothing of them raw on the terminal.
refused "zdrhacek: unexpected argument ''\$'\\033'']0;PWNED'\$'\\a\\033''[2J'" $'\e]0;PWNED\a\e[2J'
refused "zdrhacek: unknown option '--a'\$'\\377'" $'--a\xff'

# The version and the usage to an output that is closed or full: one line on
# stderr and status 1, as other programs (a closed output is /dev/null by the
# time the game could write, and must not pass for success).
written() { # WHAT WANT-LINE REDIRECTION ARGS...
  local what=$1 want=$2 redirection=$3
  shift 3
  env -u LANGUAGE -u LC_MESSAGES LC_ALL=C.UTF-8 sh -c "exec \"\$0\" \"\$@\" $redirection" \
    "$game" "$@" 2>"$runtime/err"
  status=$? out= err=$(cat "$runtime/err")
  [[ $status == 1 && $err == "$want" ]] && report "$what" ok || report "$what" bad
}
for option in --version --help; do
  written "$option to a closed output" "zdrhacek: write error: Bad file descriptor" '>&-' $option
  written "$option to a full output" "zdrhacek: write error: No space left on device" \
    '>/dev/full' $option
done

# An ISO-8859-2 terminal (the locale made for the test, the system's left as it
# is): Czech in that encoding; an argument's letters of that encoding as they
# are, its other bytes escaped; nothing in UTF-8.
locales=$runtime/locales
mkdir "$locales"
if localedef -i cs_CZ -f ISO-8859-2 "$locales/cs_CZ.ISO-8859-2" 2>"$runtime/localedef"; then
  latin2() { # ARGS...: stdout and stderr together, in UTF-8
    env -u LANGUAGE -u LC_MESSAGES -u LANG LOCPATH="$locales" LC_ALL=cs_CZ.ISO-8859-2 \
      "$game" "$@" >"$runtime/out" 2>&1
    status=$?
    err=$(iconv -f ISO-8859-2 -t UTF-8 "$runtime/out")
  }
  latin2 --help
  [[ $status == 0 && $err == "Použití: zdrhacek "* ]] && ! grep -q $'\xc5' "$runtime/out" &&
    report "--help under ISO-8859-2" ok || report "--help under ISO-8859-2" bad
  latin2 $'\xe1\x85'
  [[ $status == 2 && ${err%%$'\n'*} == "zdrhacek: nečekaný argument 'á'\$'\\205'" ]] &&
    report "a refusal under ISO-8859-2" ok || report "a refusal under ISO-8859-2" bad
else
  echo "FAIL cannot make an ISO-8859-2 locale: $(cat "$runtime/localedef")" >&2
  failed=1
fi
exit $failed
