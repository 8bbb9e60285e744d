#!/usr/bin/env bash
# The Windows installer under wine, as a player without administrator rights uses
# it: a silent install (/S) for the current user puts the game, its licence and
# README in the user's programs folder, a Start-menu shortcut "Hlídej si svého
# Zdrháčka" and an uninstall entry (HKCU) in place; the installed game starts and
# ends on Ctrl+K; a silent uninstall then leaves nothing of it, in the folder or
# the registry.
# Usage: installer_test.sh SETUP.exe   (needs DISPLAY and a wine prefix: scripts/with-wine)
set -euo pipefail
. "$(dirname "$0")/game_process.sh"
setup=$(realpath "$1")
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
