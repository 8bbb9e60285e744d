// The scene for assistive technology: one button per window over the canvas,
// unseen, named and described by the game, its press a click there; the
// active one follows the keyboard cursor. A polite live region speaks each
// window's change, with the window's name and description, paced by the
// game's announcer as the desktops' change events are.
(() => {
  "use strict";
  const { $, el } = Page.util;
  const game = Page.game;

  const area = $("slots"), voice = $("voice");
  const buttons = [];
  let describeTimer = 0;
  let spoken = false; // the wall as first shown is read, not spoken

  function build() {
    area.setAttribute("aria-label", UTF8ToString(game.scene_name()));
    game.scene.slots.forEach((_, i) => {
      const b = el("div");
      b.id = "slot-" + i;
      b.setAttribute("role", "button");
      b.setAttribute("aria-label", UTF8ToString(game.slot_name(i)));
      b.setAttribute("aria-description", UTF8ToString(game.slot_description(i)));
      b.addEventListener("click", () => game.slot_press(i));
      b.addEventListener("focus", () => game.slot_focus(i));
      area.append(b);
      buttons.push(b);
    });
    followCursor();
    // Tabbing to the wall shows the keyboard's cue at once; a click there does not.
    area.addEventListener("focus", () => { if (area.matches(":focus-visible")) game.scene_focused(); });
  }
  function followCursor() {
    const at = game.cursor_slot();
    area.setAttribute("aria-activedescendant", "slot-" + at);
    // Where forced colours hide the scene's own cue, the page outlines this
    // one, while the scene shows its cue (the core's to say).
    const cue = game.cue_shown();
    buttons.forEach((b, i) => b.classList.toggle("cursor", cue && i === at));
  }

  // The buttons over the windows' places, from the scene's placement on the canvas.
  function place() {
    const canvas = Page.scene.canvas;
    const k = game.placement(0), ox = game.placement(1), oy = game.placement(2);
    const perDevice = canvas.getBoundingClientRect().width / canvas.width;
    buttons.forEach((b, i) => {
      const [x, y, w, h] = game.scene.slots[i];
      Object.assign(b.style, { left: (ox + x * k) * perDevice + "px", top: (oy + y * k) * perDevice + "px",
                               width: w * k * perDevice + "px", height: h * k * perDevice + "px" });
    });
  }

  // The descriptions follow the game, paced by its announcer.
  function describe() {
    clearTimeout(describeTimer);
    describeTimer = 0;
    followCursor();
    const now = performance.now();
    const due = game.accessible_due(now);
    const lines = [];
    buttons.forEach((b, i) => {
      if (!(due & (1 << i))) return;
      const description = UTF8ToString(game.slot_description(i));
      b.setAttribute("aria-description", description);
      lines.push(el("p", "", b.getAttribute("aria-label") + ": " + description));
    });
    // New nodes each time, so that the same words again are spoken again.
    if (lines.length && spoken) voice.replaceChildren(...lines);
    if (due) spoken = true;
    const next = game.accessible_next(now);
    if (next >= 0) describeTimer = setTimeout(describe, next);
  }

  Page.accessibility = {
    build, place, describe, followCursor, area, voice,
    owns: (node) => node === area || buttons.includes(node),
  };
})();
