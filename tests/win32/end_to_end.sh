#!/usr/bin/env bash
# Plays zdrhacek.exe under wine with real X input and checks screenshots of its client area.
# Usage: end_to_end.sh ZDRHACEK.exe SCENE_CHECK.exe WORKDIR   (needs DISPLAY and a wine prefix)
set -euo pipefail
. "$(dirname "$0")/game_process.sh"
exe=$(realpath "$1") check=$(realpath "$2") work=$3
mkdir -p "$work"
cd "$work"
rm -f shot*.xwd client*.ppm

pid=
cleanup() { [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true; }
trap cleanup EXIT

wine "$exe" &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Hlídej si svého Zdrháčka$' | head -n1)
[[ -n "$wid" ]] || { echo "main window not found" >&2; exit 1; }
echo "window $wid"
sleep 0.3 # the first paint

# Client coordinates come from the checker: a first look finds the client area.
state() { wine "$check" "$1" "$2" | tr -d '\r'; }
xwd -silent -id "$wid" >shot0.xwd
s0=$(state shot0.xwd client0.ppm) || { echo "start scene is not the composed scene" >&2; exit 1; }
read -r _ dx dy <<<"$(grep '^offset' <<<"$s0")"
distinct=$(awk '/^distinct/ {print $2}' <<<"$s0")

# A click on the wall does nothing in the game but gives the window the keyboard.
xdotool mousemove --window "$wid" $((dx + 4)) $((dy + 60)) click 1
sleep 1.2 # two ticks at the start speed of 500 ms
xdotool key ctrl+p # pause: the scene stands still
sleep 0.3
xwd -silent -id "$wid" >shot1.xwd
s1=$(state shot1.xwd client1.ppm) || { echo "paused scene is not the composed scene" >&2; exit 1; }
read -r -a bars1 <<<"$(awk '/^bars/ {$1=""; print}' <<<"$s1")"
echo "paused: prisoner $(awk '/^prisoner/ {print $2}' <<<"$s1"), bars ${bars1[*]}"

# A damaged slot to repair (any slot when the pictures cannot tell bars apart).
slot=0
for i in "${!bars1[@]}"; do
  if ((bars1[i] < 6)); then slot=$i; break; fi
done
slotX=(8 88 168 248 328 408 8 88 168 248 328 408 8 88 328 408)
x=$((dx + slotX[slot] + 32))
y=$((dy + 72 + 80 * (slot < 12 ? slot / 6 : 2) + 32))
# Resume, click, pause: far quicker than the 500 ms the resume gives until the next tick.
xdotool key ctrl+p mousemove --window "$wid" "$x" "$y" click 1 key ctrl+p
sleep 0.3
xwd -silent -id "$wid" >shot2.xwd
s2=$(state shot2.xwd client2.ppm) || { echo "scene after the click is not the composed scene" >&2; exit 1; }
read -r -a bars2 <<<"$(awk '/^bars/ {$1=""; print}' <<<"$s2")"
echo "after a click on slot $slot: bars ${bars2[*]}"

want=("${bars1[@]}")
if [[ "$distinct" == 1 ]]; then
  if ((bars1[slot] < 6)); then want[slot]=$((bars1[slot] + 1)); fi
else
  echo "note: the pictures do not tell bar counts apart, so the click cannot show"
fi
[[ "${bars2[*]}" == "${want[*]}" ]] || { echo "expected bars ${want[*]}" >&2; exit 1; }
[[ "$(grep '^prisoner' <<<"$s2")" == "$(grep '^prisoner' <<<"$s1")" ]] ||
  { echo "the prisoner moved while paused" >&2; exit 1; }

# The same with the keyboard alone. The click left the cursor on that slot:
# Home and Up Up bring it to slot 0, then Down by rows and Right along the row.
target=0
for i in "${!bars2[@]}"; do
  if ((bars2[i] < 6)); then target=$i; break; fi
done
row=$((target < 12 ? target / 6 : 2))
keys=(Home Up Up)
for ((r = 0; r < row; r++)); do keys+=(Down); done
for ((c = 0; c < target - 6 * row; c++)); do keys+=(Right); done
xdotool key ctrl+p key "${keys[@]}" space key ctrl+p
# A click on the wall hides the cursor's frame again, so the scene can be read.
xdotool mousemove --window "$wid" $((dx + 4)) $((dy + 60)) click 1
sleep 0.3
xwd -silent -id "$wid" >shot3.xwd
s3=$(state shot3.xwd client3.ppm) || { echo "scene after the keys is not the composed scene" >&2; exit 1; }
read -r -a bars3 <<<"$(awk '/^bars/ {$1=""; print}' <<<"$s3")"
echo "after ${keys[*]} space on slot $target: bars ${bars3[*]}"
want=("${bars2[@]}")
if [[ "$distinct" == 1 ]] && ((bars2[target] < 6)); then want[target]=$((bars2[target] + 1)); fi
[[ "${bars3[*]}" == "${want[*]}" ]] || { echo "expected bars ${want[*]}" >&2; exit 1; }

# Ctrl+K ends the program at once, with exit code 0.
xdotool key ctrl+k
expect_ended "$pid" "Ctrl+K"
pid=

# At the fastest speed, reached by a letter typed as the speed, the escape
# message is back a few dozen ticks after each dismissal: Ctrl+K pressed while
# one is open still ends the program at once.
wine "$exe" &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Hlídej si svého Zdrháčka$' | head -n1)
[[ -n "$wid" ]] || { echo "main window not found (second run)" >&2; exit 1; }
sleep 0.3
xdotool mousemove --window "$wid" $((dx + 4)) $((dy + 60)) click 1
xdotool key ctrl+s
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Nastavení$' | head -n1)
[[ -n "$dialog" ]] || { echo "no speed dialog" >&2; exit 1; }
sleep 0.3
xdotool key ctrl+a type x
xdotool key Return
boxes=0
for _ in $(seq 200); do
  boxes=$(xdotool search --onlyvisible --name '^Hlídej si svého Zdrháčka$' | wc -l)
  ((boxes >= 2)) && break
  sleep 0.05
done
((boxes >= 2)) || { echo "no escape message at 1 ms" >&2; exit 1; }
start=$(date +%s%N)
xdotool key ctrl+k
expect_ended "$pid" "Ctrl+K under the escape message"
pid=
echo "Ctrl+K under the escape message at 1 ms: ended after $((($(date +%s%N) - start) / 1000000)) ms"

# Ctrl+K in the speed dialog's box, with the caret inside the number: the end.
wine "$exe" &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Hlídej si svého Zdrháčka$' | head -n1)
[[ -n "$wid" ]] || { echo "main window not found (third run)" >&2; exit 1; }
sleep 0.3
xdotool mousemove --window "$wid" $((dx + 4)) $((dy + 60)) click 1
xdotool key ctrl+s
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Nastavení$' | head -n1)
[[ -n "$dialog" ]] || { echo "no speed dialog (third run)" >&2; exit 1; }
sleep 0.3
xdotool key ctrl+a type 2500
xdotool key Left Left Left ctrl+k
expect_ended "$pid" "Ctrl+K in the speed dialog"
pid=
echo "end-to-end: passed"
