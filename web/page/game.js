// The page's half of the web front end, one script per concern, all run
// before the C++ main (web/CMakeLists.txt lists them in order):
//
//   game.js           the calls into the C++ half, and small helpers
//   clock.js          the game clock's timer
//   menu_bar.js       the menu bar, built from the game's menu tree
//   modal_windows.js  the modal windows' frame and overlay, and the message boxes
//   speed_dialog.js   the speed dialog with its scroll bar
//   scene.js          the scene's canvas: paint, pointer input
//   accessibility.js  the scene for assistive technology
//   main_window.js    the window: layout on every screen, keys, loading, the end
//
// Every rule of the game is in the C++ half; these scripts show things and
// deliver events. Each keeps its own state and offers a few functions on the
// page's one object, `Page`; calls_from_game.js is what the C++ half calls.
var Page = {};

(() => {
  "use strict";

  // Every call into the C++ half (the exports of web/main.cpp), each named
  // once here. Until the game has started they do nothing and answer 0, so
  // that input arriving while the page loads is ignored.
  const exported = [
    "tick", "layout", "mouse_down", "mouse_up", "pointer_cancel", "key_down", "key_numbers", "scene_focused", "command", "close", "modal",
    "paint", "frame", "dirty", "changed", "margins", "placement",
    "scene_size", "slot_count", "slot_rects", "fit_window", "centred_over",
    "scene_name", "slot_name", "slot_description", "accessible_due", "accessible_next",
    "slot_press", "slot_focus", "cursor_slot", "cue_shown",
    "dialog_activated", "dialog_text_changed", "dialog_key_press", "dialog_scroll_to", "dialog_ok", "dialog_close",
  ];
  let started = false;
  const game = {};
  for (const name of exported) {
    const symbol = "_zdrhacek_" + name;
    game[name] = (...args) => (started ? Module[symbol](...args) : 0);
  }
  // What the game says of itself, read once it has started: the scene's size
  // in picture pixels and the slots' rectangles.
  game.scene = { width: 0, height: 0, slots: [] };
  game.start = () => {
    started = true;
    game.scene.width = game.scene_size(0);
    game.scene.height = game.scene_size(1);
    const n = game.slot_count(), at = game.slot_rects() >> 2;
    for (let i = 0; i < n; ++i) game.scene.slots.push(Array.from(HEAP32.subarray(at + 4 * i, at + 4 * i + 4)));
  };
  Object.defineProperty(game, "started", { get: () => started });

  const $ = (id) => document.getElementById(id);
  const el = (tag, className, text) => {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  };

  // Captions with access keys: "&Hra" shows H underlined; "&&" is one "&".
  function parseCaption(caption) {
    let text = "", key = null, keyAt = -1;
    for (let i = 0; i < caption.length; ++i) {
      if (caption[i] === "&" && i + 1 < caption.length) {
        ++i;
        if (caption[i] !== "&" && key === null) { key = caption[i].toLowerCase(); keyAt = text.length; }
      }
      text += caption[i];
    }
    return { text, key, keyAt };
  }
  function showCaption(node, caption) {
    const c = parseCaption(caption);
    node.textContent = "";
    if (c.keyAt < 0) { node.textContent = c.text; return c; }
    node.append(c.text.slice(0, c.keyAt), el("u", "", c.text[c.keyAt]), c.text.slice(c.keyAt + 1));
    return c;
  }

  // A touch screen: the dialogs' and boxes' targets grow to a finger's size.
  const touchQuery = matchMedia("(pointer: coarse)");
  const touch = () => touchQuery.matches;

  Page.game = game;
  Page.util = { $, el, showCaption, touch, touchQuery };
})();
