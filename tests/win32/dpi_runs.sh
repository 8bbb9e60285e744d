#!/usr/bin/env bash
# Runs the front-end tests that depend on the screen's density at 96, 120, 144 and 192 dpi
# (the wine prefix's LogPixels, restored to 96 at the end), and takes a picture of the
# real game's main window and speed dialog at each (captures of their own X windows;
# whole-screen captures show wine's dialogs black).
# Usage: dpi_runs.sh FRONT_END_TESTS.exe ZDRHACEK.exe WORKDIR   (needs DISPLAY and WINEPREFIX)
set -euo pipefail
. "$(dirname "$0")/game_process.sh"
tests=$(realpath "$1") exe=$(realpath "$2") work=$3
mkdir -p "$work"
cd "$work"
rm -f dialog-*.xwd dialog-*.png main-*.xwd main-*.png

setDpi() { wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null; }
pid=
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  setDpi 96
}
trap cleanup EXIT

filter='MainWindowTest.FrameTitleSizeAndPlacement:MainWindowTest.StartSceneIsTheComposedSceneToThePixel'
filter+=':SpeedDialogTest.WindowAndControlsAsDesigned:SpeedDialogTest.TypingRightAfterOpeningReplacesTheText'
filter+=':SpeedDialogFontTest.*'

for dpi in 96 120 144 192; do
  echo "== $dpi dpi"
  setDpi "$dpi"
  ZDRHACEK_TEST_DPI=$dpi wine "$tests" --gtest_filter="$filter" --gtest_brief=1

  wine "$exe" &
  pid=$!
  wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Hlídej si svého Zdrháčka$' | head -n1)
  [[ -n "$wid" ]] || { echo "main window not found" >&2; exit 1; }
  # A click on the wall below the bottom-left slot gives the window the keyboard.
  height=$(xwininfo -id "$wid" | awk '/Height:/ {print $2}')
  xdotool mousemove --window "$wid" 12 $((height - 12)) click 1
  sleep 0.3 # its first paint
  xwd -silent -id "$wid" >"main-$dpi.xwd"
  xdotool key ctrl+s
  did=$(timeout 60 xdotool search --sync --onlyvisible --name '^Nastavení$' | head -n1)
  [[ -n "$did" ]] || { echo "speed dialog not found" >&2; exit 1; }
  sleep 0.3 # its first paint
  xdotool type --delay 30 5000 # replaces the selected "500": the widest value
  sleep 0.3
  xwd -silent -id "$did" >"dialog-$dpi.xwd"
  if command -v xwdtopnm >/dev/null && command -v pnmtopng >/dev/null; then
    for w in dialog main; do
      xwdtopnm "$w-$dpi.xwd" 2>/dev/null | pnmtopng >"$w-$dpi.png" 2>/dev/null
    done
  fi
  xdotool key Return # Enter in the box: OK
  sleep 0.2
  xdotool key ctrl+k
  expect_ended "$pid" "Ctrl+K at $dpi dpi"
  pid=
  echo "main window and dialog at $dpi dpi: $work/main-$dpi.xwd, $work/dialog-$dpi.xwd"
done
