// The speed dialog: built from its design values (the game sends them), its
// events go to the game, which keeps the value and the rules. On a mouse
// screen the controls stand at their design places; on a touch screen they
// are laid out again with targets of a finger's size. The scroll bar is the
// page's own: arrows, trough and thumb, by mouse, pen or finger.
(() => {
  "use strict";
  const { el, touch, touchQuery } = Page.util;
  const game = Page.game;

  let node = null, area = null, input = null, bar = null, okButton = null, finish = null, design = null;
  let value = 1, min = 1, max = 1, small = 1, large = 1;

  function place(e, [left, top, width, height]) {
    Object.assign(e.style, { left: left + "px", top: top + "px", width: width + "px", height: height + "px" });
  }

  function scrollBar(d) {
    const b = el("div", "scrollbar");
    b.tabIndex = 0;
    b.setAttribute("role", "scrollbar");
    b.setAttribute("aria-orientation", "horizontal");
    b.setAttribute("aria-valuemin", d.min);
    b.setAttribute("aria-valuemax", d.max);
    const left = el("div", "arrow", "\u25c0"), right = el("div", "arrow", "\u25b6");
    const trough = el("div", "trough"), thumb = el("div", "thumb");
    trough.append(thumb);
    b.append(left, trough, right);
    const move = (to) => game.dialog_scroll_to(to);

    // A press on an arrow or the trough repeats while held, as a scroll bar's
    // does; the thumb follows the pointer while it is dragged. Pointer events
    // serve the mouse, a pen and a finger alike; the pointer is captured, so
    // that the release ends the repeat or the drag wherever it happens. Each
    // pointer repeats on its own: two fingers on the two arrows both repeat,
    // and lifting one leaves the other's.
    const repeats = new Map(); // pointer id -> its repeat's timer
    const stop = (pointer) => { clearTimeout(repeats.get(pointer)); repeats.delete(pointer); };
    const press = (target, e, step) => {
      if (e.button !== 0) return false;
      e.preventDefault();
      b.focus();
      stop(e.pointerId);
      target.setPointerCapture(e.pointerId);
      step();
      const again = () => { step(); repeats.set(e.pointerId, setTimeout(again, 50)); };
      repeats.set(e.pointerId, setTimeout(again, 400));
      return true;
    };
    const ends = ["pointerup", "pointercancel", "lostpointercapture"];
    for (const [arrow, direction] of [[left, -1], [right, 1]]) {
      arrow.addEventListener("pointerdown", (e) => press(arrow, e, () => move(value + direction * small)));
      for (const end of ends) arrow.addEventListener(end, (e) => stop(e.pointerId));
    }
    // A held trough pages towards where it is held, kept as a place along the
    // trough, not on the screen: after a re-layout (a rotation) the place is
    // read again from where the trough now stands, so the paging keeps its
    // direction; a pointer moving while held moves the place.
    const places = new Map(); // pointer id -> its place, 0 to 1 along the trough
    const along = (e) => {
      const t = trough.getBoundingClientRect();
      return t.width > 0 ? (e.clientX - t.left) / t.width : 0;
    };
    trough.addEventListener("pointerdown", (e) => {
      if (e.target === thumb) return;
      const pointer = e.pointerId;
      places.set(pointer, along(e));
      const held = press(trough, e, () => {
        const t = trough.getBoundingClientRect(), at = thumb.getBoundingClientRect();
        const x = t.left + places.get(pointer) * t.width;
        if (x < at.left) move(value - large); else if (x > at.right) move(value + large);
      });
      if (!held) places.delete(pointer);
    });
    trough.addEventListener("pointermove", (e) => { if (places.has(e.pointerId)) places.set(e.pointerId, along(e)); });
    for (const end of ends) trough.addEventListener(end, (e) => { stop(e.pointerId); places.delete(e.pointerId); });
    let grab = null; // where on the thumb it was taken, while dragged
    thumb.addEventListener("pointerdown", (e) => {
      if (e.button !== 0) return;
      e.preventDefault();
      e.stopPropagation();
      b.focus();
      thumb.setPointerCapture(e.pointerId);
      grab = e.clientX - thumb.getBoundingClientRect().left;
    });
    thumb.addEventListener("pointermove", (e) => {
      if (grab === null) return;
      const t = trough.getBoundingClientRect();
      const span = t.width - thumb.offsetWidth;
      const f = span > 0 ? (e.clientX - grab - t.left) / span : 0;
      move(Math.round(min + Math.min(1, Math.max(0, f)) * (max - min)));
    });
    for (const end of ["pointerup", "pointercancel", "lostpointercapture"]) thumb.addEventListener(end, () => { grab = null; });
    b.release = () => { for (const pointer of [...repeats.keys()]) stop(pointer); places.clear(); };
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
      b.setAttribute("aria-valuetext", value + " ms");
    };
    return b;
  }

  // The design's places and font on a mouse screen; a layout of its own, with
  // targets of at least 40 x 40 CSS pixels, on a touch screen.
  function layout() {
    if (!area) return;
    const big = touch();
    area.classList.toggle("touch", big);
    const controls = controlsOf();
    for (const id of Object.keys(controls)) {
      const d = controls[id], e = area.querySelector("#" + id);
      if (big) e.removeAttribute("style");
      else place(e, d.place || d);
      if (d.align) e.style.textAlign = d.align;
    }
    if (big) area.removeAttribute("style");
    else Object.assign(area.style, { width: design.width + "px", height: design.height + "px",
                                     fontSize: design.fontSize + "px" });
    bar.show();
    Page.modalWindows.placeAll();
  }
  const controlsOf = () => ({ lblRychlost: design.lblRychlost, hscRychlost: design.hscRychlost.place,
                              txtRychlost: design.txtRychlost.place, cmdOk: design.cmdOk.place,
                              lblMin: design.lblMin, lblMax: design.lblMax });
  touchQuery.addEventListener("change", layout);

  function create(d) {
    design = d;
    min = d.hscRychlost.min; max = d.hscRychlost.max;
    small = d.hscRychlost.smallChange; large = d.hscRychlost.largeChange;
    value = d.hscRychlost.value;
    node = Page.modalWindows.frame(d.title, () => game.dialog_close());
    node.classList.add("speed-dialog");
    area = el("div", "speed");
    const label = (l, id) => {
      const e = el("label", "", l.text);
      e.id = id;
      return e;
    };
    bar = scrollBar(d.hscRychlost);
    bar.id = "hscRychlost";
    input = el("input");
    input.id = "txtRychlost";
    input.type = "text";
    input.inputMode = "numeric";
    input.maxLength = d.txtRychlost.maxLength;
    input.autocomplete = "off";
    okButton = el("button", "", d.cmdOk.text);
    okButton.id = "cmdOk";
    okButton.type = "button";
    area.append(label(d.lblRychlost, "lblRychlost"), bar, input, okButton,
                label(d.lblMin, "lblMin"), label(d.lblMax, "lblMax"));
    // Each label names the control the design ties it to; the first one a
    // control gets is its name, the others describe it (the scroll bar's two ends).
    for (const id of ["lblRychlost", "lblMin", "lblMax"]) {
      const named = { hscRychlost: bar, txtRychlost: input }[d[id].names];
      const tie = named.hasAttribute("aria-labelledby") ? "aria-describedby" : "aria-labelledby";
      named.setAttribute(tie, ((named.getAttribute(tie) || "") + " " + id).trim());
    }
    node.append(area);

    input.addEventListener("input", () => game.dialog_text_changed());
    input.addEventListener("keydown", (e) => {
      const code = e.key === "Enter" ? 13 : e.key.length === 1 && !e.ctrlKey && !e.altKey ? e.key.charCodeAt(0) : 0;
      if (code && game.dialog_key_press(code)) e.preventDefault();
    });
    okButton.addEventListener("click", () => game.dialog_ok());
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
  }

  // Its outer size, laid out for this screen, before it is shown (device pixels, as the game places it).
  function frameSize() {
    Page.modalWindows.frameSize(node); // into the page, unseen: its layout measures there
    layout();
    return Page.modalWindows.frameSize(node);
  }

  // Shown modally with its top left where the game put it (device pixels of the viewport).
  function run(left, top) {
    return new Promise((resolve) => {
      finish = resolve;
      Page.modalWindows.show(node, { left, top });
      // Activation once shown, after the call that shows it has returned.
      Promise.resolve().then(() => game.dialog_activated());
    });
  }

  function close() {
    if (!finish) return;
    const done = finish;
    finish = null;
    Page.modalWindows.hide(node);
    done();
  }

  // Text widths in the dialogs' font, for the speed dialog's caption fitting.
  const measureContext = el("canvas").getContext("2d");
  function textWidth(text, size) {
    measureContext.font = size + "px " + getComputedStyle(document.body).fontFamily;
    return Math.ceil(measureContext.measureText(text).width);
  }

  Page.speedDialog = {
    create, frameSize, run, close, textWidth,
    destroy() {
      if (bar) bar.release();
      if (node && !finish) node.remove(); // made, perhaps measured, never shown
      node = area = input = bar = okButton = design = null;
    },
    text() { return input ? input.value : ""; },
    setText(s) { input.value = s; },
    select(from, to) { input.setSelectionRange(from, to); },
    focusText() { input.focus(); },
    showValue(v) { value = v; if (bar) bar.show(); },
    get open() { return finish !== null; },
  };
})();
