// The menu bar, built from the game's menu tree (calls_from_game.js hands
// over each item). The mouse opens a menu on its title and runs an item on
// release; the keyboard opens the bar with F10 or Alt alone, a menu with Alt
// and its access key, and moves the real focus from title to title and item
// to item, so that a screen reader follows. Commands go to the game, which
// refuses what a modal window forbids.
(() => {
  "use strict";
  const { $, el, showCaption } = Page.util;

  const menus = [];          // the titles: {index, node, caption, items: [], dropdown}
  const itemsByIndex = {};   // tree index -> title or item
  let openMenu = -1;         // the menu whose drop-down is shown
  let barFocus = -1;         // the title that has the focus while the bar is active
  let currentItem = -1;      // the highlighted item of the open menu
  let focusBefore = null;    // where the focus was before the bar took it

  const bar = $("menubar");
  // "Ctrl+N" as assistive technology names it.
  const ariaShortcut = (s) => s.replace(/^Ctrl\+/, "Control+");

  function addItem(index, caption, shortcut, command, menu) {
    if (menu < 0) {
      const node = el("div", "menu");
      const at = menus.length;
      node.id = "menu-" + at;
      node.tabIndex = -1;
      node.setAttribute("role", "menuitem");
      node.setAttribute("aria-haspopup", "menu");
      node.setAttribute("aria-expanded", "false");
      const dropdown = el("div", "dropdown");
      dropdown.id = "menu-" + at + "-items";
      dropdown.setAttribute("role", "menu");
      dropdown.setAttribute("aria-labelledby", node.id);
      dropdown.hidden = true;
      node.setAttribute("aria-controls", dropdown.id);
      const m = { index, node, caption: showCaption(node, caption), items: [], dropdown };
      node.addEventListener("mousedown", (e) => {
        if (e.button !== 0 || Page.modalWindows.open) return;
        e.preventDefault();
        openMenu === at ? close() : show(at, -1);
      });
      node.addEventListener("mouseenter", () => { if (openMenu >= 0 && openMenu !== at) show(at, -1); });
      bar.append(node, dropdown);
      menus.push(m);
      itemsByIndex[index] = m;
      return;
    }
    const m = menus.find((x) => x.index === menu);
    const node = el("div", "item");
    node.tabIndex = -1;
    node.setAttribute("role", "menuitem");
    const captionNode = el("span", "item-caption");
    const item = { node, captionNode, caption: showCaption(captionNode, caption), command };
    const shortcutNode = el("span", "shortcut", shortcut);
    // The shortcut is the item's key shortcut, not part of its name.
    shortcutNode.setAttribute("aria-hidden", "true");
    node.append(captionNode, shortcutNode);
    if (shortcut) {
      node.setAttribute("aria-keyshortcuts", ariaShortcut(shortcut));
    }
    node.addEventListener("mouseup", (e) => { if (e.button === 0) runItem(item); });
    node.addEventListener("mouseenter", () => highlight(m.items.indexOf(item)));
    m.dropdown.append(node);
    m.items.push(item);
    itemsByIndex[index] = item;
  }

  function setCaption(index, caption) {
    const item = itemsByIndex[index];
    item.caption = showCaption(item.captionNode, caption);
  }

  function takeFocus() {
    if (barFocus < 0 && openMenu < 0) focusBefore = document.activeElement;
  }
  function focus(node) { node.focus({ preventScroll: true }); }

  // The bar active with title `at` focused, no menu open (F10, Alt).
  function activate(at) {
    takeFocus();
    hideDropdowns();
    barFocus = at;
    menus.forEach((m, i) => m.node.classList.toggle("open", i === at));
    focus(menus[at].node);
  }

  // Menu `at` open, item `current` highlighted (-1: none, the title keeps the focus).
  function show(at, current) {
    takeFocus();
    hideDropdowns();
    openMenu = barFocus = at;
    const m = menus[at];
    menus.forEach((x, i) => x.node.classList.toggle("open", i === at));
    m.node.setAttribute("aria-expanded", "true");
    m.dropdown.hidden = false;
    place();
    if (current >= 0) highlight(current);
    else { currentItem = -1; markCurrent(); focus(m.node); }
  }
  // The open drop-down under its title, kept inside the page's width.
  function place() {
    if (openMenu < 0) return;
    const m = menus[openMenu];
    m.dropdown.style.left = m.node.offsetLeft + "px";
    m.dropdown.style.top = m.node.offsetTop + m.node.offsetHeight + "px";
    const over = m.dropdown.getBoundingClientRect().right - document.documentElement.clientWidth;
    if (over > 0) m.dropdown.style.left = Math.max(m.node.offsetLeft - over, -bar.getBoundingClientRect().left) + "px";
  }
  function highlight(i) {
    if (openMenu < 0) return;
    currentItem = i;
    markCurrent();
    if (i >= 0) focus(menus[openMenu].items[i].node);
  }
  function markCurrent() {
    if (openMenu < 0) return;
    menus[openMenu].items.forEach((it, i) => it.node.classList.toggle("current", i === currentItem));
  }
  function hideDropdowns() {
    for (const m of menus) {
      m.dropdown.hidden = true;
      m.node.setAttribute("aria-expanded", "false");
    }
    openMenu = -1;
    currentItem = -1;
  }
  // The bar closes; the focus goes back to where it was.
  function close() {
    const wasActive = barFocus >= 0 || openMenu >= 0;
    hideDropdowns();
    for (const m of menus) m.node.classList.remove("open");
    barFocus = -1;
    if (!wasActive) return;
    const back = focusBefore;
    focusBefore = null;
    if (back && back.isConnected && back !== document.body) focus(back);
    else if (bar.contains(document.activeElement)) document.activeElement.blur();
  }
  function runItem(item) {
    close();
    Page.mainWindow.run(item.command);
  }
  document.addEventListener("mousedown", (e) => {
    if ((openMenu >= 0 || barFocus >= 0) && !bar.contains(e.target)) close();
  });

  // A key while the bar is active or a menu open: true when it was the bar's.
  function key(e) {
    if (barFocus < 0 && openMenu < 0) return false;
    if (e.key === "Tab") { close(); return false; }
    const letter = e.key.length === 1 && !e.ctrlKey && !e.metaKey ? e.key.toLowerCase() : null;
    if (openMenu < 0) {
      const n = menus.length;
      switch (e.key) {
        case "Escape": close(); return true;
        case "ArrowLeft": activate((barFocus + n - 1) % n); return true;
        case "ArrowRight": activate((barFocus + 1) % n); return true;
        case "ArrowDown": case "Enter": case " ": show(barFocus, 0); return true;
        case "ArrowUp": show(barFocus, menus[barFocus].items.length - 1); return true;
      }
      if (letter) {
        const at = menus.findIndex((m) => m.caption.key === letter);
        if (at >= 0) show(at, 0);
        return true;
      }
      return false;
    }
    const m = menus[openMenu], n = m.items.length;
    switch (e.key) {
      case "Escape": activate(openMenu); return true;
      case "ArrowDown": highlight((currentItem + 1) % n); return true;
      case "ArrowUp": highlight(currentItem < 0 ? n - 1 : (currentItem + n - 1) % n); return true;
      case "Home": highlight(0); return true;
      case "End": highlight(n - 1); return true;
      case "ArrowRight": show((openMenu + 1) % menus.length, 0); return true;
      case "ArrowLeft": show((openMenu + menus.length - 1) % menus.length, 0); return true;
      case "Enter": case " ":
        if (currentItem >= 0) runItem(m.items[currentItem]);
        return true;
    }
    if (letter) {
      const item = m.items.find((it) => it.caption.key === letter);
      if (item) runItem(item);
      return true;
    }
    return false;
  }

  // Alt with a title's access key opens its menu: true when it did.
  function accessKey(e) {
    if (!e.altKey || e.ctrlKey || e.metaKey || e.key.length !== 1) return false;
    const at = menus.findIndex((m) => m.caption.key === e.key.toLowerCase());
    if (at < 0) return false;
    show(at, 0);
    return true;
  }

  // F10, or Alt pressed and released alone: the bar becomes active, or stops being so.
  function toggle() {
    if (barFocus >= 0 || openMenu >= 0) close();
    else if (menus.length) activate(0);
  }

  Page.menuBar = {
    addItem, setCaption, key, accessKey, toggle, place,
    close() { if (barFocus >= 0 || openMenu >= 0) close(); },
    get active() { return barFocus >= 0 || openMenu >= 0; },
  };
})();
