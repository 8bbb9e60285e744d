#!/usr/bin/python3
"""The game's accessible tree as a screen reader reads it over AT-SPI.

Run under a private X server and session bus, as ctest does:
    dbus-run-session -- scripts/with-xvfb tests/a11y/accessible_tree_test.py build/dev/qt/zdrhacek
It starts openbox and the game with Qt's accessibility bridge on, finds the
game on the accessibility bus with pyatspi and checks: the scene's 16 slot
buttons and their names; a sawn bar changes the right slot's description;
the press action on a damaged slot puts a bar back; the speed dialog's scroll
bar and box have names; at a 1 ms clock each slot is announced a few times a
second at most, and the last announcement of each slot tells its state.
"""
import os
import shlex
import shutil
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TITLE = "Hlídej si svého Zdrháčka"
FAILURES = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        FAILURES.append(what)


def wait_for(done, seconds=60.0):
    """Polls done() until it gives a true value; None after the deadline.
    It looks at least twice, so one slow look on a busy machine cannot use up the time."""
    end = time.monotonic() + seconds
    looks = 0
    while True:
        value = done()
        looks += 1
        if value:
            return value
        if time.monotonic() > end and looks >= 2:
            return None
        time.sleep(0.02)


def find(node, match, depth=0):
    if node is None or depth > 12:
        return None
    if match(node):
        return node
    for child in node:
        found = find(child, match, depth + 1)
        if found is not None:
            return found
    return None


