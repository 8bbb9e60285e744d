#!/usr/bin/env bash
# The Windows installer under wine, as a player without administrator rights uses
# it: a silent install (/S) for the current user puts the game, its licence and
# README in the user's programs folder, a Start-menu shortcut "Hlídej si svého
# Zdrháčka" and an uninstall entry (HKCU) in place; the installed game starts and
# ends on Ctrl+K. While the game runs, neither a reinstall nor an uninstall
# changes anything: silently they exit with status 2, interactively they ask the
# player to end the game (Retry, Cancel: status 1, or on once it has ended). A
# silent uninstall then leaves nothing of it, in the folder or the registry.
# Usage: installer_test.sh SETUP.exe [zdrhacek.exe]   (needs DISPLAY and a wine prefix:
# scripts/with-wine; with the game's exe also the mutex of a copy run from elsewhere)
set -euo pipefail
. "$(dirname "$0")/game_process.sh"
setup=$(realpath "$1")
portable=${2:+$(realpath "$2")}
title='Hlídej si svého Zdrháčka'
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\zdrhacek'
# Wine would write a desktop-menu entry for each Start-menu shortcut into the
# user's home: not here.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d"
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
pid=
cleanup() { [[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

unix() { winepath -u "$(wine cmd /c echo "$1" | tr -d '\r"')" 2>/dev/null; }
programs=$(unix '%LOCALAPPDATA%\Programs')
dir="$programs/Zdrhacek"
shortcut="$(unix '%APPDATA%\Microsoft\Windows\Start Menu\Programs')/$title.lnk"
# The uninstall entry as text (regedit exports UTF-16); empty when there is none.
entry() {
  rm -f "$work/entry.reg"
  wine regedit /E "$(winepath -w "$work/entry.reg")" "${key/#HKCU/HKEY_CURRENT_USER}" >/dev/null 2>&1 || true
  [[ -s "$work/entry.reg" ]] && iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r' || true
}
# A run cut short leaves its install behind: start from none.
rm -rf "$dir" "$shortcut"
wine reg delete "$key" /f >/dev/null 2>&1 || true
programs_existed=no
[[ -d "$programs" ]] && programs_existed=yes

wine "$setup" /S || fail "the silent install failed with status $?"
for f in zdrhacek.exe LICENSE.txt README.txt odinstalovat.exe; do
  [[ -f "$dir/$f" ]] || fail "not installed: $dir/$f"
done
[[ -f "$shortcut" ]] || fail "no Start-menu shortcut $shortcut"
# The shortcut's target, as UTF-16 in the .lnk.
iconv -f UTF-16LE -t UTF-8 -c <"$shortcut" 2>/dev/null | tr -d '\0' | grep -qi 'Zdrhacek\\zdrhacek.exe' ||
  strings -el "$shortcut" | grep -qi 'zdrhacek.exe' || fail "the shortcut does not start zdrhacek.exe"
reg=$(entry)
echo "$reg"
grep -qx "\"DisplayName\"=\"$title\"" <<<"$reg" || fail "no uninstall entry named $title"
grep -q '^"UninstallString"=".*odinstalovat.exe' <<<"$reg" || fail "the entry has no UninstallString"
grep -q '^"QuietUninstallString"=' <<<"$reg" || fail "the entry has no QuietUninstallString"
grep -q '^"DisplayIcon"=".*zdrhacek.exe,0"' <<<"$reg" || fail "the entry has no icon"
echo "installed: $(ls "$dir" | tr '\n' ' '), the shortcut and the uninstall entry"

# The installed game starts and ends on Ctrl+K with status 0.
wine "$dir/zdrhacek.exe" &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1)
[[ -n "$wid" ]] || fail "the installed game's window did not appear"
# A click on the wall beside the top row gives it the keyboard.
xdotool mousemove --window "$wid" 4 80 click 1
xdotool key ctrl+k
expect_ended "$pid" "Ctrl+K in the installed game"
pid=
echo "the installed game ran and ended on Ctrl+K"

# While the game runs: what is installed, file by file (contents and times),
# with the uninstall entry.
state() { (cd "$dir" && find . -type f -printf '%p %s %T@\n' | sort && md5sum ./*) ; entry; }
start_game() {
  wine "${1:-$dir/zdrhacek.exe}" &
  pid=$!
  wid=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1)
  [[ -n "$wid" ]] || fail "the installed game's window did not appear"
}
end_game() {
  xdotool mousemove --window "$wid" 4 80 click 1
  xdotool key ctrl+k
  expect_ended "$pid" "Ctrl+K in the installed game"
  pid=
}
# The installer's or uninstaller's windows (not the game's), newest last.
others() { xdotool search --onlyvisible --name 'Zdrháčka' 2>/dev/null | grep -vx "$wid" || true; }
# Waits for a window of the installer's that is not in $1 (the ones seen before), prints it.
new_window() {
  local before=$1 w end=$((SECONDS + 60))
  while ((SECONDS <= end)); do
    for w in $(others); do
      grep -qx "$w" <<<"$before" || { echo "$w"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
# A key to the installer's window $1 (a click on it first gives it the keyboard).
key_to() { xdotool mousemove --window "$1" 8 8 click 1; sleep 0.2; xdotool key "$2"; }

start_game
installed=$(state)
rc=0; wine "$setup" /S || rc=$?
[[ $rc == 2 ]] || fail "a silent reinstall while the game runs exited with $rc, not 2"
[[ "$(state)" == "$installed" ]] || fail "a silent reinstall while the game runs changed the install"
# In place (_?=), so that its status is the uninstaller's own.
rc=0; wine "$dir/odinstalovat.exe" /S "_?=$(winepath -w "$dir")" || rc=$?
[[ $rc == 2 ]] || fail "a silent uninstall while the game runs exited with $rc, not 2"
[[ "$(state)" == "$installed" ]] || fail "a silent uninstall while the game runs changed the install"
echo "silently, with the game running: reinstall and uninstall exit 2 and change nothing"
end_game
# Another copy of the game (the zip's, unpacked elsewhere) holds no installed
# file, but its mutex says that a game runs: refused too, the usual way.
if [[ -n "$portable" ]]; then
  start_game "$portable"
  rc=0; wine "$setup" /S || rc=$?
  [[ $rc == 2 ]] || fail "a silent reinstall while another copy of the game runs exited with $rc, not 2"
  end_game
  echo "a running copy of the game elsewhere: its mutex refuses the reinstall too"
fi
start_game

# Interactively: the box asks to end the game. Cancel (Escape): status 1, nothing changed.
before=$(others)
wine "$setup" &
setup_pid=$!
box=$(new_window "$before") || fail "no box from the installer while the game runs"
key_to "$box" Escape
rc=0; wait "$setup_pid" || rc=$?
[[ $rc == 1 ]] || fail "Cancel in the installer's box exited with $rc, not 1"
[[ "$(state)" == "$installed" ]] || fail "the cancelled installer changed the install"
# Retry (Return) while the game still runs: the box again; once it has ended, the wizard.
wine "$setup" &
setup_pid=$!
box=$(new_window "$before") || fail "no box from the installer while the game runs"
key_to "$box" Return
again=$(new_window "$before"$'\n'"$box") || fail "Retry with the game running showed no box again"
end_game
key_to "$again" Return
page=$(new_window "$before"$'\n'"$box"$'\n'"$again") || fail "Retry with the game ended did not go on to the wizard"
kill "$setup_pid" 2>/dev/null || true
wait "$setup_pid" 2>/dev/null || true
echo "interactively: Cancel exits 1 with nothing changed; Retry goes on once the game has ended"
# The uninstaller's box too (in place, for its status): Cancel, nothing changed.
start_game
before=$(others)
wine "$dir/odinstalovat.exe" "_?=$(winepath -w "$dir")" &
setup_pid=$!
box=$(new_window "$before") || fail "no box from the uninstaller while the game runs"
key_to "$box" Escape
rc=0; wait "$setup_pid" || rc=$?
[[ $rc == 1 ]] || fail "Cancel in the uninstaller's box exited with $rc, not 1"
end_game
echo "interactively, the uninstaller: Cancel exits 1 with nothing changed"
[[ "$(state)" == "$installed" ]] || fail "the installer's or the uninstaller's box changed the install"

# The uninstaller runs from a copy of itself in the temporary folder and
# returns at once: wait until it is done.
wine "$dir/odinstalovat.exe" /S || fail "the silent uninstall failed with status $?"
for _ in $(seq 600); do
  [[ ! -e "$dir" && -z "$(entry)" ]] && break
  sleep 0.1
done
[[ ! -e "$dir" ]] || { ls -la "$dir"; fail "the uninstall left $dir"; }
[[ ! -e "$shortcut" ]] || fail "the uninstall left the shortcut"
[[ -z "$(entry)" ]] || fail "the uninstall left the registry entry $key"
if [[ $programs_existed == no && -e "$programs" ]]; then fail "the uninstall left $programs"; fi
echo "uninstalled: nothing left in the folder or the registry"
