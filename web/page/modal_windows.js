// The modal windows: their frame, the overlay that takes every click beside
// them, their place (where the game puts them: centred over the main window
// by its rule, kept whole on the screen, again at every resize), the focus
// they take and give back; and the message boxes (escape, help, about),
// which the game awaits.
(() => {
  "use strict";
  const { $, el } = Page.util;
  const game = Page.game;

  const overlay = $("overlay");
  const open = [];  // {node, returnFocus, box}
  // A click beside a modal window leaves the focus where it is, as on the desktop.
  overlay.addEventListener("mousedown", (e) => e.preventDefault());

  // While any modal window is open the main window takes no input. Under a
  // message box its close box still works, and ends the game (as Ctrl+K
  // does), so that a player without a keyboard can leave at any speed; under
  // the speed dialog it does nothing, so it stays covered.
  function update() {
    const any = open.length > 0, dialog = open.some((w) => !w.box);
    overlay.hidden = !any;
    for (const id of ["menubar", "scene-area"]) $(id).inert = any;
    $("window-close").inert = dialog;
    document.body.classList.toggle("box-open", any && !dialog);
  }

  // `at`: the top left the game chose, in device pixels of the viewport.
  function show(node, box, at) {
    Page.menuBar.close();
    const returnFocus = document.activeElement;
    open.push({ node, returnFocus, box });
    node.style.visibility = "";
    document.body.append(node);
    update();
    place(node, at);
  }
  function hide(node) {
    const at = open.findIndex((w) => w.node === node);
    if (at < 0) return;
    const [{ returnFocus }] = open.splice(at, 1);
    const hadFocus = node.contains(document.activeElement);
    node.remove();
    update();
    // The focus goes back to where it was before the window opened.
    if (!hadFocus && document.activeElement !== document.body) return;
    if (returnFocus && returnFocus.isConnected && returnFocus !== document.body && !returnFocus.closest("[inert]"))
      returnFocus.focus({ preventScroll: true });
    else if (document.activeElement) document.activeElement.blur();
  }

  // Rectangles as the game places windows: x, y, w, h in device pixels of
  // the viewport, rounded.
  const ratio = () => window.devicePixelRatio || 1;
  const inDevicePixels = (r) => [r.left, r.top, r.width, r.height].map((v) => Math.round(v * ratio()));
  // The main window's frame; the whole viewport once the window has gone.
  function ownerFrame() {
    const view = document.documentElement;
    return inDevicePixels($("window").hidden ? { left: 0, top: 0, width: view.clientWidth, height: view.clientHeight }
                                             : $("window").getBoundingClientRect());
  }
  // A window made but not shown yet: in the page, unseen, so that it has its size.
  function frameSize(node) {
    if (!node.isConnected) {
      node.style.visibility = "hidden";
      document.body.append(node);
    }
    return inDevicePixels(node.getBoundingClientRect()).slice(2);
  }
  // At `at` (the game's choice for the speed dialog), else where the game's
  // rule puts it (centredOver: centred over the main window); kept whole
  // inside the page's viewport either way, as a desktop keeps a window inside
  // its work area.
  function place(node, at) {
    const d = node.getBoundingClientRect();
    if (!at) {
      const [x, y, w, h] = ownerFrame(), [width, height] = inDevicePixels(d).slice(2);
      const p = game.centred_over(x, y, w, h, width, height) >> 2;
      at = { left: HEAP32[p], top: HEAP32[p + 1] };
    }
    const view = document.documentElement;
    const clamp = (v, most) => Math.max(0, Math.min(v, most));
    node.style.left = clamp(at.left / ratio(), view.clientWidth - d.width) + "px";
    node.style.top = clamp(at.top / ratio(), view.clientHeight - d.height) + "px";
  }
  function placeAll() {
    for (const w of open) place(w.node);
  }

  let titles = 0;
  // A window's frame: its caption with the title, which names it, and a close box.
  function frame(title, onClose) {
    const node = el("div", "dialog frame");
    node.setAttribute("role", "dialog");
    node.setAttribute("aria-modal", "true");
    const caption = el("div", "caption");
    const titleNode = el("span", "title", title);
    titleNode.id = "modal-title-" + ++titles;
    node.setAttribute("aria-labelledby", titleNode.id);
    const close = el("button", "close", "\u00d7");
    close.type = "button";
    close.tabIndex = -1;
    close.setAttribute("aria-label", "Zavřít");
    close.addEventListener("click", onClose);
    caption.append(titleNode, close);
    node.append(caption);
    return node;
  }

  // The stop and information icons of the message boxes, drawn here.
  function boxIcon(style) {
    const c = el("canvas", "box-icon");
    c.width = c.height = 32;
    c.setAttribute("aria-hidden", "true");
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

  // A message box (style 0, 16 or 64): resolves when the player has dismissed it.
  let openBox = null; // {dismiss, node, ok}
  function showBox(text, style, title) {
    return new Promise((resolve) => {
      const dismiss = () => { if (openBox !== box) return; openBox = null; hide(node); resolve(); };
      const node = frame(title, dismiss);
      node.classList.add("message-box");
      node.setAttribute("role", "alertdialog");
      const body = el("div", "box-body");
      if (style === 16 || style === 64) body.append(boxIcon(style));
      const textNode = el("p", "box-text", text.replace(/\r\n/g, "\n"));
      textNode.id = "modal-text-" + titles;
      node.setAttribute("aria-describedby", textNode.id);
      body.append(textNode);
      const buttons = el("div", "box-buttons");
      const ok = el("button", "", "OK");
      ok.type = "button";
      ok.addEventListener("click", dismiss);
      buttons.append(ok);
      node.append(body, buttons);
      node.addEventListener("keydown", (e) => { if (e.key === "Tab") { e.preventDefault(); ok.focus(); } });
      const box = { dismiss, node, ok };
      openBox = box;
      show(node, true);
      ok.focus();
      // The browser may move the focus once more when the page behind goes inert.
      requestAnimationFrame(() => { if (openBox === box && !node.contains(document.activeElement)) ok.focus(); });
    });
  }

  Page.modalWindows = {
    show(node, at) { show(node, false, at); }, hide, frame, placeAll, ownerFrame, frameSize,
    get open() { return open.length > 0; },
  };
  Page.messageBoxes = {
    show: showBox,
    get open() { return openBox; },
  };
})();
