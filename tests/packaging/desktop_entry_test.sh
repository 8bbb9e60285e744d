#!/bin/sh
# desktop-file-validate must accept the desktop entry without printing anything, not even a hint.
set -eu
out=$(desktop-file-validate "$1" 2>&1) || { echo "$out"; exit 1; }
[ -z "$out" ] || { echo "$out"; exit 1; }
echo "$1: valid, nothing to note"
