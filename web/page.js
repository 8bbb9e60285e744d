// The page's half of the web front end: the window's caption, menu bar and
// scene canvas, the game clock's timer, and the modal dialogs. Every rule of
// the game is in the C++ half; this file shows things and delivers events
// (Module._zdrhacek_*, see web/main.cpp). It runs before the C++ main.
"use strict";

var Page = (() => {
  const SceneWidth = 481, SceneHeight = 322;

  const $ = (id) => document.getElementById(id);
  const el = (tag, className, text) => {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  };
  const call = (name, ...args) => Module["_zdrhacek_" + name](...args);

  // --- captions with access keys: "&Hra" shows H underlined; "&&" is one "&".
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

  // --- the window

  function setTitle(title) {
    document.title = title;
    $("window-title").textContent = title;
  }

  function setIcon(rgba, width, height) {
    const icon = $("window-icon");
    icon.width = width; icon.height = height;
    icon.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
    const link = el("link");
    link.rel = "icon";
    link.href = icon.toDataURL("image/png");
    document.head.append(link);
  }

  // --- the menu bar, built from the game's menu tree

  const menus = [];          // top-level: {node, caption, items: [], dropdown}
  const itemsByIndex = {};   // tree index -> {node, captionNode, caption, command, menu}
  const shortcuts = {};      // "Ctrl+N" -> command
  let openMenu = -1, currentItem = -1;

  function addMenuItem(index, caption, shortcut, command, menu) {
    const bar = $("menubar");
    if (menu < 0) {
      const node = el("div", "menu");
      node.setAttribute("role", "menuitem");
      const m = { index, node, caption: showCaption(node, caption), items: [], dropdown: el("div", "dropdown") };
      m.dropdown.setAttribute("role", "menu");
      m.dropdown.hidden = true;
      const at = menus.length;
      node.addEventListener("mousedown", (e) => {
        if (e.button !== 0 || modal()) return;
        e.preventDefault();
        openMenu === at ? closeMenus() : showMenu(at, -1);
      });
      node.addEventListener("mouseenter", () => { if (openMenu >= 0 && openMenu !== at) showMenu(at, -1); });
      bar.append(node, m.dropdown);
      menus.push(m);
      itemsByIndex[index] = m;
      return;
    }
    const m = menus.find((x) => x.index === menu);
    const node = el("div", "item");
    node.setAttribute("role", "menuitem");
    const captionNode = el("span");
    const item = { node, captionNode, caption: showCaption(captionNode, caption), command };
    node.append(captionNode, el("span", "shortcut", shortcut));
    node.addEventListener("mouseup", (e) => { if (e.button === 0) runItem(item); });
    node.addEventListener("mouseenter", () => { currentItem = m.items.indexOf(item); markCurrent(); });
    m.dropdown.append(node);
    m.items.push(item);
    itemsByIndex[index] = item;
    if (shortcut) shortcuts[shortcut] = command;
  }

  function setMenuCaption(index, caption) {
    const item = itemsByIndex[index];
    item.caption = showCaption(item.captionNode, caption);
  }

  function showMenu(at, current) {
    closeMenus();
    openMenu = at;
    const m = menus[at];
    m.node.classList.add("open");
    m.dropdown.style.left = m.node.offsetLeft + "px";
    m.dropdown.hidden = false;
    currentItem = current;
    markCurrent();
  }
  function markCurrent() {
    if (openMenu < 0) return;
    menus[openMenu].items.forEach((it, i) => it.node.classList.toggle("current", i === currentItem));
  }
  function closeMenus() {
    for (const m of menus) { m.node.classList.remove("open"); m.dropdown.hidden = true; }
    openMenu = -1; currentItem = -1;
  }
  function runItem(item) {
    closeMenus();
    run(item.command);
  }
  // A command of the menu tree; the game itself refuses what a modal window forbids.
  function run(command) {
    if (ended) return;
    call("command", command);
  }
  document.addEventListener("mousedown", (e) => {
    if (openMenu >= 0 && !$("menubar").contains(e.target)) closeMenus();
  });

  function menuKey(e) {
    const m = menus[openMenu];
    const n = m.items.length;
    switch (e.key) {
      case "Escape": closeMenus(); return true;
      case "ArrowDown": currentItem = (currentItem + 1) % n; markCurrent(); return true;
      case "ArrowUp": currentItem = (currentItem + n - 1) % n; markCurrent(); return true;
      case "ArrowRight": showMenu((openMenu + 1) % menus.length, 0); return true;
      case "ArrowLeft": showMenu((openMenu + menus.length - 1) % menus.length, 0); return true;
      case "Enter": case " ":
        if (currentItem >= 0) runItem(m.items[currentItem]);
        return true;
    }
    if (e.key.length === 1 && !e.ctrlKey && !e.metaKey) {
      const item = m.items.find((it) => it.caption.key === e.key.toLowerCase());
      if (item) runItem(item);
      return true;
    }
    return false;
  }

  function shortcutOf(e) {
    if (e.metaKey || e.altKey || e.shiftKey) return null;
    if (/^F\d+$/.test(e.key)) return e.ctrlKey ? null : e.key;
    if (!e.ctrlKey) return null;
    const letter = /^Key[A-Z]$/.test(e.code) ? e.code.slice(3) : e.key.toUpperCase();
    return "Ctrl+" + letter;
  }

  // Keys for the main window: shortcuts (taken from the browser where it lets
  // the page have them), Alt with an access key, and the open menu's keys.
  window.addEventListener("keydown", (e) => {
    if (ended) return;
    const shortcut = shortcutOf(e);
    if (shortcut && shortcut in shortcuts) {
      e.preventDefault();
      e.stopPropagation();
      closeMenus();
      run(shortcuts[shortcut]);
      return;
    }
    if (openBox) {
      // The box is the active window: its keys reach it wherever the focus went.
      if (e.key === "Enter" || e.key === "Escape") { e.preventDefault(); openBox.dismiss(); }
      else if (!openBox.node.contains(document.activeElement)) openBox.ok.focus();
      return;
    }
    if (modal()) return;
    if (openMenu >= 0 && menuKey(e)) { e.preventDefault(); return; }
    if (e.altKey && !e.ctrlKey && e.key.length === 1) {
      const at = menus.findIndex((m) => m.caption.key === e.key.toLowerCase());
      if (at >= 0) { e.preventDefault(); showMenu(at, 0); return; }
    }
    // Keyboard play: the cursor over the windows, moved by the arrows, Home
    // and End; Space or Enter puts a bar back where it stands.
    const focus = document.activeElement;
    if (focus && focus !== document.body && focus !== canvas && focus !== slotArea && !slotNodes.includes(focus)) return;
    const key = { ArrowLeft: 1, ArrowRight: 2, ArrowUp: 3, ArrowDown: 4, Home: 5, End: 6, " ": 7, Enter: 7 }[e.key];
    if (key && !e.metaKey && !e.shiftKey && call("scene_key", key, e.ctrlKey || e.altKey ? 1 : 0, e.repeat ? 1 : 0)) {
      e.preventDefault();
      slotArea.setAttribute("aria-activedescendant", "slot-" + call("cursor_slot"));
    }
  }, true);

  // --- the scene

  const canvas = $("scene");
  const context = canvas.getContext("2d", { alpha: false });
  const frame = el("canvas");
  frame.width = SceneWidth; frame.height = SceneHeight;
  const frameContext = frame.getContext("2d");
  let paintPending = false, ended = false;

  // The canvas in device pixels: the client area at the screen's ratio, the
  // scene inside it at the whole-number scale of the shared placement rule.
  // A screen too narrow for that takes the largest whole number that fits;
  // one narrower than the scene itself lets the browser scale it down.
  let deviceBox = null;
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const k = Math.max(1, Math.floor(ratio + 1e-6));
    const room = document.documentElement.clientWidth * ratio;
    let fit = k;
    while (fit > 1 && SceneWidth * fit > room) --fit;
    let width, height, scale = ratio;
    canvas.classList.toggle("squeezed", SceneWidth > room);
    if (fit === k) {
      width = deviceBox ? deviceBox[0] : Math.round(SceneWidth * ratio);
      height = deviceBox ? deviceBox[1] : Math.round(SceneHeight * ratio);
      // Exactly the canvas's device pixels, so that the browser shows it unscaled.
      canvas.style.width = width / ratio + "px";
      canvas.style.height = height / ratio + "px";
    } else {
      width = SceneWidth * fit; height = SceneHeight * fit; scale = fit;
      canvas.style.width = width / ratio + "px";
      canvas.style.height = height / ratio + "px";
    }
    if (SceneWidth > room) { width = SceneWidth; height = SceneHeight; scale = 1; }
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    alignToDevicePixels(ratio);
    call("layout", scale, width, height);
    placeSlots();
  }
  // A canvas whose corner falls between two device pixels is resampled by the
  // browser: the window is moved by the fraction, so that it starts on one.
  function alignToDevicePixels(ratio) {
    const w = $("window");
    w.style.left = w.style.top = "0px";
    const r = canvas.getBoundingClientRect();
    const dx = Math.round(r.left * ratio) - r.left * ratio, dy = Math.round(r.top * ratio) - r.top * ratio;
    w.style.left = dx / ratio + "px";
    w.style.top = dy / ratio + "px";
  }
  if (typeof ResizeObserver === "function") {
    try {
      new ResizeObserver((entries) => {
        const box = entries[0].devicePixelContentBoxSize;
        if (!box || canvas.classList.contains("squeezed")) return;
        const next = [box[0].inlineSize, box[0].blockSize];
        // Only a correction of the rounding; an emulated ratio may report CSS pixels here.
        const ratio = window.devicePixelRatio || 1;
        if (Math.abs(next[0] - SceneWidth * ratio) >= 1 || Math.abs(next[1] - SceneHeight * ratio) >= 1) return;
        if (!deviceBox || next[0] !== deviceBox[0] || next[1] !== deviceBox[1]) {
          deviceBox = next;
          if (Module.calledRun) layout();
        }
      }).observe(canvas, { box: "device-pixel-content-box" });
    } catch (e) { /* the rounded size serves */ }
  }
  window.addEventListener("resize", () => { deviceBox = null; if (Module.calledRun) layout(); });

  // --- the scene for assistive technology: one button per window over the
  // canvas, named and described by the game, its press a click there.
  const slotArea = $("slots");
  const slotNodes = [];
  function buildSlots() {
    slotArea.setAttribute("aria-label", UTF8ToString(call("scene_name")));
    for (let i = 0; i < 16; ++i) {
      const b = el("div");
      b.id = "slot-" + i;
      b.setAttribute("role", "button");
      b.setAttribute("aria-label", UTF8ToString(call("slot_name", i)));
      b.setAttribute("aria-description", UTF8ToString(call("slot_description", i)));
      b.addEventListener("click", () => call("slot_press", i));
      b.addEventListener("focus", () => call("slot_focus", i));
      slotArea.append(b);
      slotNodes.push(b);
    }
    slotArea.setAttribute("aria-activedescendant", "slot-" + call("cursor_slot"));
  }
  // The windows' places, from the scene's placement on the canvas.
  const SlotRects = [...Array(16).keys()].map((i) => {
    const row = Math.floor(i / 6), column = row < 2 ? i % 6 : [0, 1, 4, 5][i - 12];
    return [8 + 80 * column, 72 + 80 * row, 65, 65];
  });
  function placeSlots() {
    const k = call("placement", 0), ox = call("placement", 1), oy = call("placement", 2);
    const perDevice = canvas.getBoundingClientRect().width / canvas.width;
    slotNodes.forEach((b, i) => {
      const [x, y, w, h] = SlotRects[i];
      Object.assign(b.style, { left: (ox + x * k) * perDevice + "px", top: (oy + y * k) * perDevice + "px",
                               width: w * k * perDevice + "px", height: h * k * perDevice + "px" });
    });
  }
  // The descriptions follow the game, paced by its announcer.
  let describeTimer = 0;
  function describe() {
    clearTimeout(describeTimer);
    describeTimer = 0;
    const now = performance.now();
    const due = call("accessible_due", now);
    for (let i = 0; i < 16; ++i)
      if (due & (1 << i)) slotNodes[i].setAttribute("aria-description", UTF8ToString(call("slot_description", i)));
    const next = call("accessible_next", now);
    if (next >= 0) describeTimer = setTimeout(describe, next);
  }

  function requestPaint() {
    if (paintPending) return;
    paintPending = true;
    requestAnimationFrame(paint);
  }

  let pixels = null, pixelsAt = 0;
  function paint() {
    paintPending = false;
    if (ended) return;
    describe();
    const n = call("paint");
    if (!n) return;
    const k = call("placement", 0), ox = call("placement", 1), oy = call("placement", 2);
    // One ImageData over the scene's bytes in the wasm memory, made again
    // only when that memory has grown (a new buffer) or the bytes moved.
    const at = call("frame");
    if (!pixels || pixels.data.buffer !== HEAPU8.buffer || pixelsAt !== at) {
      pixels = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, at, SceneWidth * SceneHeight * 4),
                             SceneWidth, SceneHeight);
      pixelsAt = at;
    }
    const dirty = call("dirty") >> 2;
    const rects = [];
    for (let i = 0; i < n; ++i) rects.push(HEAP32.subarray(dirty + 4 * i, dirty + 4 * i + 4));
    if (rects.some(([, , w, h]) => w === SceneWidth && h === SceneHeight)) {
      // The whole scene: first the margins around it, in the game's colours.
      const m = call("margins") >> 2;
      for (let f = 0; f < 6; ++f) {
        const [mx, my, mw, mh, rgb] = HEAP32.subarray(m + 5 * f, m + 5 * f + 5);
        context.fillStyle = "#" + rgb.toString(16).padStart(6, "0");
        context.fillRect(mx, my, mw, mh);
      }
    }
    if (k === 1) {
      // One canvas pixel per scene pixel: the bytes go straight onto the
      // canvas. (Through the scaling canvas below, each rectangle costs the
      // browser a copy between the two: at the fastest speed, the most of a
      // paint.)
      rects.forEach(([x, y, w, h]) => context.putImageData(pixels, ox, oy, x, y, w, h));
      return;
    }
    // k x k canvas pixels per scene pixel: the changed bytes into the scene
    // canvas at once (their bounding box), then each rectangle enlarged.
    let x0 = SceneWidth, y0 = SceneHeight, x1 = 0, y1 = 0;
    rects.forEach(([x, y, w, h]) => {
      x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x + w); y1 = Math.max(y1, y + h);
    });
    frameContext.putImageData(pixels, 0, 0, x0, y0, x1 - x0, y1 - y0);
    context.imageSmoothingEnabled = false;
    rects.forEach(([x, y, w, h]) => context.drawImage(frame, x, y, w, h, ox + x * k, oy + y * k, w * k, h * k));
  }

  function devicePoint(e) {
    const r = canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * canvas.width / r.width),
            Math.floor((e.clientY - r.top) * canvas.height / r.height)];
  }
  // A click, or a tap (the browser turns it into the same mouse events): the
  // press over a slot, then the release over the same slot. The browser's
  // click count tells the second press of a double click.
  canvas.addEventListener("mousedown", (e) => {
    if (e.button !== 0 || ended) return;
    e.preventDefault();
    const [x, y] = devicePoint(e);
    call("mouse_down", x, y, e.detail);
  });
  window.addEventListener("mouseup", (e) => {
    if (e.button !== 0 || ended) return;
    const [x, y] = devicePoint(e);
    call("mouse_up", x, y);
  });

  // --- the game clock's timer
  //
  // arm(ms): the next tick ms after now, then every ms; disarm(): none. A tick
  // never comes early. Browsers hold nested setTimeout calls to 4 ms, so every
  // wait starts from a message event, which is not nested. setTimeout wakes up
  // to a millisecond late; below PollBelow ms that is a tenth of the interval
  // and more, so there the last PollLast ms before a tick are spent passing
  // messages (a busy core while the game runs that fast); from PollBelow ms up
  // the clock only sleeps.
  const PollBelow = 20, PollLast = 2;
  function makeClock(onTick) {
    let due = 0, interval = 0, armed = false, timer = 0, generation = 0, ticks = 0;
    const channel = new MessageChannel();
    const post = () => channel.port2.postMessage(generation);
    channel.port1.onmessage = (e) => { if (armed && e.data === generation) step(); };
    function step() {
      const now = performance.now(), left = due - now;
      if (left <= 0) {
        // The next one an interval after this one's due time; after a long
        // stall (a hidden tab) one interval from now, with no burst of ticks.
        due += interval;
        if (due <= now) due = now + interval;
        const before = generation;
        ++ticks;
        onTick();
        // A handler that restarted the count (the game's does, at every tick)
        // has posted its own wait: one message a tick, not two.
        if (armed && generation === before) post();
        return;
      }
      const poll = interval < PollBelow ? PollLast : 0;
      if (left <= poll) { post(); return; }
      timer = setTimeout(() => { timer = 0; post(); }, Math.ceil(left - poll));
    }
    return {
      arm(ms) {
        clearTimeout(timer);
        ++generation;
        armed = true; interval = ms; due = performance.now() + ms;
        post();
      },
      disarm() {
        clearTimeout(timer);
        timer = 0; armed = false; ++generation;
      },
      get armed() { return armed; },
      get ticks() { return ticks; },
    };
  }
  const clock = makeClock(() => call("tick"));

  // --- modal windows

  const overlay = $("overlay");
  let modals = 0;
  // A click beside a modal window leaves the focus where it is, as on the desktop.
  overlay.addEventListener("mousedown", (e) => e.preventDefault());
  function modal() { return modals > 0; }
  function openModal(node) {
    closeMenus();
    ++modals;
    $("desktop").inert = true;
    overlay.hidden = false;
    document.body.append(node);
    // Centred over the main window, kept on the screen.
    const w = $("window").getBoundingClientRect(), d = node.getBoundingClientRect();
    node.style.left = Math.max(0, window.scrollX + w.left + (w.width - d.width) / 2) + "px";
    node.style.top = Math.max(0, window.scrollY + w.top + (w.height - d.height) / 2) + "px";
  }
  function closeModal(node) {
    node.remove();
    if (--modals === 0) { overlay.hidden = true; $("desktop").inert = false; }
  }
  function windowFrame(title, onClose) {
    const node = el("div", "dialog frame");
    node.setAttribute("role", "dialog");
    node.setAttribute("aria-modal", "true");
    const caption = el("div", "caption");
    const close = el("button", "close", "\u00d7");
    close.type = "button";
    close.tabIndex = -1;
    close.setAttribute("aria-label", "Zavřít");
    close.addEventListener("click", onClose);
    caption.append(el("span", "title", title), close);
    node.append(caption);
    return node;
  }

  // The stop and information icons of the message boxes, drawn here.
  function boxIcon(style) {
    const c = el("canvas", "box-icon");
    c.width = c.height = 32;
    const g = c.getContext("2d");
    g.beginPath();
    g.arc(16, 16, 15, 0, 2 * Math.PI);
    g.fillStyle = style === 16 ? "#d42a20" : "#1f6fd1";
    g.fill();
    g.strokeStyle = "#fff"; g.fillStyle = "#fff"; g.lineWidth = 4; g.lineCap = "round";
    if (style === 16) {
      g.beginPath(); g.moveTo(10, 10); g.lineTo(22, 22); g.moveTo(22, 10); g.lineTo(10, 22); g.stroke();
    } else {
      g.beginPath(); g.arc(16, 9, 2.5, 0, 2 * Math.PI); g.fill();
      g.fillRect(14, 13, 4, 12);
    }
    return c;
  }

  let openBox = null; // {dismiss}
  function messageBox(text, style, title) {
    return new Promise((resolve) => {
      const dismiss = () => { if (!openBox) return; openBox = null; closeModal(node); resolve(); };
      const node = windowFrame(title, dismiss);
      node.classList.add("message-box");
      node.setAttribute("role", "alertdialog");
      const body = el("div", "box-body");
      if (style === 16 || style === 64) body.append(boxIcon(style));
      body.append(el("p", "box-text", text.replace(/\r\n/g, "\n")));
      const buttons = el("div", "box-buttons");
      const ok = el("button", "", "OK");
      ok.type = "button";
      ok.addEventListener("click", dismiss);
      buttons.append(ok);
      node.append(body, buttons);
      node.addEventListener("keydown", (e) => { if (e.key === "Tab") { e.preventDefault(); ok.focus(); } });
      openBox = { dismiss, node, ok };
      openModal(node);
      ok.focus();
      // The browser may move the focus once more when the page behind goes inert.
      requestAnimationFrame(() => { if (openBox && !node.contains(document.activeElement)) ok.focus(); });
    });
  }

  // --- the speed dialog: built from its design values, its events go to the game

  const speedDialog = (() => {
    let node = null, input = null, bar = null, okButton = null, finish = null;
    let value = 1, min = 1, max = 1, small = 1, large = 1;

    function place(e, [left, top, width, height]) {
      Object.assign(e.style, { left: left + "px", top: top + "px", width: width + "px", height: height + "px" });
    }

    function scrollBar(design) {
      const b = el("div", "scrollbar");
      b.tabIndex = 0;
      b.setAttribute("role", "scrollbar");
      b.setAttribute("aria-orientation", "horizontal");
      b.setAttribute("aria-valuemin", design.min);
      b.setAttribute("aria-valuemax", design.max);
      const left = el("div", "arrow", "\u25c0"), right = el("div", "arrow", "\u25b6");
      const trough = el("div", "trough"), thumb = el("div", "thumb");
      trough.append(thumb);
      b.append(left, trough, right);
      place(b, design.place);
      const move = (to) => call("dialog_scroll_to", to);
      // Held arrows and trough repeat, as a scroll bar does.
      let repeat = 0;
      const hold = (step) => {
        step();
        repeat = setTimeout(function again() { step(); repeat = setTimeout(again, 50); }, 400);
      };
      const release = () => { clearTimeout(repeat); repeat = 0; };
      left.addEventListener("mousedown", (e) => { e.preventDefault(); b.focus(); hold(() => move(value - small)); });
      right.addEventListener("mousedown", (e) => { e.preventDefault(); b.focus(); hold(() => move(value + small)); });
      trough.addEventListener("mousedown", (e) => {
        if (e.target === thumb) return;
        e.preventDefault(); b.focus();
        const x = e.clientX;
        hold(() => {
          const t = thumb.getBoundingClientRect();
          if (x < t.left) move(value - large); else if (x > t.right) move(value + large);
        });
      });
      thumb.addEventListener("mousedown", (e) => {
        e.preventDefault(); b.focus();
        const grab = e.clientX - thumb.getBoundingClientRect().left;
        const drag = (m) => {
          const t = trough.getBoundingClientRect();
          const span = t.width - thumb.offsetWidth;
          const f = span > 0 ? (m.clientX - grab - t.left) / span : 0;
          move(Math.round(min + Math.min(1, Math.max(0, f)) * (max - min)));
        };
        const up = () => { window.removeEventListener("mousemove", drag); window.removeEventListener("mouseup", up); };
        window.addEventListener("mousemove", drag);
        window.addEventListener("mouseup", up);
      });
      window.addEventListener("mouseup", release);
      b.release = () => { release(); window.removeEventListener("mouseup", release); };
      b.addEventListener("keydown", (e) => {
        const to = { ArrowLeft: value - small, ArrowUp: value - small, ArrowRight: value + small,
                     ArrowDown: value + small, PageUp: value - large, PageDown: value + large,
                     Home: min, End: max }[e.key];
        if (to !== undefined && !e.ctrlKey && !e.altKey) { e.preventDefault(); move(to); }
      });
      b.show = () => {
        const span = trough.clientWidth - thumb.offsetWidth;
        thumb.style.left = (max > min ? (value - min) / (max - min) * span : 0) + "px";
        b.setAttribute("aria-valuenow", value);
      };
      return b;
    }

    return {
      create(design) {
        min = design.hscRychlost.min; max = design.hscRychlost.max;
        small = design.hscRychlost.smallChange; large = design.hscRychlost.largeChange;
        value = design.hscRychlost.value;
        node = windowFrame(design.title, () => call("dialog_close"));
        node.classList.add("speed-dialog");
        const area = el("div", "speed");
        Object.assign(area.style, { width: design.width + "px", height: design.height + "px" });
        const label = (d, id) => {
          const l = el("label", "", d.text);
          l.id = id;
          l.style.textAlign = d.align;
          place(l, d.place);
          return l;
        };
        const lblRychlost = label(design.lblRychlost, "lblRychlost");
        bar = scrollBar(design.hscRychlost);
        bar.id = "hscRychlost";
        input = el("input");
        input.id = "txtRychlost";
        input.type = "text";
        input.maxLength = design.txtRychlost.maxLength;
        input.autocomplete = "off";
        place(input, design.txtRychlost.place);
        okButton = el("button", "", design.cmdOk.text);
        okButton.id = "cmdOk";
        okButton.type = "button";
        place(okButton, design.cmdOk.place);
        area.append(lblRychlost, bar, input, okButton,
                    label(design.lblMin, "lblMin"), label(design.lblMax, "lblMax"));
        // Each label names the control the design ties it to; the first one a control gets is its name.
        for (const id of ["lblRychlost", "lblMin", "lblMax"]) {
          const named = { hscRychlost: bar, txtRychlost: input }[design[id].names];
          if (!named.hasAttribute("aria-labelledby")) named.setAttribute("aria-labelledby", id);
        }
        node.append(area);
        // The size at which every caption fits its place (the game's caption fitting rule).
        area.style.fontSize = design.fontSize + "px";

        input.addEventListener("input", () => call("dialog_text_changed"));
        input.addEventListener("keydown", (e) => {
          const code = e.key === "Enter" ? 13 : e.key.length === 1 && !e.ctrlKey && !e.altKey ? e.key.charCodeAt(0) : 0;
          if (code && call("dialog_key_press", code)) e.preventDefault();
        });
        okButton.addEventListener("click", () => call("dialog_ok"));
        node.addEventListener("keydown", (e) => {
          // No cancel: Escape does nothing. Tab goes round the three controls.
          if (e.key === "Escape") { e.preventDefault(); return; }
          if (e.key === "Tab") {
            e.preventDefault();
            const order = [bar, input, okButton];
            const at = order.indexOf(document.activeElement);
            order[(at + (e.shiftKey ? order.length - 1 : 1)) % order.length].focus();
          }
        });
      },
      run() {
        return new Promise((resolve) => {
          finish = resolve;
          openModal(node);
          bar.show();
          // Activation once shown, after the call that shows it has returned.
          Promise.resolve().then(() => call("dialog_activated"));
        });
      },
      close() {
        if (!finish) return;
        const done = finish;
        finish = null;
        closeModal(node);
        done();
      },
      destroy() {
        if (bar) bar.release();
        node = input = bar = okButton = null;
      },
      text() { return input ? input.value : ""; },
      setText(s) { input.value = s; },
      select(from, to) { input.setSelectionRange(from, to); },
      focusText() { input.focus(); },
      showValue(v) { value = v; if (bar) bar.show(); },
      get open() { return finish !== null; },
    };
  })();

  // Text widths in the dialogs' font, for the speed dialog's caption fitting.
  const measureContext = el("canvas").getContext("2d");
  function textWidth(text, size) {
    measureContext.font = size + "px " + getComputedStyle(document.body).fontFamily;
    return Math.ceil(measureContext.measureText(text).width);
  }

  // --- the end: a page cannot close its tab, so the game goes and one line stays.
  function showEnded() {
    ended = true;
    clock.disarm();
    closeMenus();
    if (openBox) openBox.dismiss();
    speedDialog.close();
    $("window").hidden = true;
    $("ended").hidden = false;
    $("again").focus();
  }
  $("again").addEventListener("click", () => location.reload());
  // The main window's close button ends the game, as Konec does.
  $("window-close").addEventListener("click", () => { if (!ended) call("close"); });

  Module.postRun = [buildSlots, layout];

  return { setTitle, setIcon, addMenuItem, setMenuCaption, requestPaint, clock, makeClock, messageBox,
           speedDialog, showEnded, textWidth, get modal() { return modal(); }, get ended() { return ended; } };
})();
