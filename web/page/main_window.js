// The main window: its caption and icon, its layout on every screen (the
// game chooses the scale, see fit_window), the keys that reach it, the start
// once the game is ready, and the end.
(() => {
  "use strict";
  const { $ } = Page.util;
  const game = Page.game;

  let ended = false;
  const win = $("window");
  // The smallest target for a finger, in CSS pixels, as the page's styles give every other one.
  const FingerSize = 40;

  function setTitle(title) {
    document.title = title;
    $("window-title").textContent = title;
  }
  // The caption's icon. The page's own icon (the 32 px one) is in the page from the start.
  function setIcon(rgba, width, height) {
    const icon = $("window-icon");
    icon.width = width; icon.height = height;
    icon.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
  }

  // --- layout: the whole window inside the viewport, the scene at the
  // largest whole scale at which it fits (or, where that leaves a touch
  // screen's windows smaller than a finger, at the fraction that fills the
  // viewport: window_fit.h); again at every resize, rotation and
  // change of the device pixel ratio, with the menus and any open box.
  function layout() {
    if (!game.started || ended) return;
    const ratio = window.devicePixelRatio || 1;
    const view = document.documentElement, desktop = getComputedStyle($("desktop"));
    const outer = win.getBoundingClientRect(), inner = Page.scene.canvas.getBoundingClientRect();
    // Everything of the window beside its client area, and the page's margin around it.
    const frameWidth = outer.width - inner.width + parseFloat(desktop.paddingLeft) + parseFloat(desktop.paddingRight);
    const frameHeight = outer.height - inner.height + parseFloat(desktop.paddingTop) + parseFloat(desktop.paddingBottom);
    // The viewport less two steps of the alignment to device pixels (below):
    // the room that the canvas's rounding up and its shift may take.
    const step = alignmentStep(ratio), room = 2 * (step || 1 / ratio);
    // On a touch screen every window of the wall is a finger's target.
    const smallestSlot = Page.util.touch() ? FingerSize : 0;
    const at = game.fit_window(ratio, view.clientWidth - room, view.clientHeight - room, frameWidth, frameHeight,
                               smallestSlot) >> 3;
    const [k, clientWidth, clientHeight, crisp] = HEAPF64.subarray(at, at + 4);
    Page.scene.setSize({ k, clientWidth, clientHeight, crisp: crisp === 1 }, ratio, step);
    alignToDevicePixels(ratio);
    Page.accessibility.place();
    Page.menuBar.place();
    Page.modalWindows.placeAll();
    document.body.classList.remove("loading");
  }
  // A canvas whose corner falls between two device pixels is resampled by the
  // browser, so the window is moved by a fraction to put the canvas's corner on
  // one. Layout places boxes in 64ths of a CSS pixel: a corner lies exactly on
  // a device pixel only at the multiples of the smallest step of 64ths that
  // is a whole number of device pixels (at ratio 1.5, 2 CSS pixels; at 2.625, 8).
  function alignmentStep(ratio) {
    for (let m = 1; m <= 512; ++m) {
      const device = m * ratio / 64;
      if (Math.abs(device - Math.round(device)) < 1e-6) return m / 64;
    }
    return 0; // no such step (an odd zoom): the nearest device pixel
  }
  function alignToDevicePixels(ratio) {
    win.style.left = win.style.top = "0px";
    const r = Page.scene.canvas.getBoundingClientRect(), step = alignmentStep(ratio);
    const snap = (v) => (step ? Math.round(v / step) * step : Math.round(v * ratio) / ratio);
    win.style.left = snap(r.left) - r.left + "px";
    win.style.top = snap(r.top) - r.top + "px";
  }
  window.addEventListener("resize", layout);
  // A change of the ratio alone (zoom, another screen) fires no resize everywhere.
  let ratioQuery = null;
  function watchRatio() {
    if (ratioQuery) ratioQuery.removeEventListener("change", onRatio);
    ratioQuery = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    ratioQuery.addEventListener("change", onRatio);
  }
  function onRatio() { watchRatio(); layout(); }
  watchRatio();
  // A touch screen's frame is larger.
  Page.util.touchQuery.addEventListener("change", layout);

  // A command of the menu tree; the game itself refuses what a modal window forbids.
  function run(command) {
    if (!ended) game.command(command);
  }

  // --- keys for the main window: shortcuts (taken from the browser where it
  // lets the page have them), the menu bar's keys (F10 or Alt alone, Alt with
  // an access key, and the open menu's), and keyboard play on the scene.
  let altAlone = false;
  let numbers = null; // the game's key numbers and modifier bits, read once
  const keyNumbers = () => numbers || (numbers = JSON.parse(UTF8ToString(game.key_numbers())));
  window.addEventListener("keydown", (e) => {
    const alt = altAlone;
    altAlone = e.key === "Alt" && !e.ctrlKey && !e.shiftKey && !e.metaKey;
    if (ended || !game.started || alt && e.key === "Alt") return;
    // Every key goes to the game first, by the game's own numbers: it runs
    // its shortcut keys (under a box or the dialog only the end's) and moves
    // the cursor over the windows when the scene has the focus; what it does
    // not take is the page's and the browser's.
    const box = Page.messageBoxes.open;
    const focus = document.activeElement;
    const onScene = !box && !Page.modalWindows.open && !Page.menuBar.active &&
      (!focus || focus === document.body || focus === Page.scene.canvas || Page.accessibility.owns(focus));
    const k = keyNumbers();
    const held = (e.ctrlKey ? k.ctrl : 0) | (e.altKey ? k.alt : 0) | (e.shiftKey ? k.shift : 0) | (e.metaKey ? k.meta : 0);
    // By the key's place (KeyK whatever the layout), else by its name.
    const name = k.keys[e.code] ? e.code : /^[a-z]$/i.test(e.key) ? "Key" + e.key.toUpperCase() : e.key;
    if (game.key_down(k.keys[name] || 0, held, e.repeat ? 1 : 0, onScene ? 1 : 0)) {
      e.preventDefault();
      e.stopPropagation();
      if (onScene) Page.accessibility.followCursor();
      else Page.menuBar.close();
      return;
    }
    if (box) {
      // The box is the active window: its keys reach it wherever the focus went.
      if (e.key === "Enter" || e.key === "Escape") { e.preventDefault(); box.dismiss(); }
      else if (!box.node.contains(document.activeElement)) box.ok.focus();
      return;
    }
    if (Page.modalWindows.open) return;
    if (e.key === "F10" && !e.ctrlKey && !e.altKey && !e.shiftKey && !e.metaKey) {
      e.preventDefault();
      Page.menuBar.toggle();
      return;
    }
    if (Page.menuBar.key(e) || Page.menuBar.accessKey(e)) { e.preventDefault(); return; }
  }, true);
  window.addEventListener("keyup", (e) => {
    if (e.key !== "Alt" || !altAlone) return;
    altAlone = false;
    // Alt pressed and released alone, as on the desktop; the browser's own menu bar stays shut.
    e.preventDefault();
    if (!ended && game.started && !Page.modalWindows.open) Page.menuBar.toggle();
  }, true);
  window.addEventListener("mousedown", () => { altAlone = false; }, true);

  // --- the end: a page cannot close its tab, so the game goes and one line stays.
  function showEnded() {
    ended = true;
    Page.clock.disarm();
    Page.menuBar.close();
    const box = Page.messageBoxes.open;
    if (box) box.dismiss();
    Page.speedDialog.close();
    win.hidden = true;
    $("ended").hidden = false;
    $("again").focus();
  }
  $("again").addEventListener("click", () => location.reload());
  // The main window's close button ends the game, as Konec does; also under a message box.
  $("window-close").addEventListener("click", () => { if (!ended) game.close(); });

  // The game has run its start (main): from now on the page's events reach it.
  Module.postRun = [() => {
    game.start();
    Page.accessibility.build();
    layout();
    Page.scene.paintNow();
  }];

  Page.mainWindow = {
    setTitle, setIcon, layout, run, showEnded,
    get ended() { return ended; },
  };
  // What the tests and the clock measurements read.
  Object.defineProperty(Page, "modal", { get: () => Page.modalWindows.open });
  Object.defineProperty(Page, "ended", { get: () => ended });
})();