def bars(description):
    return int(description.split(" ")[0])


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def main(binary):
    runtime = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"a11y-test-{os.getpid()}")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    # On X (the suite runs with the offscreen platform by default), with the bridge on.
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               XDG_RUNTIME_DIR=runtime)
    # openbox is ready once its main loop runs, which its --startup command
    # marks; it claims the screen before that, and a window mapped in between
    # can stay unmapped.
    ready = os.path.join(runtime, "openbox-ready")
    if os.path.exists(ready):
        os.unlink(ready)
    wm = subprocess.Popen(["openbox", "--startup", "touch " + shlex.quote(ready)], env=env,
                          stderr=subprocess.DEVNULL)
    if not wait_for(lambda: os.path.exists(ready) or wm.poll() is not None) or not os.path.exists(ready):
        wm.kill()
        sys.exit("FAIL: openbox " + ("ended" if wm.poll() is not None else "did not reach its main loop")
                 + " before the game could start")
    game = subprocess.Popen([binary], env=env)
    try:
        app = wait_for(lambda: next((a for a in pyatspi.Registry.getDesktop(0)
                                     if a is not None and a.name == "zdrhacek"), None))
        check(app is not None, "the game is on the accessibility bus")
        if app is None:
            return
        first = wait_for(lambda: find(app, lambda n: n.name == "Okno 1"))
        scene = first.parent
        slots = list(scene)
        check(len(slots) == 16, f"the scene has 16 children ({len(slots)})")
        check([s.name for s in slots] == [f"Okno {i}" for i in range(1, 17)],
              "named Okno 1 to Okno 16 in slot order")
        check(all(s.getRole() == pyatspi.ROLE_PUSH_BUTTON for s in slots), "all push buttons")

        # A tick saws a bar off the prisoner's window, then he moves on: the
        # window he left now says one bar less.
        def state():
            return [s.description for s in slots]
        before = wait_for(lambda: (lambda d: d if sum("Zdrháček" in x for x in d) == 1 else None)(state()))
        here = next(i for i, d in enumerate(before) if "Zdrháček" in d)
        after = wait_for(lambda: (lambda d: d if "Zdrháček" not in d[here] else None)(state()))
        check(after is not None and bars(after[here]) == bars(before[here]) - 1,
              f"the sawn window Okno {here + 1} went from '{before[here]}' to "
              f"'{after[here] if after else None}'")

        # The press action on a damaged window the prisoner has left puts a bar
        # back. The clock runs meanwhile (a press counts only then): should the
        # prisoner come to that window before the bar is seen back, the press
        # proves nothing, and another window is tried.
        def damaged():
            d = state()
            return next(((i, d[i]) for i in range(16)
                         if "Zdrháček" not in d[i] and bars(d[i]) < 6), None)
        for attempt in range(1, 6):
            slot, text = wait_for(damaged)
            action = slots[slot].queryAction()
            names = [action.getName(i).lower() for i in range(action.nActions)]
            if attempt == 1:
                check("press" in names, f"the slot offers a press action ({names})")
            action.doAction(names.index("press") if "press" in names else 0)
            now = wait_for(lambda: (lambda d: d if bars(d) != bars(text) or "Zdrháček" in d else None)(
                slots[slot].description))
            # A bar more is the press; a bar fewer, or the prisoner there, his visit.
            if now is None or bars(now) == bars(text) + 1:
                break
        check(now is not None and bars(now) == bars(text) + 1,
              f"the press action on Okno {slot + 1} ('{text}') put a bar back ('{now}')")

        # The speed dialog: its scroll bar and its box carry names.
        xdotool("search", "--sync", "--name", f"^{TITLE}$", "windowactivate", "--sync")
        xdotool("key", "ctrl+s")
        dialog = wait_for(lambda: find(app, lambda n: n.getRole() == pyatspi.ROLE_DIALOG))
        check(dialog is not None, "the speed dialog is on the bus")
        bar = find(dialog, lambda n: n.getRole() == pyatspi.ROLE_SCROLL_BAR)
        box = find(dialog, lambda n: n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY))
        check(bar is not None and bar.name == "1 = rychlý", f"the scroll bar's name ({bar and bar.name!r})")
        check(box is not None and box.name == "Rychlost pohybu Zdrháčka:",
              f"the box's name ({box and box.name!r})")

        # Speed 1 ms: a slot changes up to a thousand times a second, and the
        # prisoner escapes within a few dozen ticks; Return answers each escape
        # message for two seconds, then the last one stays open and the game stands.
        # Typed once the box has the keyboard focus, and sent once it shows the text.
        def box_text():
            text = box.queryText()
            return text.getText(0, text.characterCount)
        check(wait_for(lambda: box.getState().contains(pyatspi.STATE_FOCUSED)) is not None,
              "the speed box has the keyboard focus")
        xdotool("key", "ctrl+a")
        xdotool("type", "1")
        check(wait_for(lambda: box_text() == "1") is not None, f"the speed box shows 1 ({box_text()!r})")
        xdotool("key", "Return")
        check(wait_for(lambda: find(app, lambda n: n.getRole() == pyatspi.ROLE_DIALOG) is None) is not None,
              "Return closed the speed dialog")
        events = {}

        def heard(event):
            if event.source is not None and event.source.name.startswith("Okno "):
                events.setdefault(event.source.name, []).append(time.monotonic())
        kind = "object:property-change:accessible-description"
        pyatspi.Registry.registerEventListener(heard, kind)
        seconds, settle = 2.0, 0.8
        started = time.monotonic()

        def answer():
            if time.monotonic() - started >= seconds:
                return False
            subprocess.run(["xdotool", "key", "Return"])
            return True
        GLib.timeout_add(100, answer)
        GLib.timeout_add(int((seconds + settle) * 1000), pyatspi.Registry.stop)
        pyatspi.Registry.start()
        pyatspi.Registry.deregisterEventListener(heard, kind)
        most = max((len(v) for v in events.values()), default=0)
        check(len(events) >= 8, f"announcements came for the changing slots ({len(events)} slots)")
        check(most <= (seconds + settle) * 4 + 2,
              f"at most a few per slot and second at 1 ms ({most} in {seconds + settle:.1f} s)")
        # The last changes, made just before the game stood still, still came out.
        late = [n for n, t in events.items() if t[-1] >= started + seconds]
        check(len(late) >= 1, f"the latest changes were announced after the last input ({late})")
    finally:
        game.kill()
        game.wait()
        wm.kill()
        wm.wait()
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1])
    print(f"{'FAILED' if FAILURES else 'passed'}: {len(FAILURES)} failed checks")
    sys.exit(1 if FAILURES else 0)
