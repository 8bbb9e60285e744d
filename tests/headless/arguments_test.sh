#!/usr/bin/env bash
# The headless runner's command line: --help is no error, and a wrong argument is named.
# Usage: arguments_test.sh ZDRHACEK-HEADLESS
set -uo pipefail
runner=$1
failed=0

# check WHAT STATUS STREAM PATTERN -- ARGS...: the exit status, and a line of the
# stream (out or err) that matches the pattern (grep -E).
check() {
  local what=$1 want=$2 stream=$3 pattern=$4
  shift 5
  local out err status
  out=$(mktemp) err=$(mktemp)
  timeout 20 "$runner" "$@" >"$out" 2>"$err"
  status=$?
  local file=$out
  [[ $stream == err ]] && file=$err
  if [[ $status != "$want" ]] || ! grep -Eq -- "$pattern" "$file"; then
    echo "FAIL $what: status $status (want $want), stdout / stderr:" >&2
    cat "$out" "$err" >&2
    failed=1
  else
    echo "ok   $what: $(head -n 1 "$file")"
  fi
  rm -f "$out" "$err"
}

check "--help" 0 out '^usage: zdrhacek-headless' -- --help
check "-h" 0 out '^usage: zdrhacek-headless' -- -h
check "unknown argument" 2 err "unknown argument '--tick'" -- --tick 5
check "a value missing" 2 err '^zdrhacek-headless: --seed needs a number' -- --ticks 5 --seed
check "no number" 2 err "^zdrhacek-headless: --clicks takes a whole number .*'x'" -- --clicks x
check "negative" 2 err "--ticks takes a whole number .*'-1'" -- --ticks -1
check "the usage follows the error" 2 err '^usage: zdrhacek-headless' -- --bogus
exit $failed
