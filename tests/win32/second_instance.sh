#!/usr/bin/env bash
# A second zdrhacek.exe under wine opens a cascade step down and right of the first (the
# same step across and down, a caption and a frame), inside the screen, rather than
# over it; both then end on Ctrl+K.
# Usage: second_instance.sh zdrhacek.exe   (needs DISPLAY and a wine prefix: scripts/with-wine)
set -euo pipefail
. "$(dirname "$0")/game_process.sh"
exe=$1
title='Hlídej si svého Zdrháčka'
fail() { echo "FAIL: $*" >&2; exit 1; }
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

# The game's windows, one per line.
windows() { xdotool search --onlyvisible --name "^$title\$" 2>/dev/null || true; }
# Waits for a game window not in $1, prints it.
new_window() {
  local w end=$((SECONDS + 60))
  while ((SECONDS <= end)); do
    for w in $(windows); do
      grep -qx "$w" <<<"$1" || { echo "$w"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
# "X Y WIDTH HEIGHT" of a window on the screen.
geometry() {
  xwininfo $([[ $1 == -root ]] && echo -root || echo -id "$1") | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /^  Width/{w=$NF} /^  Height/{h=$NF} END{print x, y, w, h}'
}

wine "$exe" &
pids+=($!)
first=$(new_window "") || fail "the first game's window did not appear"
wine "$exe" &
pids+=($!)
second=$(new_window "$first") || fail "the second game's window did not appear"
read -r x1 y1 w1 h1 < <(geometry "$first")
read -r x2 y2 w2 h2 < <(geometry "$second")
read -r _ _ sw sh < <(geometry -root)
echo "first at $x1,$y1 (${w1}x$h1), second at $x2,$y2 (${w2}x$h2), screen ${sw}x$sh"
dx=$((x2 - x1)) dy=$((y2 - y1))
((dx == dy && dx >= 10 && dx <= 80)) || fail "the second window is not a cascade step from the first: $dx,$dy"
((x2 >= 0 && y2 >= 0 && x2 + w2 <= sw && y2 + h2 <= sh)) || fail "the second window leaves the screen"

for w in "$second" "$first"; do
  xdotool mousemove --window "$w" 4 80 click 1
  xdotool key ctrl+k
done
expect_ended "${pids[1]}" "Ctrl+K in the second game"
expect_ended "${pids[0]}" "Ctrl+K in the first game"
pids=()
echo "the second game cascaded from the first, inside the screen; both ended"
