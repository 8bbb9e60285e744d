#!/usr/bin/env bash
# Plays zdrhacek.exe under wine with real X input and checks screenshots of its client area.
# Usage: end_to_end.sh ZDRHACEK.exe SCENE_CHECK.exe WORKDIR ACCESSIBLE_CLIENT.exe
#        (needs DISPLAY and a wine prefix)
#
# Every check judges the frame it read, and every wait is for a state: the
# game's input arrives in order, so when the keyboard's focus cue shows at a
# slot where it did not stand before, everything sent before those keys has
# been handled in that frame (a fence). A tick that comes between a resume and
# the pause sent right after it shows in the frame, and the step is tried again.
set -euo pipefail
. "$(dirname "$0")/game_process.sh"
exe=$(realpath "$1") check=$(realpath "$2") work=$3 client=$(realpath "$4")
mkdir -p "$work"
cd "$work"
rm -f shot*.xwd client*.ppm

pid=
cleanup() { [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true; }
trap cleanup EXIT

# state N: reads the window into shotN.xwd and prints the checker's findings;
# fails when the client area is not a composed scene.
shots=0
state() {
  shots=$((shots + 1))
  xwd -silent -id "$wid" >"shot$shots.xwd" && wine "$check" "shot$shots.xwd" "client$shots.ppm" | tr -d '\r'
}
field() { awk -v f="$1" '$1 == f {$1 = ""; sub(/^ /, ""); print}' <<<"$2"; }
# until_state WHAT TEST: reads frames until TEST (a shell function of the
# state in $s) holds; 60 s at most, and at least two looks.
until_state() {
  local what=$1 test=$2 end=$((SECONDS + 60)) looks=0
  while :; do
    looks=$((looks + 1))
    if s=$(state 2>/dev/null) && "$test"; then return 0; fi
    if ((SECONDS > end && looks >= 2)); then echo "timed out waiting for $what" >&2; exit 1; fi
    sleep 0.05
  done
}
any() { true; }
cue_at() { [[ "$(field cue "$s")" == "$want_cue" ]]; }
# fence SLOT KEYS...: sends KEYS, which bring the cursor to SLOT, and waits for
# the frame with the cue there; the frame is in $s.
fence() {
  want_cue=$1
  shift
  xdotool key "$@"
  until_state "the cue at slot $want_cue" cue_at
}
has_sawn() { [[ -n "$(sawn "$s")" ]]; }
# sawn STATE: the first slot with a bar sawn off that the prisoner is not at.
sawn() {
  local -a b
  read -r -a b <<<"$(field bars "$1")"
  local p
  p=$(field prisoner "$1")
  for i in "${!b[@]}"; do
    if ((b[i] < 6 && i != p)); then echo "$i"; return; fi
  done
}
# one_bar_back BEFORE AFTER SLOT: AFTER is BEFORE with one bar more at SLOT.
one_bar_back() {
  local -a b a
  read -r -a b <<<"$(field bars "$1")"
  read -r -a a <<<"$(field bars "$2")"
  b[$3]=$((b[$3] + 1))
  [[ "${a[*]}" == "${b[*]}" && "$(field prisoner "$1")" == "$(field prisoner "$2")" ]]
}
same_scene() { [[ "$(field bars "$1")" == "$(field bars "$2")" && "$(field prisoner "$1")" == "$(field prisoner "$2")" ]]; }
# repair WHAT STEP...: from the paused frame in $before, resumes, runs STEP
# (xdotool commands that put a bar back at $slot), pauses, fences with the
# cue at $fence_slot (keys $fence_keys); done when one bar came back.
repair() {
  local what=$1
  shift
  for attempt in 1 2 3 4 5; do
    slot=$(sawn "$before")
    [[ -n "$slot" ]] || { echo "no sawn window in the paused frame" >&2; exit 1; }
    prepare_step
    xdotool key ctrl+p $(step_commands) key ctrl+p
    # shellcheck disable=SC2086
    fence "$fence_slot" $fence_keys
    cursor=$fence_slot
    if one_bar_back "$before" "$s" "$slot"; then
      echo "$what at slot $slot: bars $(field bars "$s")"
      return 0
    fi
    if same_scene "$before" "$s"; then echo "$what at slot $slot put no bar back" >&2; exit 1; fi
    echo "a tick came between resume and pause; again ($attempt)"
    before=$s
  done
  echo "a tick came between resume and pause 5 times" >&2
  exit 1
}

wine "$exe" &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Hlídej si svého Zdrháčka$' | head -n1)
[[ -n "$wid" ]] || { echo "main window not found" >&2; exit 1; }
echo "window $wid"

# The first paint: a composed scene (a tick may already have come).
until_state "the first paint" any
read -r dx dy <<<"$(field offset "$s")"
distinct=$(field distinct "$s")
[[ "$distinct" == 1 ]] || { echo "the pictures do not tell bar counts apart" >&2; exit 1; }

# A click on the wall does nothing in the game but gives the window the keyboard.
xdotool mousemove --window "$wid" $((dx + 4)) $((dy + 60)) click 1
until_state "a sawn window" has_sawn
# Pause; the cue at the first window shows that Ctrl+P has been handled.
xdotool key ctrl+p
fence 0 Up Up Home
before=$s
echo "paused: prisoner $(field prisoner "$s"), bars $(field bars "$s")"

# A click on a sawn window puts a bar back. The click hides the cue and moves
# the cursor there; Up Up Home shows the cue at the first window again.
slotX=(8 88 168 248 328 408 8 88 168 248 328 408 8 88 328 408)
prepare_step() { :; }
step_commands() {
  echo mousemove --window "$wid" $((dx + slotX[slot] + 32)) $((dy + 72 + 80 * (slot < 12 ? slot / 6 : 2) + 32)) click 1
}
fence_slot=0 fence_keys="Up Up Home"
repair "a click"

# A screen reader in another process reads the paused scene as the frame just
# read shows it (paused, the game stands still): 16 push buttons "Okno 1" to
# "Okno 16", each described by its bars, Zdrháček at his window, each placed on
# its slot.
reader=$(wine "$client" | tr -d '\r') || { echo "the accessible client failed: $reader" >&2; exit 1; }
read -r -a shown <<<"$(field bars "$s")"
prisoner=$(field prisoner "$s")
for i in "${!shown[@]}"; do
  line=$(grep "^slot $i " <<<"$reader") || { echo "no slot $i for the screen reader" >&2; exit 1; }
  IFS='|' read -r head description place <<<"$line"
  [[ "$head" == "slot $i button Okno $((i + 1))" ]] || { echo "slot $i reads: $head" >&2; exit 1; }
  if [[ "${description%% *}" != "${shown[i]}" ]]; then
    echo "slot $i: the screen reader hears \"$description\", the screen shows ${shown[i]} bars" >&2
    exit 1
  fi
  [[ ( "$i" == "$prisoner" && "$description" == *", Zdrháček" ) ||
     ( "$i" != "$prisoner" && "$description" != *"Zdrháček"* ) ]] ||
    { echo "slot $i: \"$description\" with the prisoner at $prisoner" >&2; exit 1; }
  read -r px py pw ph <<<"$place"
  [[ "$px $py $pw $ph" == "${slotX[i]} $((72 + 80 * (i < 12 ? i / 6 : 2))) 65 65" ]] ||
    { echo "slot $i placed at $place" >&2; exit 1; }
done
echo "screen reader (another process): $(grep -c '^slot' <<<"$reader") buttons, as the screen shows"

# Running again until a window is sawn, then paused (the cue from the first
# window to the last of its row).
xdotool key ctrl+p
until_state "a sawn window" has_sawn
xdotool key ctrl+p
fence 5 Up Up End
before=$s

# The same with the keyboard alone: from the first window, Down by rows and
# Right along the row to a sawn window (the cue there), then Space.
cursor=5
prepare_step() {
  local row=$((slot < 12 ? slot / 6 : 2)) keys=()
  for ((r = 0; r < row; r++)); do keys+=(Down); done
  for ((c = 0; c < slot - 6 * row; c++)); do keys+=(Right); done
  if ((slot != cursor)); then
    # From wherever the last fence left it, back to the first window.
    ((cursor == 0)) || fence 0 Up Up Home
    ((${#keys[@]} == 0)) || fence "$slot" "${keys[@]}"
  fi
  cursor=$slot
  if ((slot == 0)); then fence_slot=5 fence_keys="Up Up End"; else fence_slot=0 fence_keys="Up Up Home"; fi
}
step_commands() { echo space; }
repair "Space"

# Ctrl+K ends the program at once, with exit code 0.
xdotool key ctrl+k
expect_ended "$pid" "Ctrl+K"
pid=

# open_speed_dialog WHICH: starts the game again and opens its speed dialog
# (Ctrl+S after a click on the wall). The keys sent next reach the dialog in
# order after the Ctrl+S that opens it; its box has the focus and its text
# selected.
open_speed_dialog() {
  wine "$exe" &
  pid=$!
  wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Hlídej si svého Zdrháčka$' | head -n1)
  [[ -n "$wid" ]] || { echo "main window not found ($1)" >&2; exit 1; }
  until_state "the first paint ($1)" any
  xdotool mousemove --window "$wid" $((dx + 4)) $((dy + 60)) click 1
  xdotool key ctrl+s
  dialog=$(timeout 60 xdotool search --sync --onlyvisible --name '^Nastavení$' | head -n1)
  [[ -n "$dialog" ]] || { echo "no speed dialog ($1)" >&2; exit 1; }
}

# At the fastest speed, reached by a letter typed as the speed, the escape
# message is back a few dozen ticks after each dismissal: Ctrl+K pressed while
# one is open still ends the program at once.
open_speed_dialog "second run"
xdotool key ctrl+a type x
xdotool key Return
boxes=0 end=$((SECONDS + 60))
while ((SECONDS <= end)); do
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
open_speed_dialog "third run"
xdotool key ctrl+a type 2500
xdotool key Left Left Left ctrl+k
expect_ended "$pid" "Ctrl+K in the speed dialog"
pid=
echo "end-to-end: passed"
