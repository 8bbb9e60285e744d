// The web front end in a real browser: the built zdrhacek.html, opened from
// disk in Debian's headless chromium or Firefox ESR, played with the mouse,
// the touch screen and the keyboard on screens from phones to desktops, and
// read back from its canvas, its dialogs and its accessibility tree.
//
// ZDRHACEK_WEB_PAGE is the built page, ZDRHACEK_SCENE_REFERENCE the tool that
// gives the desktop's pixels (scene_reference.cpp), ZDRHACEK_BROWSER the
// browser ("chromium", the default, or "firefox"). ZDRHACEK_SCREENSHOT, when
// set, is where the README's picture of the page is written; ZDRHACEK_SHOTS,
// when set, the folder for the pictures of forced colours and zoom that
// docs/web.md shows (copied there by hand once looked at).
//
// The game's clock is held by the tests unless a test lets it run: the page's
// timer is not armed, the game believes its clock runs (so clicks count), and
// a test moves the game on by one tick at a time (`step`). A test that lets
// the clock run judges exactly the frames it read and waits for states.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { after, before, describe, test } from "node:test";
import { pathToFileURL } from "node:url";
import { until } from "./waiting.mjs";
import { launch, serve } from "./browser.mjs";
import { contentSecurityPolicy, serveStatic } from "../serve.mjs";

const pagePath = process.env.ZDRHACEK_WEB_PAGE;
const referenceTool = process.env.ZDRHACEK_SCENE_REFERENCE;
assert.ok(pagePath && referenceTool, "set ZDRHACEK_WEB_PAGE and ZDRHACEK_SCENE_REFERENCE");
const pageUrl = pathToFileURL(pagePath).href;
const browserName = process.env.ZDRHACEK_BROWSER || "chromium";
const chromium = browserName === "chromium";
// What only chromium's DevTools protocol offers: touch screens (a coarse
// pointer, touch events) and the accessibility tree.
const needsChromium = chromium ? {} : { skip: "needs chromium's touch emulation or accessibility tree" };

const W = 481, H = 322, SlotSize = 65;
const Wall = [207, 40, 38], Sky = [0, 255, 255];
// The slots' top-left corners, along three rows; the gate takes columns 2 and 3 of the last.
const slots = [...Array(16).keys()].map((i) => {
  const row = Math.floor(i / 6), column = row < 2 ? i % 6 : [0, 1, 4, 5][i - 12];
  return { x: 8 + 80 * column, y: 72 + 80 * row };
});

// --- the desktop's pixels

const referenceDir = fs.mkdtempSync(path.join(os.tmpdir(), "zdrhacek-web-"));
execFileSync(process.execPath, [referenceTool, "pictures", referenceDir]);
const pictures = [];
for (const prisoner of [false, true])
  for (let k = 0; k <= 6; ++k)
    pictures.push({ prisoner, k, rgba: fs.readFileSync(path.join(referenceDir, `${prisoner ? "prisoner" : "window"}${k}.rgba`)) });

function composedScene(views) {
  const letters = views.map((v) => (v.prisoner ? "abcdefg" : "0123456")[v.k]).join("");
  const file = path.join(referenceDir, `scene-${letters}.rgba`);
  execFileSync(process.execPath, [referenceTool, "compose", file, letters]);
  return fs.readFileSync(file);
}

// The page aligns the scene to device pixels in steps of 64ths of a CSS pixel
// (the browsers' layout unit) that are whole device pixels: the smallest such
// step, in CSS pixels.
function alignmentStep(ratio) {
  for (let m = 1; m <= 512; ++m)
    if (Math.abs(m * ratio / 64 - Math.round(m * ratio / 64)) < 1e-6) return m / 64;
  return 1 / ratio;
}

// --- reading the page

// The canvas's own pixels, one per scene pixel (the top-left device pixel of
// each k x k block): k the largest whole number at which the scene fits the
// canvas, the scene centred.
async function readScene(page) {
  const { rgba, k, ox, oy, width, height } = await page.evaluate(() => {
    const c = document.getElementById("scene");
    const k = Math.max(1, Math.floor(c.width / 481));
    const ox = Math.floor((c.width - 481 * k) / 2), oy = Math.floor((c.height - 322 * k) / 2);
    const all = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    const out = new Uint8Array(481 * 322 * 4);
    for (let y = 0; y < 322; ++y)
      for (let x = 0; x < 481; ++x) {
        const from = ((oy + y * k) * c.width + ox + x * k) * 4;
        out.set(all.subarray(from, from + 4), (y * 481 + x) * 4);
      }
    let s = "";
    for (let i = 0; i < out.length; i += 8192) s += String.fromCharCode(...out.subarray(i, i + 8192));
    return { rgba: btoa(s), k, ox, oy, width: c.width, height: c.height };
  });
  return { rgba: Buffer.from(rgba, "base64"), k, ox, oy, width, height };
}

// Every device pixel of the canvas, in one read.
async function readCanvas(page) {
  const { rgba, width, height } = await page.evaluate(() => {
    const c = document.getElementById("scene");
    const all = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let s = "";
    for (let i = 0; i < all.length; i += 8192) s += String.fromCharCode(...all.subarray(i, i + 8192));
    return { rgba: btoa(s), width: c.width, height: c.height };
  });
  return { rgba: Buffer.from(rgba, "base64"), width, height };
}

// The scene in a canvas read by readCanvas, one pixel per scene pixel, by the
// same rule as readScene.
function sceneOf(canvas) {
  const k = Math.max(1, Math.floor(canvas.width / W));
  const ox = Math.floor((canvas.width - W * k) / 2), oy = Math.floor((canvas.height - H * k) / 2);
  const rgba = Buffer.alloc(W * H * 4);
  for (let y = 0; y < H; ++y)
    for (let x = 0; x < W; ++x) {
      const from = ((oy + y * k) * canvas.width + ox + x * k) * 4;
      canvas.rgba.copy(rgba, (y * W + x) * 4, from, from + 4);
    }
  return { rgba, k, ox, oy, width: canvas.width, height: canvas.height };
}

// A PNG as the browsers' screenshots make them (8-bit RGB or RGBA), as RGBA.
function decodePng(file) {
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < file.length) {
    const length = file.readUInt32BE(at), type = file.toString("latin1", at + 4, at + 8), body = file.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      assert.equal(body[8], 8, "8 bits per channel");
      channels = { 2: 3, 6: 4 }[body[9]];
    }
    if (type === "IDAT") data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data)), stride = width * channels, rgba = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      line[i] = (line[i] + predicted) & 255;
    }
    for (let x = 0; x < width; ++x) {
      line.copy(rgba, (y * width + x) * 4, x * channels, x * channels + 3);
      rgba[(y * width + x) * 4 + 3] = 255;
    }
    previous = line;
  }
  return { width, height, rgba };
}

// What each slot shows: {prisoner, k}, or null for a picture of none of the 14.
function slotViews(scene) {
  return slots.map(({ x, y }) => {
    for (const p of pictures) {
      let same = true;
      for (let row = 0; row < SlotSize && same; ++row) {
        const from = ((y + row) * W + x) * 4;
        same = scene.rgba.subarray(from, from + SlotSize * 4).equals(p.rgba.subarray(row * SlotSize * 4, (row + 1) * SlotSize * 4));
      }
      if (same) return { prisoner: p.prisoner, k: p.k };
    }
    return null;
  });
}

async function views(page) {
  return slotViews(await readScene(page));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let browser;
before(async () => { browser = await launch(browserName); });
after(async () => { await browser?.close(); fs.rmSync(referenceDir, { recursive: true, force: true }); });

// Before the page's script runs: when the page gives its `Page` object a
// clock, the clock is wrapped so that arming it only records the interval
// while the test holds it (window.testClock).
function holdClock() {
  let page;
  Object.defineProperty(window, "Page", { configurable: true, get: () => page, set(value) {
    page = value;
    let held;
    Object.defineProperty(value, "clock", { configurable: true, enumerable: true, get: () => held, set(clock) {
      held = clock;
      const arm = clock.arm.bind(clock), disarm = clock.disarm.bind(clock);
      const state = { held: true, armed: false, interval: 0 };
      clock.arm = (ms) => { state.armed = true; state.interval = ms; if (!state.held) arm(ms); };
      clock.disarm = () => { state.armed = false; disarm(); };
      window.testClock = {
        get armed() { return state.armed; },
        get held() { return state.held; },
        run() { state.held = false; if (state.armed) arm(state.interval); },
      };
    } });
  } });
}

// A page with its errors collected; `prepare` runs on it before it loads.
// `on`: another browser than the tests' own (one with a real ratio, whose
// pages are given ratio 0: the screen's own).
async function newPage({ ratio = 1, touch = false, width = 800, height = 600, prepare, on = browser } = {}) {
  const page = await on.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.errors = errors;
  await page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: touch, isMobile: touch });
  await page.bringToFront();
  if (prepare) await prepare(page);
  return page;
}
// The game, its clock held unless `running`.
async function openGame(options = {}) {
  const page = await newPage({ ...options, prepare: async (p) => {
    await p.evaluateOnNewDocument(holdClock);
    if (options.prepare) await options.prepare(p);
  } });
  await page.goto(options.url || pageUrl);
  await page.waitForFunction(() => typeof Page !== "undefined" && Page.game.started);
  await until("the first paint", async () => (await views(page)).every((v) => v));
  if (options.running) await runClock(page);
  return page;
}

// Lets the game's clock run in real time from now on.
const runClock = (page) => page.evaluate(() => window.testClock.run());

// Resolves once the page has painted what the game has drawn so far: the
// page paints in animation frames, so two frames from now every earlier
// redraw is on the canvas.
const painted = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

// One tick of the held clock, as the page's timer gives it; then its frame.
async function step(page) {
  await page.evaluate(() => { if (window.testClock.armed) Page.game.tick(); });
  await painted(page);
}
// Every test ends here: no page error, whatever else it checked.
async function done(page) {
  const errors = page.errors;
  await page.close();
  assert.deepEqual(errors, [], "page errors");
}

// Pauses the game (Ctrl+P), so that what the test reads next is one frame.
async function pause(page) {
  await pressKey(page, "KeyP", "Control");
  await until("the pause", async () => (await pauseCaption(page)) === "Spustit");
}
async function tap(page, selector) {
  const r = await page.$eval(selector, (e) => { const b = e.getBoundingClientRect(); return { x: b.x + b.width / 2, y: b.y + b.height / 2 }; });
  await page.touchscreen.tap(r.x, r.y);
}
async function clickOn(page, selector) {
  const r = await page.$eval(selector, (e) => { const b = e.getBoundingClientRect(); return { x: b.x + b.width / 2, y: b.y + b.height / 2 }; });
  await page.mouse.click(r.x, r.y);
}

// A CSS point inside scene pixel (x, y), by the placement rule: a whole CSS
// pixel where the pixel's block holds one (browsers round or cut a pointer's
// position to whole CSS pixels differently), else the block's middle.
async function pointOf(page, x, y) {
  return page.evaluate((x, y) => {
    const c = document.getElementById("scene"), r = c.getBoundingClientRect();
    const k = Math.max(1, Math.floor(c.width / 481));
    const ox = Math.floor((c.width - 481 * k) / 2), oy = Math.floor((c.height - 322 * k) / 2);
    const inside = (start, size) => (Math.ceil(start) < start + size ? Math.ceil(start) : start + size / 2);
    const perDevice = r.width / c.width;
    return { x: inside(r.left + (ox + x * k) * perDevice, k * perDevice), y: inside(r.top + (oy + y * k) * perDevice, k * perDevice) };
  }, x, y);
}
async function slotCentre(page, i) {
  return pointOf(page, slots[i].x + 32, slots[i].y + 32);
}

async function pressKey(page, key, modifier) {
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  if (modifier) await page.keyboard.up(modifier);
}

const pauseCaption = (page) => page.$eval("#menubar", (m) => [...m.querySelectorAll(".item-caption")][2].textContent);
const openBox = (page) => page.evaluate(() => {
  const box = document.querySelector(".message-box");
  return box && { title: box.querySelector(".caption .title").textContent, text: box.querySelector(".box-text").textContent,
                  icon: !!box.querySelector(".box-icon"),
                  focused: box.contains(document.activeElement) ? document.activeElement.textContent : document.activeElement?.tagName };
});

// A window that the prisoner has sawn and left: at most `most` bars, not his.
// With the clock held, the game is stepped a tick at a time until there is
// one; with it running, the frames are read until one shows it.
async function damagedWindow(page, most = 5) {
  const find = (v) => {
    const i = v.findIndex((s) => s && !s.prisoner && s.k <= most && s.k > 0);
    return i >= 0 ? { i, k: v[i].k, prisonerAt: v.findIndex((s) => s.prisoner) } : null;
  };
  if (!(await page.evaluate(() => window.testClock.held)))
    return until("a sawn window", async () => find(await views(page)));
  for (let ticks = 0; ticks < 200; ++ticks) {
    const found = find(await views(page));
    if (found) return found;
    await step(page);
  }
  throw new Error(`no window with at most ${most} bars`);
}

// A sawn window in views already read, not the prisoner's.
function sawnIn(v) {
  const i = v.findIndex((s) => s && !s.prisoner && s.k < 6);
  assert.ok(i >= 0, "no sawn window in the frame read");
  return { i, k: v[i].k };
}

// Types a speed into the dialog (Ctrl+S), closing it with Enter.
async function setSpeed(page, text) {
  await pressKey(page, "KeyS", "Control");
  await page.waitForSelector("#txtRychlost", { visible: true });
  await page.$eval("#txtRychlost", (t) => t.select());
  await page.keyboard.type(text);
  await page.keyboard.press("Enter");
  await page.waitForSelector(".speed-dialog", { hidden: true });
}

// README's picture of the page: the start scene at ratio 1, the clock held,
// written first and whatever the other tests find.
test("the page's picture", { skip: !process.env.ZDRHACEK_SCREENSHOT || !chromium }, async () => {
  const page = await openGame();
  await page.screenshot({ path: process.env.ZDRHACEK_SCREENSHOT, clip: await page.$eval("#window", (w) => {
    const r = w.getBoundingClientRect();
    return { x: r.left - 12, y: r.top - 12, width: r.width + 24, height: r.height + 24 };
  }) });
  assert.ok(fs.statSync(process.env.ZDRHACEK_SCREENSHOT).size > 0);
  await done(page);
});

describe("the window", () => {
  test("title, caption and the menu bar with its captions, access keys and shortcuts", async () => {
    const page = await openGame();
    assert.equal(await page.title(), "Hlídej si svého Zdrháčka");
    assert.equal(await page.$eval("#window-title", (t) => t.textContent), "Hlídej si svého Zdrháčka");
    const menus = await page.$$eval("#menubar .menu", (ms) => ms.map((m) => [m.textContent, m.querySelector("u")?.textContent]));
    assert.deepEqual(menus, [["Hra", "H"], ["Nápověda", "v"]]);
    const items = await page.$$eval("#menubar .item", (is) => is.map((i) => [i.firstChild.textContent, i.querySelector("u")?.textContent, i.lastChild.textContent]));
    // For assistive technology: the shortcut is the item's key shortcut, not part of its name.
    const aria = await page.$$eval("#menubar .item", (is) => is.map((i) => [i.getAttribute("aria-keyshortcuts"), i.lastChild.getAttribute("aria-hidden")]));
    assert.deepEqual(aria, [["Control+N", "true"], ["Control+S", "true"], ["Control+P", "true"], ["Control+K", "true"], ["F1", "true"], [null, "true"]]);
    assert.deepEqual(items, [["Nová hra", "N", "Ctrl+N"], ["Nastavení...", "s", "Ctrl+S"], ["Pauza", "P", "Ctrl+P"],
                             ["Konec", "K", "Ctrl+K"], ["Nápověda", "N", "F1"], ["O programu...", "O", ""]]);
    // Alt with an access key opens its menu; the item's letter runs it.
    await pressKey(page, "KeyV", "Alt");
    assert.equal(await page.$$eval(".dropdown", (ds) => ds.map((d) => !d.hidden).join()), "false,true");
    await page.keyboard.press("KeyO");
    assert.equal((await until("the about box", () => openBox(page))).title, "O programu...");
    await page.keyboard.press("Enter");
    assert.equal(await openBox(page), null);
    await done(page);
  });

  // Phones (touch) and desktops: the largest whole k of device pixels per
  // picture pixel at which the window, its caption and menu bar fit.
  const screens = [
    { name: "412 x 915 at 2.625 (touch)", width: 412, height: 915, ratio: 2.625, touch: true, k: 2 },
    { name: "393 x 851 at 2.75 (touch)", width: 393, height: 851, ratio: 2.75, touch: true, k: 2 },
    { name: "360 x 800 at 3 (touch)", width: 360, height: 800, ratio: 3, touch: true, k: 2 },
    { name: "1280 x 800 at 1.5", width: 1280, height: 800, ratio: 1.5, k: 3 },
    { name: "1920 x 1080 at 1", width: 1920, height: 1080, ratio: 1, k: 3 },
    { name: "1280 x 800 at 1.25", width: 1280, height: 800, ratio: 1.25, k: 2 },
    { name: "1280 x 800 at 1.75", width: 1280, height: 800, ratio: 1.75, k: 4 },
    { name: "800 x 600 at 1", width: 800, height: 600, ratio: 1, k: 1 },
  ];
  for (const screen of screens) {
    test(`${screen.name}: the scene at ${screen.k} x ${screen.k}, crisp, the desktop's pixels, the window and every menu item on screen`,
         screen.touch ? needsChromium : {}, async () => {
      const page = await openGame(screen);
      // One read of every device pixel (the clock held); the views and the comparison both come from it.
      const canvas = await readCanvas(page);
      const scene = sceneOf(canvas);
      assert.equal(scene.k, screen.k);
      const v = slotViews(scene);
      assert.equal(v.filter((s) => s.prisoner).length, 1);
      const want = composedScene(v);
      // Every device pixel of the canvas: the scene's in k x k blocks, the
      // margins (what the rounding to the layout's step adds) sky beside and
      // above the sky strip and wall elsewhere.
      const { k, ox, oy } = scene;
      let wrong = 0;
      for (let y = 0; y < canvas.height; ++y)
        for (let x = 0; x < canvas.width; ++x) {
          const sx = Math.floor((x - ox) / k), sy = Math.floor((y - oy) / k);
          const inside = x >= ox && y >= oy && sx < W && sy < H;
          const rgb = inside ? want.subarray((sy * W + sx) * 4, (sy * W + sx) * 4 + 3) : y < oy + 17 * k ? Sky : Wall;
          const at = (y * canvas.width + x) * 4;
          if (canvas.rgba[at] !== rgb[0] || canvas.rgba[at + 1] !== rgb[1] || canvas.rgba[at + 2] !== rgb[2]) ++wrong;
        }
      assert.equal(wrong, 0);
      // The canvas is the scene rounded up to the page's alignment step.
      const step = alignmentStep(screen.ratio) * screen.ratio;
      assert.ok(scene.width - 481 * scene.k < step && scene.height - 322 * scene.k < step, `canvas ${scene.width} x ${scene.height}`);
      // Shown one canvas pixel per device pixel, smoothing-free, on whole device pixels.
      const shown = await page.$eval("#scene", (c) => {
        const r = c.getBoundingClientRect();
        return { width: r.width * devicePixelRatio, height: r.height * devicePixelRatio, left: r.left * devicePixelRatio,
                 top: r.top * devicePixelRatio, rendering: getComputedStyle(c).imageRendering };
      });
      assert.ok(Math.abs(shown.width - scene.width) < 0.5 && Math.abs(shown.height - scene.height) < 0.5,
                `canvas ${scene.width} x ${scene.height} shown over ${shown.width} x ${shown.height} device px`);
      assert.ok(Math.abs(shown.left - Math.round(shown.left)) < 0.01 && Math.abs(shown.top - Math.round(shown.top)) < 0.01,
                `canvas at ${shown.left}, ${shown.top} device px`);
      assert.equal(shown.rendering, "pixelated");
      // What reaches the screen: every device pixel of the canvas as the
      // canvas holds it, unresampled. (Chromium takes a screenshot of a
      // viewport that is no whole number of device pixels, 412 x 915 at
      // 2.625, at a scale of its own; Firefox cuts it to whole pixels: there
      // the check is Firefox's.)
      const shot = decodePng(await page.screenshot({ type: "png" }));
      if (shot.width === Math.floor(screen.width * screen.ratio) && shot.height === Math.floor(screen.height * screen.ratio) &&
          (!chromium || shot.width === screen.width * screen.ratio)) {
        const held = canvas.rgba;
        const [left, top] = [Math.round(shown.left), Math.round(shown.top)];
        let unlike = 0;
        for (let y = 0; y < scene.height; ++y)
          for (let x = 0; x < scene.width; ++x) {
            const a = ((top + y) * shot.width + left + x) * 4, b = (y * scene.width + x) * 4;
            if (shot.rgba[a] !== held[b] || shot.rgba[a + 1] !== held[b + 1] || shot.rgba[a + 2] !== held[b + 2]) ++unlike;
          }
        assert.equal(unlike, 0, "device pixels on screen unlike the canvas's");
      } else {
        assert.ok(!chromium || Math.round(screen.width * screen.ratio) !== screen.width * screen.ratio, `a screenshot of ${shot.width} x ${shot.height}`);
      }
      // Nothing a player needs lies outside the viewport: the window with its
      // caption, close box and menu titles, and each menu's items once open.
      const outside = (r) => r.left < -0.01 || r.top < -0.01 || r.right > screen.width + 0.01 || r.bottom > screen.height + 0.01;
      const boxes = await page.evaluate(() => ["window", "window-close", "menu-0", "menu-1"].map((id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return { id, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
      }));
      assert.deepEqual(boxes.filter(outside).map((b) => b.id), []);
      // Every item is on screen and the topmost thing where it stands, so a tap there reaches it.
      for (const menu of ["#menu-0", "#menu-1"]) {
        if (screen.touch) await tap(page, menu); else await clickOn(page, menu);
        const items = await page.$$eval(`${menu}-items .item`, (is) => is.map((i) => {
          const r = i.getBoundingClientRect();
          const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
          return { name: i.querySelector(".item-caption").textContent, left: r.left, top: r.top, right: r.right, bottom: r.bottom,
                   reached: i.contains(hit) };
        }));
        assert.ok(items.length > 0);
        assert.deepEqual(items.filter((i) => outside(i) || !i.reached).map((i) => i.name), []);
        await page.keyboard.press("Escape");
        await page.keyboard.press("Escape");
      }
      // And one of them run for real: the about box, whole on screen, dismissed by its OK.
      if (screen.touch) { await tap(page, "#menu-1"); await tap(page, "#menu-1-items .item:nth-child(2)"); }
      else { await clickOn(page, "#menu-1"); await clickOn(page, "#menu-1-items .item:nth-child(2)"); }
      assert.equal((await until("the about box", () => openBox(page))).title, "O programu...");
      const box = await page.$eval(".message-box", (b) => { const r = b.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; });
      assert.ok(!outside(box), `the box at ${JSON.stringify(box)}`);
      if (screen.touch) await tap(page, ".message-box .box-buttons button"); else await clickOn(page, ".message-box .box-buttons button");
      assert.equal(await openBox(page), null);
      await done(page);
    });
  }

  test("below one device pixel per picture pixel the scene is shrunk to fit, smoothly", async () => {
    const page = await openGame({ width: 320, height: 480, ratio: 1 });
    const shown = await page.$eval("#scene", (c) => {
      const r = c.getBoundingClientRect(), w = document.getElementById("window").getBoundingClientRect();
      return { width: c.width, cssWidth: r.width, right: w.right, rendering: getComputedStyle(c).imageRendering };
    });
    assert.equal(shown.width, 481);
    assert.ok(shown.cssWidth < 320 && shown.right <= 320, `the window reaches ${shown.right} of 320 px`);
    assert.equal(shown.rendering, "auto");
    await done(page);
  });
});

// Phones at ratio 2 in a browser whose screen really has that ratio: the
// whole factor (1) would give windows of 32.5 CSS px, so the scene fills the
// width at a fraction, drawn at 2 and shrunk smoothly.
describe("phones at ratio 2", () => {
  let phone;
  before(async () => { if (chromium) phone = await launch("chromium", { ratio: 2 }); });
  after(async () => { await phone?.close(); });

  for (const [width, height] of [[375, 667], [414, 896], [667, 375]]) {
    test(`${width} x ${height} @ 2 with touch: every window a finger's size, the window inside the viewport, the scene sharp`,
         needsChromium, async () => {
      const page = await openGame({ on: phone, width, height, ratio: 0, touch: true });
      const shown = await page.evaluate(() => {
        const rect = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
        return { ratio: devicePixelRatio, width: innerWidth, height: innerHeight, window: rect(document.getElementById("window")),
                 canvas: rect(document.getElementById("scene")),
                 slots: [...document.querySelectorAll("#slots > div")].map((b) => [b.offsetWidth, b.offsetHeight]) };
      });
      assert.equal(shown.ratio, 2);
      const w = shown.window;
      assert.ok(w.left >= 0 && w.top >= 0 && w.right <= width && w.bottom <= height, `the window at ${JSON.stringify(w)}`);
      assert.equal(shown.slots.length, 16);
      assert.deepEqual(shown.slots.filter(([sw, sh]) => sw < 40 || sh < 40), []);
      // The canvas's own pixels: the scene at 2, nothing else.
      const canvas = await readCanvas(page);
      const scene = sceneOf(canvas);
      assert.deepEqual([scene.k, canvas.width, canvas.height], [2, 2 * W, 2 * H]);
      // On the screen: the canvas's box on whole device pixels, and each device
      // pixel inside one scene pixel exactly that pixel's colour; one that an
      // edge between scene pixels crosses a blend of the two sides (so blends
      // are one device pixel wide at most).
      const [left, top, right, bottom] = ["left", "top", "right", "bottom"].map((side) => shown.canvas[side] * 2);
      assert.ok([left, top, right, bottom].every((v) => Number.isInteger(v)), `the canvas at ${[left, top, right, bottom]} device px`);
      const shot = decodePng(await page.screenshot({ type: "png" }));
      assert.deepEqual([shot.width, shot.height], [width * 2, height * 2]);
      const fx = (right - left) / W, fy = (bottom - top) / H;
      const colour = (sx, sy) => scene.rgba.subarray((sy * W + sx) * 4, (sy * W + sx) * 4 + 3);
      let wrong = 0, blends = 0;
      const examples = [];
      for (let dy = 0; dy < bottom - top; ++dy) {
        const sy0 = Math.floor(dy / fy), sy1 = Math.min(H - 1, Math.floor((dy + 1) / fy - 1e-9));
        for (let dx = 0; dx < right - left; ++dx) {
          const sx0 = Math.floor(dx / fx), sx1 = Math.min(W - 1, Math.floor((dx + 1) / fx - 1e-9));
          const at = ((top + dy) * shot.width + left + dx) * 4, got = shot.rgba.subarray(at, at + 3);
          const sides = [colour(sx0, sy0), colour(sx1, sy0), colour(sx0, sy1), colour(sx1, sy1)];
          const ok = [0, 1, 2].every((c) => {
            const low = Math.min(...sides.map((p) => p[c])), high = Math.max(...sides.map((p) => p[c]));
            return got[c] >= low - 1 && got[c] <= high + 1;
          });
          if (sx0 !== sx1 || sy0 !== sy1) ++blends;
          if (!ok && ++wrong <= 5) examples.push(`${dx},${dy}: ${[...got]} for ${sides.map((p) => [...p].join("/")).join(" ")}`);
        }
      }
      assert.equal(wrong, 0, `device pixels unlike the scene's: ${examples.join("; ")}`);
      assert.ok(blends > 0);
      await done(page);
    });
  }
});

describe("clicks and taps", () => {
  for (const [how, options] of [["a mouse click", {}], ["a tap", { touch: true }],
                                ["a click at ratio 1.5", { ratio: 1.5 }], ["a click at ratio 2", { ratio: 2 }]]) {
    test(`${how} on a sawn window puts one bar back`, async () => {
      const page = await openGame(options);
      const { i, k } = await damagedWindow(page);
      const p = await slotCentre(page, i);
      if (options.touch) await page.touchscreen.tap(p.x, p.y);
      else await page.mouse.click(p.x, p.y);
      await until("the repaired window", async () => (await views(page))[i].k === k + 1);
      await done(page);
    });
  }

  // Fingers as a touch screen reports them (CDP's touch events): each touch
  // point with its id, several at once.
  const touch = async (page) => {
    const session = await page.createCDPSession();
    return (type, points) => session.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  };
  // Steps the held clock until `n` windows, none the prisoner's, have at most `most` bars.
  async function sawnWindows(page, n, most = 5) {
    for (let ticks = 0; ticks < 400; ++ticks) {
      const v = await views(page);
      const sawn = v.map((s, i) => (s && !s.prisoner && s.k <= most ? { i, k: s.k } : null)).filter((s) => s);
      if (sawn.length >= n) return sawn.slice(0, n);
      await step(page);
    }
    throw new Error(`no ${n} sawn windows`);
  }
  // The next animation frame: what the page painted for the events before it.
  const nextFrame = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));

  test("two fingers down together on two sawn windows put two bars back, each within a frame of its finger's lift", needsChromium,
       async () => {
    const page = await openGame({ width: 375, height: 667, ratio: 2, touch: true });
    const send = await touch(page);
    const [a, b] = await sawnWindows(page, 2);
    const [pa, pb] = [await slotCentre(page, a.i), await slotCentre(page, b.i)];
    const finger = (p, id) => ({ x: p.x, y: p.y, id });
    await send("touchStart", [finger(pa, 1), finger(pb, 2)]);
    await send("touchEnd", [finger(pa, 1)]);
    await nextFrame(page);
    assert.deepEqual([(await views(page))[a.i].k, (await views(page))[b.i].k], [a.k + 1, b.k], "the first finger's lift");
    await send("touchEnd", [finger(pb, 2)]);
    await nextFrame(page);
    assert.deepEqual([(await views(page))[a.i].k, (await views(page))[b.i].k], [a.k + 1, b.k + 1], "the second finger's lift");
    // A second finger landing while the first rests; the first lifted last.
    await send("touchStart", [finger(pa, 3)]);
    await send("touchStart", [finger(pb, 4)]);
    await send("touchEnd", [finger(pb, 4)]);
    await send("touchEnd", [finger(pa, 3)]);
    await nextFrame(page);
    const v = await views(page);
    assert.deepEqual([v[a.i].k, v[b.i].k], [Math.min(6, a.k + 2), Math.min(6, b.k + 2)]);
    await done(page);
  });

  test("a double tap counts once; two taps far apart count twice", needsChromium, async () => {
    const page = await openGame({ touch: true });
    // Down to 4 bars or fewer, so that a second bar back would show.
    const [a, b] = await sawnWindows(page, 2, 4);
    const pa = await slotCentre(page, a.i), pb = await slotCentre(page, b.i);
    await page.touchscreen.tap(pa.x, pa.y);
    await page.touchscreen.tap(pa.x, pa.y);
    await page.touchscreen.tap(pb.x, pb.y);
    await painted(page);
    const v = await views(page);
    assert.deepEqual([v[a.i].k, v[b.i].k], [a.k + 1, b.k + 1]);
    await done(page);
  });

  test("a double click counts once", async () => {
    const page = await openGame();
    // A window down to 4 bars or fewer, so that a second bar back would show.
    const { i, k, prisonerAt } = await damagedWindow(page, 4);
    assert.notEqual(i, prisonerAt);
    const p = await slotCentre(page, i);
    await page.mouse.click(p.x, p.y, { count: 2 });
    await painted(page);
    assert.equal((await views(page))[i].k, k + 1);
    await done(page);
  });

  test("the slot's edge pixels count for it, the wall beside them does not", async () => {
    const page = await openGame();
    const { i, k } = await damagedWindow(page);
    const { x, y } = slots[i];
    for (const [px, py] of [[x - 1, y + 30], [x + 30, y - 1], [x + 65, y + 30], [x + 30, y + 65]]) {
      const p = await pointOf(page, px, py);
      await page.mouse.click(p.x, p.y);
    }
    await painted(page);
    assert.equal((await views(page))[i].k, k);
    const edge = await pointOf(page, x + 64, y + 64);
    await page.mouse.click(edge.x, edge.y);
    await until("the repaired window", async () => (await views(page))[i].k === k + 1);
    await done(page);
  });
});

test("keyboard play: Shift changes nothing on the wall, Shift+Right moves as Right does", async () => {
  const page = await openGame();
  await page.keyboard.press("Home");
  const cursor = () => page.evaluate(() => Page.game.cursor_slot());
  assert.equal(await cursor(), 0);
  await page.keyboard.press("ArrowRight");
  assert.equal(await cursor(), 1);
  await pressKey(page, "ArrowRight", "Shift");
  assert.equal(await cursor(), 2, "Shift+Right");
  await pressKey(page, "ArrowLeft", "Shift");
  assert.equal(await cursor(), 1, "Shift+Left");
  await done(page);
});

test("keyboard play: the arrows to a sawn window, Space puts a bar back, not while paused; a mouse press hides the cue", async () => {
  const page = await openGame();
  const { i, k } = await damagedWindow(page);
  // From the first window (Home shows the cue there): down the rows, then
  // along the row (the gate's gap is jumped).
  await page.keyboard.press("Home");
  const row = Math.min(2, Math.floor(i / 6)), along = row < 2 ? i % 6 : i - 12;
  for (let r = 0; r < row; ++r) await page.keyboard.press("ArrowDown");
  for (let c = 0; c < along; ++c) await page.keyboard.press("ArrowRight");
  const pixelAt = async (x, y) => {
    const scene = await readScene(page);
    return [...scene.rgba.subarray((y * W + x) * 4, (y * W + x) * 4 + 3)];
  };
  // The cue: a white ring on the wall, one pixel away from the slot.
  const ring = [slots[i].x - 2, slots[i].y + 30];
  await until("the focus cue", async () => (await pixelAt(...ring)).join() === "255,255,255").catch(async (e) => {
    const state = await page.evaluate(() => [document.activeElement?.tagName, Page.game.cursor_slot()]);
    throw new Error(`${e.message} at window ${i} (focus on ${state[0]}, cursor at ${state[1]}, ring ${await pixelAt(...ring)})`);
  });
  await page.keyboard.press(" ");
  await until("the bar put back", async () => (await views(page))[i].k === k + 1);
  await pressKey(page, "KeyP", "Control");
  await page.keyboard.press(" ");
  await painted(page);
  assert.equal((await views(page))[i].k, k + 1);
  const wall = await pointOf(page, 4, 60);
  await page.mouse.click(wall.x, wall.y);
  await until("the cue gone", async () => (await pixelAt(...ring)).join() === Wall.join());
  await done(page);
});

test("screen readers see 16 window buttons described by their bars; their press puts a bar back", needsChromium, async () => {
  const page = await openGame();
  const buttons = async () => {
    const found = [];
    (function walk(n) {
      if (!n) return;
      if (n.role === "button" && /^Okno /.test(n.name)) found.push([n.name, n.description]);
      (n.children || []).forEach(walk);
    })(await page.accessibility.snapshot());
    return found;
  };
  const start = await buttons();
  assert.deepEqual(start.map(([name]) => name), [...Array(16).keys()].map((i) => `Okno ${i + 1}`));
  assert.deepEqual(start.map(([, d]) => d).sort(), [...Array(15).fill("6 mříží"), "6 mříží, Zdrháček"]);
  const { i, k } = await damagedWindow(page);
  const noun = (n) => (n === 1 ? "mříž" : n >= 2 && n <= 4 ? "mříže" : "mříží");
  await until("the sawn window's description", async () => (await buttons())[i][1] === `${k} ${noun(k)}`);
  await page.$eval(`#slot-${i}`, (b) => b.click());
  await until("the bar put back", async () => (await views(page))[i].k === k + 1);
  await until("its description", async () => (await buttons())[i][1].startsWith(`${k + 1} ${noun(k + 1)}`));
  await done(page);
});

test("a polite live region speaks each change on the wall by the window's name and bars, paced per window, the latest state never lost", async () => {
  const page = await openGame();
  const voice = () => page.$eval("#voice", (v) => ({ role: v.getAttribute("role"), live: v.getAttribute("aria-live"),
                                                    lines: [...v.children].map((p) => p.textContent) }));
  // The wall as first shown is read by whoever looks, not spoken.
  assert.deepEqual(await voice(), { role: "status", live: "polite", lines: [] });
  // Every line spoken from now on, with when.
  await page.evaluate(() => {
    const node = document.getElementById("voice");
    window.spoken = [];
    new MutationObserver(() => window.spoken.push(...[...node.children].map((p) => ({ line: p.textContent, at: performance.now() }))))
      .observe(node, { childList: true });
  });
  const spokenAt = async (line) => (await page.evaluate(() => window.spoken)).find((s) => s.line === line)?.at;
  const noun = (n) => (n === 1 ? "mříž" : n >= 2 && n <= 4 ? "mříže" : "mříží");
  const said = (i, view) => `Okno ${i + 1}: ${view.k} ${noun(view.k)}${view.prisoner ? ", Zdrháček" : ""}`;
  // One tick: the saw at the prisoner's window and his move to another.
  const from = (await views(page)).findIndex((s) => s.prisoner);
  const tickAt = await page.evaluate(() => performance.now());
  await step(page);
  const v = await views(page);
  const to = v.findIndex((s) => s.prisoner);
  assert.notEqual(from, to);
  const [sawn, moved] = await until("the tick spoken", async () => {
    const both = [await spokenAt(said(from, v[from])), await spokenAt(said(to, v[to]))];
    return both.every((at) => at !== undefined) && both;
  });
  console.log(`# the tick's two windows spoken ${(sawn - tickAt).toFixed(1)} and ${(moved - tickAt).toFixed(1)} ms after it`);
  // A bar put back at once: that window has just spoken, so its line waits
  // for its quarter of a second, and then says what it shows then.
  const p = await slotCentre(page, from);
  await page.mouse.click(p.x, p.y);
  const repaired = await until("the repaired window spoken", () => spokenAt(said(from, { k: v[from].k + 1, prisoner: false })));
  // Unpaced, it would speak within a frame; the margin below the quarter is
  // for the browsers' coarse clocks (Firefox rounds performance.now to whole
  // milliseconds, and its timers may fire a little early against it).
  assert.ok(repaired - sawn >= 200, `the window spoke again ${repaired - sawn} ms after it last spoke`);
  await done(page);
});

describe("pause and the modal boxes", () => {
  test("Ctrl+P freezes the scene and takes no clicks; Ctrl+P again resumes", async () => {
    const page = await openGame({ running: true });
    await setSpeed(page, "100");
    await damagedWindow(page);
    await pressKey(page, "KeyP", "Control");
    assert.equal(await pauseCaption(page), "Spustit");
    // The paused frame, once the last tick's redraw is on the canvas; the
    // window to click is one this frame shows sawn.
    await painted(page);
    const still = await readScene(page), frozen = still.rgba;
    const { i, k } = sawnIn(slotViews(still));
    const p = await slotCentre(page, i);
    await page.mouse.click(p.x, p.y);
    await sleep(400);
    assert.ok((await readScene(page)).rgba.equals(frozen), "the scene changed while paused");
    assert.equal((await views(page))[i].k, k);
    await pressKey(page, "KeyP", "Control");
    assert.equal(await pauseCaption(page), "Pauza");
    await until("a tick after the resume", async () => !(await readScene(page)).rgba.equals(frozen));
    await done(page);
  });

  for (const [box, open, title, text, icon, dismiss] of [
    ["help (F1)", (p) => p.keyboard.press("F1"), "Nápověda", /^Nápověda ke hře "Hlídej si svého Zdrháčka"\n\nCílem hry .* okna\.\n\n   Hodně zábavy!$/s, true, (p) => p.keyboard.press("Enter")],
    ["about (menu)", async (p) => {
      await (await p.$$("#menubar .menu"))[1].click();
      await (await p.$$("#menubar .dropdown"))[1].$(".item:nth-child(2)").then((item) => item.click());
    },
     "O programu...", /^O programu "Hlídej si svého Zdrháčka"\n\nAutor: .*\nEmail: .*\nWWW: .*\n\nJediná podobnost s hrou ".*" je v názvu, hra "Hlídej si svého Zdrháčka" je od jiného tvůrce a není rasisticky motivovaná\.$/s,
     false, (p) => p.click(".message-box .box-buttons button")],
  ]) {
    test(`the ${box} box freezes the scene until it is dismissed`, async () => {
      const page = await openGame({ running: true });
      await setSpeed(page, "100");
      await damagedWindow(page);
      await open(page);
      const shown = await until("the box with the focus on OK", async () => {
        const box = await openBox(page);
        return box?.focused === "OK" && box;
      });
      assert.equal(shown.title, title);
      assert.match(shown.text, text);
      assert.equal(shown.icon, icon);
      assert.equal(shown.focused, "OK");
      await painted(page);
      const still = await readScene(page), frozen = still.rgba;
      const { i, k } = sawnIn(slotViews(still));
      // Neither the scene nor the menus take anything meanwhile.
      const p = await slotCentre(page, i);
      await page.mouse.click(p.x, p.y);
      await pressKey(page, "KeyP", "Control");
      await sleep(400);
      assert.ok((await readScene(page)).rgba.equals(frozen), "the scene changed under the box");
      assert.equal((await views(page))[i].k, k);
      await dismiss(page);
      assert.equal(await openBox(page), null);
      assert.equal(await pauseCaption(page), "Pauza");
      await until("a tick after the box", async () => !(await readScene(page)).rgba.equals(frozen));
      await done(page);
    });
  }
});

test("another tab taking the focus changes nothing: the game runs on", async () => {
  const page = await openGame({ running: true });
  const other = await browser.newPage();
  await other.bringToFront();
  const ticks = await page.evaluate(() => Page.clock.ticks);
  await until("a tick while the other tab has the focus", () => page.evaluate((t) => Page.clock.ticks > t, ticks));
  assert.equal(await page.evaluate(() => Page.clock.armed), true);
  await other.close();
  await page.bringToFront();
  assert.equal(await pauseCaption(page), "Pauza");
  await done(page);
});

// Before the page's script runs: the animation frames' callbacks are run by
// one frame callback of the test's, which then, once `window.watchFrames` is
// set, keeps the canvas as the first frame without a modal window shows it.
function watchFrames() {
  const frame = window.requestAnimationFrame.bind(window);
  let queue = [];
  window.requestAnimationFrame = (callback) => {
    if (queue.push(callback) === 1)
      frame((t) => {
        const run = queue;
        queue = [];
        run.forEach((c) => c(t));
        const w = window.watchFrames;
        if (w && !w.shown && !document.querySelector(".dialog")) {
          const c = document.getElementById("scene");
          const all = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
          let s = "";
          for (let i = 0; i < all.length; i += 8192) s += String.fromCharCode(...all.subarray(i, i + 8192));
          w.shown = { rgba: btoa(s), width: c.width, height: c.height };
        }
      });
    return 0;
  };
}

describe("the speed dialog", () => {
  const dialogState = (page) => page.evaluate(() => {
    const d = document.querySelector(".speed-dialog");
    return d && { title: d.querySelector(".caption .title").textContent, text: document.getElementById("txtRychlost").value,
                  value: Number(document.getElementById("hscRychlost").getAttribute("aria-valuenow")),
                  focus: document.activeElement?.id };
  });

  test("typed speed follows on the scroll bar, Escape does nothing, Enter stores and starts a new game", async () => {
    const page = await openGame({ running: true });
    await damagedWindow(page);
    await pressKey(page, "KeyS", "Control");
    await page.waitForSelector(".speed-dialog");
    assert.deepEqual(await dialogState(page), { title: "Nastavení", text: "500", value: 500, focus: "txtRychlost" });
    // The game stands still while the dialog is open.
    assert.equal(await page.evaluate(() => Page.clock.armed), false);
    await painted(page);
    const frozen = (await readScene(page)).rgba;
    await sleep(700);
    assert.ok((await readScene(page)).rgba.equals(frozen), "the scene changed under the dialog");
    const labels = await page.$$eval(".speed label", (ls) => ls.map((l) => l.textContent));
    assert.deepEqual(labels, ["Rychlost pohybu Zdrháčka:", "1 = rychlý", "pomalý = 5000"]);
    // What assistive technology reads: the labels name the controls they stand by.
    const named = await page.evaluate(() => ["hscRychlost", "txtRychlost"].map((id) =>
      document.getElementById(document.getElementById(id).getAttribute("aria-labelledby")).textContent));
    assert.deepEqual(named, ["1 = rychlý", "Rychlost pohybu Zdrháčka:"]);
    // The scroll bar's other end describes it, and its value is read in milliseconds.
    const bar = await page.$eval("#hscRychlost", (b) => [document.getElementById(b.getAttribute("aria-describedby")).textContent,
                                                        b.getAttribute("aria-valuetext")]);
    assert.deepEqual(bar, ["pomalý = 5000", "500 ms"]);
    if (chromium) {
      const controls = [];
      (function walk(n) {
        if (!n) return;
        if (["scrollbar", "textbox"].includes(n.role)) controls.push([n.role, n.name]);
        (n.children || []).forEach(walk);
      })(await page.accessibility.snapshot());
      assert.deepEqual(controls, [["scrollbar", "1 = rychlý"], ["textbox", "Rychlost pohybu Zdrháčka:"]]);
      // (Chromium's tree gives a scroll bar no value text, whatever the page says: the page's attribute is checked above.)
      const session = await page.createCDPSession();
      const { nodes } = await session.send("Accessibility.getFullAXTree");
      await session.detach();
      assert.equal(nodes.find((n) => n.role?.value === "scrollbar").description?.value, "pomalý = 5000");
    }
    await page.$eval("#txtRychlost", (t) => t.select());
    const seen = [];
    for (const ch of "2500") {
      await page.keyboard.type(ch);
      seen.push((await dialogState(page)).value);
    }
    assert.deepEqual(seen, [2, 25, 250, 2500]);
    await page.keyboard.press("Escape");
    assert.ok(await dialogState(page), "Escape closed the dialog");
    // The box takes at most 4 characters.
    await page.keyboard.type("7");
    assert.equal((await dialogState(page)).text, "2500");
    await page.keyboard.press("Enter");
    assert.equal(await dialogState(page), null);
    // A new game, running, every window fully barred.
    await until("the new game", async () => (await views(page)).every((s) => s.k === 6));
    assert.equal(await pauseCaption(page), "Pauza");
    await pressKey(page, "KeyS", "Control");
    await page.waitForSelector(".speed-dialog");
    assert.equal((await dialogState(page)).text, "2500");
    await done(page);
  });

  test("the scroll bar's keys and arrows move by one; a letter puts it at 1; the close box stores", async () => {
    const page = await openGame();
    await pressKey(page, "KeyS", "Control");
    await page.waitForSelector(".speed-dialog");
    await page.focus("#hscRychlost");
    for (const key of ["ArrowRight", "ArrowRight", "PageDown", "ArrowLeft"]) await page.keyboard.press(key);
    assert.deepEqual(await dialogState(page), { title: "Nastavení", text: "502", value: 502, focus: "hscRychlost" });
    assert.equal(await page.$eval("#hscRychlost", (b) => b.getAttribute("aria-valuetext")), "502 ms");
    // Enter on the scroll bar does nothing.
    await page.keyboard.press("Enter");
    assert.ok(await dialogState(page));
    await page.click("#hscRychlost .arrow:first-child");
    assert.equal((await dialogState(page)).value, 501);
    await page.keyboard.press("End");
    assert.equal((await dialogState(page)).text, "5000");
    await page.$eval("#txtRychlost", (t) => t.select());
    await page.focus("#txtRychlost");
    await page.keyboard.type("x");
    assert.deepEqual([(await dialogState(page)).text, (await dialogState(page)).value], ["1", 1]);
    await page.keyboard.press("Backspace");
    await page.keyboard.type("1234");
    await page.click(".speed-dialog .caption .close");
    assert.equal(await dialogState(page), null);
    await pressKey(page, "KeyS", "Control");
    await page.waitForSelector(".speed-dialog");
    assert.equal((await dialogState(page)).text, "1234");
    await done(page);
  });

  // Where the game's rule places it, on screens where the window's frame
  // lands on fractions of a CSS pixel.
  for (const screen of [{ width: 1280, height: 800, ratio: 1 }, { width: 1000, height: 700, ratio: 1.5 },
                        { width: 1100, height: 760, ratio: 1.25 }]) {
    test(`at ${screen.width} x ${screen.height} @ ${screen.ratio} it opens centred over the main window, within 2 px`, async () => {
      const page = await openGame(screen);
      await pressKey(page, "KeyS", "Control");
      await page.waitForSelector(".speed-dialog");
      const [owner, dialog] = await page.evaluate(() => ["#window", ".speed-dialog"].map((s) => {
        const r = document.querySelector(s).getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
      }));
      assert.ok(Math.abs(owner[0] - dialog[0]) <= 2 && Math.abs(owner[1] - dialog[1]) <= 2,
                `the dialog's centre ${dialog} against the window's ${owner}`);
      await page.keyboard.press("Enter");
      await page.waitForSelector(".speed-dialog", { hidden: true });
      await done(page);
    });
  }

  // The first frame the browser shows without the dialog shows the new game
  // its close starts, never the game before it.
  test("the first frame after the dialog closes shows the new game", async () => {
    const page = await openGame({ prepare: (p) => p.evaluateOnNewDocument(watchFrames) });
    await damagedWindow(page);
    await pressKey(page, "KeyS", "Control");
    await page.waitForSelector("#txtRychlost", { visible: true });
    await painted(page);
    await page.evaluate(() => { window.watchFrames = { shown: null }; });
    await page.keyboard.press("Enter");
    await page.waitForSelector(".speed-dialog", { hidden: true });
    const shown = await until("a frame without the dialog", () => page.evaluate(() => window.watchFrames.shown));
    const v = slotViews(sceneOf({ ...shown, rgba: Buffer.from(shown.rgba, "base64") }));
    assert.ok(v.every((s) => s && s.k === 6), `the first frame shows ${JSON.stringify(v)}`);
    await done(page);
  });
});

describe("the speed dialog's keys", () => {
  const box = (page) => page.evaluate(() => {
    const t = document.getElementById("txtRychlost");
    return t && { text: t.value, caret: t.selectionStart, open: !!document.querySelector(".speed-dialog") };
  });

  test("no shortcut key of the game edits the box, and Ctrl+K in it ends the game", async () => {
    const page = await openGame();
    await pressKey(page, "KeyS", "Control");
    await page.waitForSelector(".speed-dialog");
    await page.$eval("#txtRychlost", (t) => t.select());
    await page.keyboard.type("2500");
    for (let i = 0; i < 3; ++i) await page.keyboard.press("ArrowLeft");
    for (const [key, modifier] of [["KeyN", "Control"], ["KeyS", "Control"], ["KeyP", "Control"], ["F1"]]) {
      await pressKey(page, key, modifier);
      assert.deepEqual(await box(page), { text: "2500", caret: 1, open: true }, `${modifier ?? ""} ${key}`);
    }
    assert.equal(await page.evaluate(() => Page.clock.armed), false, "the game runs under the dialog");
    // The box's own keys still edit it.
    await page.keyboard.press("Delete");
    assert.deepEqual(await box(page), { text: "200", caret: 1, open: true });
    // "00" is 0: the scroll bar goes to 1, which the box then shows.
    await page.keyboard.press("Backspace");
    assert.deepEqual(await box(page), { text: "1", caret: 1, open: true });
    await page.keyboard.press("Home");
    await page.keyboard.type("7");
    assert.deepEqual(await box(page), { text: "71", caret: 1, open: true });
    await page.keyboard.press("Home");
    await pressKey(page, "End", "Shift");
    await page.keyboard.type("25");
    assert.deepEqual(await box(page), { text: "25", caret: 2, open: true });
    await pressKey(page, "KeyA", "Control");
    await page.keyboard.type("2500");
    for (let i = 0; i < 3; ++i) await page.keyboard.press("ArrowLeft");
    assert.deepEqual(await box(page), { text: "2500", caret: 1, open: true });
    await pressKey(page, "KeyK", "Control");
    await until("the end", () => page.$eval("#ended", (e) => !e.hidden), 3000);
    assert.equal(await box(page), null, "the dialog is still there");
    assert.equal(await page.evaluate(() => Page.clock.armed), false);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe("the escape and the end", () => {
  test("at 1 ms the escape message comes, over the empty window; Ctrl+K ends the game even then", async () => {
    const page = await openGame({ running: true });
    await setSpeed(page, "1");
    const shown = await until("the escape message", () => openBox(page));
    assert.deepEqual(shown, { title: "Hlídej si svého Zdrháčka", text: "Byl jsi sproštěn funkce, protože ti utekl Zdrháček.",
                              icon: true, focused: "OK" });
    // Under the box, from the next frame on: no prisoner, and the sawn-through window with no bars.
    await until("the escape's redraw under the box", async () => {
      const under = await views(page);
      return under.every((s) => !s.prisoner) && under.filter((s) => s.k === 0).length === 1;
    });
    assert.ok(await openBox(page));
    // Dismissed, a new game starts and at 1 ms the next escape is soon there.
    await page.keyboard.press("Enter");
    await until("the next escape message", () => openBox(page));
    await pressKey(page, "KeyK", "Control");
    await until("the end", () => page.$eval("#ended", (e) => !e.hidden));
    assert.equal(await openBox(page), null);
    assert.equal(await page.$eval("#window", (w) => w.hidden), true);
    assert.equal(await page.evaluate(() => Page.clock.armed), false);
    assert.deepEqual(page.errors, []);
    await done(page);
  });

  test("Ctrl+K ends at once, the page says so and starts again on request", async () => {
    const page = await openGame({ running: true });
    await pressKey(page, "KeyK", "Control");
    assert.equal(await page.$eval("#ended", (e) => e.textContent.trim()), "Hra skončila. Hrát znovu");
    assert.equal(await page.evaluate(() => Page.clock.armed), false);
    const ticks = await page.evaluate(() => Page.clock.ticks);
    await sleep(700);
    assert.equal(await page.evaluate(() => Page.clock.ticks), ticks);
    await Promise.all([page.waitForNavigation(), page.click("#again")]);
    await page.waitForFunction(() => typeof Page !== "undefined" && Page.game.started);
    await until("the new game", async () => (await views(page)).every((v) => v && v.k === 6));
    await done(page);
  });

  test("the window's close button ends it too", async () => {
    const page = await openGame({ running: true });
    await page.click("#window-close");
    assert.equal(await page.$eval("#ended", (e) => e.hidden), false);
    assert.equal(await page.evaluate(() => Page.clock.armed), false);
    await done(page);
  });
});

// --- every screen: resizing, touch, focus and names, loading

// The viewport, the window's and every open modal window's rectangles, and
// the scene's k, read at one moment.
const layoutNow = (page) => page.evaluate(() => {
  const rect = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height }; };
  const c = document.getElementById("scene");
  return {
    width: document.documentElement.clientWidth, height: document.documentElement.clientHeight, ratio: devicePixelRatio,
    window: rect(document.getElementById("window")), canvas: rect(c), k: Math.max(1, Math.floor(c.width / 481)),
    close: rect(document.getElementById("window-close")),
    modals: [...document.querySelectorAll(".dialog")].map((d) => ({ ...rect(d), close: rect(d.querySelector(".close")) })),
  };
});
// Everything whole on screen, and k the largest whole scale at which the window fits.
function checkLayout(l, what) {
  const inside = (r) => r.left >= -0.01 && r.top >= -0.01 && r.right <= l.width + 0.01 && r.bottom <= l.height + 0.01;
  assert.ok(inside(l.window) && inside(l.close), `${what}: the window at ${JSON.stringify(l.window)} in ${l.width} x ${l.height}`);
  for (const m of l.modals) assert.ok(inside(m) && inside(m.close), `${what}: a modal window at ${JSON.stringify(m)} in ${l.width} x ${l.height}`);
  const frameWidth = l.window.width - l.canvas.width, frameHeight = l.window.height - l.canvas.height;
  // (The page keeps two steps of its alignment to device pixels free.)
  const step = alignmentStep(l.ratio), room = [l.width - 2 * step, l.height - 2 * step];
  const fits = (k) => 481 * k / l.ratio + frameWidth <= room[0] + 1e-6 && 322 * k / l.ratio + frameHeight <= room[1] + 1e-6;
  assert.ok(fits(l.k) && !fits(l.k + 1), `${what}: k ${l.k}`);
}

describe("resizing and rotating", () => {
  test("the window, the speed dialog and a message box are laid out again at every size and ratio, and stay whole", async () => {
    const page = await openGame({ width: 800, height: 600, ratio: 2 });
    const sizes = [[800, 600, 2], [600, 800, 2], [412, 915, 2.625], [915, 412, 2.625], [500, 700, 1], [1280, 800, 1.5]];
    const visit = async (what) => {
      for (const [width, height, ratio] of sizes) {
        await page.setViewport({ width, height, deviceScaleFactor: ratio });
        const name = `${what} at ${width} x ${height} @ ${ratio}`;
        // The page lays itself out at the resize event that follows: wait for the layout that holds.
        let last = null;
        await until(name, async () => {
          last = await layoutNow(page);
          try {
            assert.ok(last.width === width && last.ratio === ratio);
            checkLayout(last, name);
            return true;
          } catch {
            return false;
          }
        }).catch(() => checkLayout(last, name));
      }
    };
    await visit("the game");
    await pressKey(page, "KeyS", "Control");
    await page.waitForSelector(".speed-dialog");
    await visit("the speed dialog");
    // Still the dialog it was: the focus in its box, Enter stores.
    assert.equal(await page.evaluate(() => document.activeElement.id), "txtRychlost");
    await page.keyboard.press("Enter");
    await page.waitForSelector(".speed-dialog", { hidden: true });
    await page.keyboard.press("F1");
    await until("the help box", () => openBox(page));
    await visit("the help box");
    await page.keyboard.press("Enter");
    assert.equal(await openBox(page), null);
    await done(page);
  });
});

describe("touch", () => {
  const rects = (page, selectors) => page.evaluate((selectors) => selectors.map((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return { s, x: r.x, y: r.y, width: r.width, height: r.height };
  }), selectors);
  const dialogValue = (page) => page.evaluate(() => [document.getElementById("txtRychlost").value,
                                                     Number(document.getElementById("hscRychlost").getAttribute("aria-valuenow"))]);
  const targets = [".speed-dialog .caption .close", "#hscRychlost .arrow:first-child", "#hscRychlost .arrow:last-child",
                   "#hscRychlost .thumb", "#txtRychlost", "#cmdOk"];

  test("a phone: the speed dialog's targets are a finger's size, its thumb follows a finger, its arrows and trough take taps",
       needsChromium, async () => {
    const page = await openGame({ width: 412, height: 915, ratio: 2.625, touch: true });
    await tap(page, "#menu-0");
    await tap(page, "#menu-0-items .item:nth-child(2)");
    await page.waitForSelector(".speed-dialog");
    checkLayout(await layoutNow(page), "the dialog");
    const small = (await rects(page, targets)).filter((r) => r.width < 40 || r.height < 40);
    assert.deepEqual(small, []);
    assert.equal(await page.$eval("#txtRychlost", (t) => t.inputMode), "numeric");
    // Drag the thumb to either end and to the middle of the trough.
    const drag = async (fraction) => {
      const [thumb, trough] = await rects(page, ["#hscRychlost .thumb", "#hscRychlost .trough"]);
      const from = { x: thumb.x + thumb.width / 2, y: thumb.y + thumb.height / 2 };
      const to = trough.x + thumb.width / 2 + fraction * (trough.width - thumb.width);
      await page.touchscreen.touchStart(from.x, from.y);
      await page.touchscreen.touchMove((from.x + to) / 2, from.y);
      await page.touchscreen.touchMove(to, from.y);
      await page.touchscreen.touchEnd();
    };
    await drag(0);
    await until("the thumb at the left end", async () => (await dialogValue(page)).join() === "1,1");
    await drag(1);
    await until("the thumb at the right end", async () => (await dialogValue(page)).join() === "5000,5000");
    await drag(0.5);
    const [, middle] = await until("the thumb in the middle", async () => {
      const v = await dialogValue(page);
      return Math.abs(v[1] - 2500) < 100 && v;
    });
    // A tap on an arrow moves by one; one on the trough beside the thumb too (the design's large step is 1).
    await tap(page, "#hscRychlost .arrow:last-child");
    await until("one more", async () => (await dialogValue(page))[1] === middle + 1);
    const [thumb, trough] = await rects(page, ["#hscRychlost .thumb", "#hscRychlost .trough"]);
    await page.touchscreen.tap((trough.x + thumb.x) / 2, thumb.y + thumb.height / 2);
    await until("one less", async () => (await dialogValue(page))[1] === middle);
    await tap(page, "#cmdOk");
    await page.waitForSelector(".speed-dialog", { hidden: true });
    await tap(page, "#menu-0");
    await tap(page, "#menu-0-items .item:nth-child(2)");
    await page.waitForSelector(".speed-dialog");
    assert.equal((await dialogValue(page))[0], String(middle));
    await done(page);
  });

  // The dialog on a ratio-2 phone, fingers on its scroll bar (CDP's touch
  // points, several at once), and the scroll bar's value as it moves.
  async function fingersOnTheBar(width, height) {
    const page = await openGame({ width, height, ratio: 2, touch: true });
    await pressKey(page, "KeyS", "Control");
    await page.waitForSelector(".speed-dialog");
    const session = await page.createCDPSession();
    const send = (type, points) => session.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    const value = async () => (await dialogValue(page))[1];
    // Waits for `count` more steps of the value in `direction`, failing on any step the other way.
    const moves = async (direction, count, what) => {
      let last = await value();
      const goal = last + direction * count;
      await until(what, async () => {
        const now = await value();
        assert.ok((now - last) * direction >= 0, `${what}: ${last} to ${now}`);
        last = now;
        return (goal - now) * direction <= 0;
      });
    };
    return { page, send, value, moves };
  }

  test("a held trough keeps its direction across a rotation", needsChromium, async () => {
    const { page, send, moves } = await fingersOnTheBar(375, 667);
    const [thumb, trough] = await rects(page, ["#hscRychlost .thumb", "#hscRychlost .trough"]);
    // Held right of the thumb, at two thirds of the trough: paging up.
    const finger = { x: trough.x + trough.width * 2 / 3, y: thumb.y + thumb.height / 2, id: 1 };
    assert.ok(finger.x > thumb.x + thumb.width);
    await send("touchStart", [finger]);
    await moves(1, 3, "the trough's paging up");
    const before = (await rects(page, [".speed-dialog"]))[0];
    await page.setViewport({ width: 667, height: 375, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    await until("the dialog laid out again", async () => (await rects(page, [".speed-dialog"]))[0].x !== before.x);
    await moves(1, 3, "the trough's paging after the rotation");
    await send("touchEnd", [finger]);
    await done(page);
  });

  test("two arrows held by two fingers each repeat; lifting one leaves the other's", needsChromium, async () => {
    const { page, send, moves } = await fingersOnTheBar(414, 896);
    const [left, right] = await rects(page, ["#hscRychlost .arrow:first-child", "#hscRychlost .arrow:last-child"]);
    const on = (r, id) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2, id });
    await send("touchStart", [on(left, 1), on(right, 2)]);
    await send("touchEnd", [on(right, 2)]);
    await moves(-1, 3, "the left arrow's repeat");
    // The right one pressed again while the left one rests, and the left one lifted.
    await send("touchStart", [on(right, 3)]);
    await send("touchEnd", [on(left, 1)]);
    await moves(1, 3, "the right arrow's repeat");
    await send("touchEnd", [on(right, 3)]);
    await done(page);
  });

  test("a mouse screen keeps the dialog's design places, and the thumb follows a mouse drag", async () => {
    const page = await openGame();
    await pressKey(page, "KeyS", "Control");
    await page.waitForSelector(".speed-dialog");
    const sizes = await rects(page, ["#hscRychlost", "#txtRychlost", "#cmdOk"]);
    assert.deepEqual(sizes.map((r) => [r.width, r.height]), [[161, 17], [33, 19], [57, 25]]);
    const [thumb, trough] = await rects(page, ["#hscRychlost .thumb", "#hscRychlost .trough"]);
    await page.mouse.move(thumb.x + thumb.width / 2, thumb.y + thumb.height / 2);
    await page.mouse.down();
    await page.mouse.move(trough.x, thumb.y + 2, { steps: 4 });
    await page.mouse.up();
    await until("the thumb at the left end", async () => (await dialogValue(page)).join() === "1,1");
    await done(page);
  });

  for (const [how, options] of [["a tap", { touch: true, width: 412, height: 915, ratio: 2.625 }], ["a click", {}]]) {
    test(`at 1 ms ${how} on the window's close box under the escape message ends the game; under the speed dialog it does nothing`,
         options.touch ? needsChromium : {}, async () => {
      const page = await openGame({ ...options, running: true });
      const press = (selector) => (options.touch ? tap(page, selector) : clickOn(page, selector));
      await pressKey(page, "KeyS", "Control");
      await page.waitForSelector(".speed-dialog");
      await press("#window-close");
      assert.ok(await page.$(".speed-dialog"), "the close box closed the dialog");
      assert.equal(await page.$eval("#ended", (e) => e.hidden), true);
      await page.$eval("#txtRychlost", (t) => t.select());
      await page.keyboard.type("1");
      await page.keyboard.press("Enter");
      await until("the escape message", () => openBox(page));
      if (options.touch) {
        // The box's targets are a finger's size too.
        const small = (await rects(page, [".message-box .box-buttons button", ".message-box .caption .close", "#window-close"]))
          .filter((r) => r.width < 40 || r.height < 40);
        assert.deepEqual(small, []);
      }
      await press("#window-close");
      await until("the end", () => page.$eval("#ended", (e) => !e.hidden));
      assert.equal(await openBox(page), null);
      assert.equal(await page.evaluate(() => Page.clock.armed), false);
      await done(page);
    });
  }
});

describe("focus and names", () => {
  // What a screen reader reads: chromium's accessibility tree (CDP).
  async function axTree(page) {
    const session = await page.createCDPSession();
    const { nodes } = await session.send("Accessibility.getFullAXTree");
    await session.detach();
    const value = (v) => (v ? v.value : undefined);
    return nodes.filter((n) => !n.ignored).map((n) => ({
      role: value(n.role), name: value(n.name), description: value(n.description),
      focused: (n.properties || []).some((p) => p.name === "focused" && p.value.value),
      keyshortcuts: value(((n.properties || []).find((p) => p.name === "keyshortcuts") || {}).value),
      expanded: value(((n.properties || []).find((p) => p.name === "expanded") || {}).value),
    }));
  }
  const focused = (page) => page.evaluate(() => {
    const f = document.activeElement;
    return f && (f.id || f.textContent.trim());
  });
  // A window's name and description as its labels give them (for both browsers).
  const labelled = (page, selector) => page.$eval(selector, (d) => ({
    name: document.getElementById(d.getAttribute("aria-labelledby")).textContent,
    description: d.hasAttribute("aria-describedby") ? document.getElementById(d.getAttribute("aria-describedby")).textContent : null,
  }));

  test("Tab to the wall shows the cue at once; the boxes and the dialog are named by their titles and give the focus back", async () => {
    const page = await openGame();
    await pause(page);
    await page.keyboard.press("Tab");
    assert.equal(await focused(page), "slots");
    // The cue around the cursor's window (the first), from this frame on.
    const ring = [slots[0].x - 2, slots[0].y + 30];
    await until("the cue", async () => {
      const scene = await readScene(page);
      return [...scene.rgba.subarray((ring[1] * W + ring[0]) * 4, (ring[1] * W + ring[0]) * 4 + 3)].join() === "255,255,255";
    });
    await page.keyboard.press("F1");
    await until("the help box with the focus on OK", async () => (await openBox(page))?.focused === "OK");
    assert.deepEqual(await labelled(page, ".message-box"), { name: "Nápověda", description: (await openBox(page)).text });
    if (chromium) {
      const box = (await axTree(page)).find((n) => n.role === "alertdialog");
      assert.equal(box.name, "Nápověda");
      assert.match(box.description, /^Nápověda ke hře "Hlídej si svého Zdrháčka"/);
    }
    await page.keyboard.press("Enter");
    assert.equal(await focused(page), "slots");
    await pressKey(page, "KeyS", "Control");
    await page.waitForSelector(".speed-dialog");
    assert.equal((await labelled(page, ".speed-dialog")).name, "Nastavení");
    if (chromium) assert.ok((await axTree(page)).some((n) => n.role === "dialog" && n.name === "Nastavení"));
    await page.keyboard.press("Enter");
    await page.waitForSelector(".speed-dialog", { hidden: true });
    assert.equal(await focused(page), "slots");
    await done(page);
  });

  test("F10 and Alt alone open the menu bar; the focus moves through titles and items and comes back", async () => {
    const page = await openGame();
    await page.keyboard.press("Tab");
    const expanded = () => page.$$eval("#menubar .menu", (ms) => ms.map((m) => m.getAttribute("aria-expanded")).join());
    assert.deepEqual(await page.$$eval("#menubar .menu", (ms) => ms.map((m) => m.getAttribute("aria-haspopup"))), ["menu", "menu"]);
    for (const open of [() => page.keyboard.press("F10"), () => page.keyboard.press("Alt")]) {
      await open();
      assert.equal(await focused(page), "menu-0");
      assert.equal(await expanded(), "false,false");
      await page.keyboard.press("ArrowRight");
      assert.equal(await focused(page), "menu-1");
      await page.keyboard.press("ArrowLeft");
      await page.keyboard.press("ArrowDown");
      assert.equal(await expanded(), "true,false");
      assert.match(await focused(page), /^Nová hra/);
      await page.keyboard.press("ArrowDown");
      assert.match(await focused(page), /^Nastavení\.\.\./);
      if (chromium) {
        const item = (await axTree(page)).filter((n) => n.focused && n.role !== "RootWebArea").pop();
        assert.deepEqual([item.role, item.name, item.keyshortcuts], ["menuitem", "Nastavení...", "Control+S"]);
        assert.ok((await axTree(page)).some((n) => n.role === "menuitem" && n.name === "Hra" && n.expanded === true));
      }
      await page.keyboard.press("Escape");
      assert.equal(await focused(page), "menu-0");
      await page.keyboard.press("Escape");
      assert.equal(await focused(page), "slots");
      assert.equal(await expanded(), "false,false");
    }
    // An item run from the keyboard: its box gives the focus back to the wall, not to the menu.
    await page.keyboard.press("F10");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("ArrowUp");
    assert.match(await focused(page), /^O programu/);
    await page.keyboard.press("Enter");
    await until("the about box", () => openBox(page));
    await page.keyboard.press("Enter");
    assert.equal(await focused(page), "slots");
    await done(page);
  });
});

// Pictures of the page that docs/ keeps, written where ZDRHACEK_SHOTS says (chromium only).
const shotsDir = process.env.ZDRHACEK_SHOTS;
async function keepShot(page, name, element) {
  if (!shotsDir || !chromium) return;
  const clip = element && await page.$eval(element, (e) => {
    const r = e.getBoundingClientRect();
    return { x: Math.max(0, r.left - 8), y: Math.max(0, r.top - 8), width: r.width + 16, height: r.height + 16 };
  });
  await page.screenshot({ path: path.join(shotsDir, name), ...(clip ? { clip } : {}) });
}

describe("forced colours and zoom", () => {
  // A system colour as the browser resolves it now.
  const system = (page, name) => page.evaluate((name) => {
    const probe = document.createElement("div");
    probe.style.color = name;
    document.body.append(probe);
    const value = getComputedStyle(probe).color;
    probe.remove();
    return value;
  }, name);
  const styleOf = (page, selector) => page.$eval(selector, (e) => {
    const c = getComputedStyle(e);
    return { background: c.backgroundColor, color: c.color, outline: c.outlineStyle, outlineColor: c.outlineColor,
             outlineWidth: parseFloat(c.outlineWidth), border: c.borderTopStyle, borderColor: c.borderTopColor };
  });
  const focusedStyle = (page) => page.evaluate(() => {
    const c = getComputedStyle(document.activeElement);
    return { id: document.activeElement.id || document.activeElement.textContent, outline: c.outlineStyle, outlineColor: c.outlineColor };
  });

  test("forced colours: the menus' focus and highlight, the dialog's focus, trough and thumb, a box's OK and the wall's cue in system colours",
       async (t) => {
    // Chromium emulates them on the page (puppeteer's own call knows no
    // forced-colors; the protocol does); Firefox is started in them.
    const contrast = chromium ? null : await launch("firefox", { forcedColours: true });
    t.after(() => contrast?.close());
    const page = await openGame({ width: 640, height: 480, on: contrast || browser });
    if (chromium) {
      const session = await page.createCDPSession();
      await session.send("Emulation.setEmulatedMedia", { features: [{ name: "forced-colors", value: "active" }] });
    }
    assert.equal(await page.evaluate(() => matchMedia("(forced-colors: active)").matches), true);
    const colours = {};
    for (const name of ["Highlight", "HighlightText", "CanvasText", "ButtonText", "Canvas"]) colours[name] = await system(page, name);
    // The menu: the focused title and the focused item highlighted, and outlined.
    await page.keyboard.press("F10");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowDown");
    for (const selector of ["#menu-0", "#menu-0-items .item:nth-child(2)"]) {
      const st = await styleOf(page, selector);
      assert.deepEqual([st.background, st.color], [colours.Highlight, colours.HighlightText], selector);
    }
    assert.deepEqual(await focusedStyle(page), { id: "Nastavení...Ctrl+S", outline: "solid", outlineColor: colours.HighlightText });
    await keepShot(page, "web-forced-colours-menu.png", "#window");
    // The speed dialog: the focus outlined on each of its controls; the trough outlined, the thumb filled.
    await page.keyboard.press("Enter");
    await page.waitForSelector(".speed-dialog");
    for (let i = 0; i < 3; ++i) {
      const f = await focusedStyle(page);
      assert.deepEqual([f.outline, f.outlineColor], ["solid", colours.Highlight], f.id);
      await page.keyboard.press("Tab");
    }
    const trough = await styleOf(page, "#hscRychlost .trough"), thumb = await styleOf(page, "#hscRychlost .thumb");
    assert.deepEqual([trough.border, trough.borderColor], ["solid", colours.CanvasText]);
    assert.equal(thumb.background, colours.ButtonText);
    assert.notEqual(thumb.background, colours.Canvas);
    await page.focus("#hscRychlost");
    await keepShot(page, "web-forced-colours-dialog.png", ".speed-dialog");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Enter");
    await page.waitForSelector(".speed-dialog", { hidden: true });
    // A box: its OK outlined.
    await page.keyboard.press("F1");
    await until("the help box with the focus on OK", async () => (await openBox(page))?.focused === "OK");
    assert.deepEqual(await focusedStyle(page), { id: "OK", outline: "solid", outlineColor: colours.Highlight });
    await keepShot(page, "web-forced-colours-box.png", ".message-box");
    await page.keyboard.press("Enter");
    // The wall's cue: the cursor's window outlined once the keyboard brings the focus there.
    await page.focus("#menubar .menu");
    await page.keyboard.press("Escape");
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press("Tab");
    await page.keyboard.press("ArrowRight");
    const cue = await until("the cue", async () => {
      const st = await styleOf(page, "#slot-1");
      return st.outline !== "none" && st;
    });
    assert.deepEqual([cue.outline, cue.outlineColor], ["solid", colours.Highlight]);
    assert.equal((await styleOf(page, "#slot-0")).outline, "none");
    // A mouse press in the scene hides it, as it hides the scene's own.
    const wall = await pointOf(page, 4, 60);
    await page.mouse.click(wall.x, wall.y);
    await until("the cue gone", async () => (await styleOf(page, "#slot-1")).outline === "none");
    await done(page);
  });

  for (const [width, height, ratio] of [[640, 400, 2], [320, 200, 4]]) {
    test(`zoom ${ratio * 100} % (${width} x ${height} CSS px): the window no wider than its scene, a box's caption and OK in view`, async () => {
      const page = await openGame({ width, height, ratio });
      const l = await layoutNow(page);
      assert.ok(l.window.width <= l.canvas.width + 2 + 0.01, `the window ${l.window.width} px wide about a scene of ${l.canvas.width}`);
      checkLayout(l, "the game");
      if (ratio === 4) await keepShot(page, "web-zoom-400.png");
      await page.keyboard.press("F1");
      await until("the help box", () => openBox(page));
      const box = await page.evaluate(() => ["caption", "box-buttons button"].map((part) => {
        const r = document.querySelector(`.message-box .${part}`).getBoundingClientRect();
        return { part, top: r.top, bottom: r.bottom, left: r.left, right: r.right };
      }));
      const outside = box.filter((r) => r.top < -0.01 || r.left < -0.01 || r.bottom > height + 0.01 || r.right > width + 0.01);
      assert.deepEqual(outside, []);
      // The text is what scrolls, when it must.
      const text = await page.$eval(".message-box .box-body", (b) => ({ scrolls: b.scrollHeight > b.clientHeight, overflow: getComputedStyle(b).overflowY }));
      assert.equal(text.overflow, "auto");
      if (ratio === 4) {
        assert.ok(text.scrolls);
        await keepShot(page, "web-zoom-400-box.png");
      }
      await page.keyboard.press("Enter");
      await done(page);
    });
  }
});

describe("loading", () => {
  test("keys, clicks and taps before the game is ready are ignored, without errors", async () => {
    // The wasm is held back until the test lets it go.
    const page = await newPage({ prepare: (p) => p.evaluateOnNewDocument(() => {
      const instantiate = WebAssembly.instantiate.bind(WebAssembly);
      window.releaseGame = null;
      WebAssembly.instantiate = (...args) => new Promise((resolve, reject) => {
        window.releaseGame = () => instantiate(...args).then(resolve, reject);
      });
    }) });
    await page.goto(pageUrl);
    await page.waitForFunction(() => typeof window.releaseGame === "function");
    for (const [key, modifier] of [["KeyS", "Control"], ["F1"], ["F10"], ["ArrowRight"], [" "], ["KeyH", "Alt"], ["Alt"], ["Enter"]])
      await pressKey(page, key, modifier);
    for (const [x, y] of [[400, 300], [300, 200], [100, 30], [790, 10]]) await page.mouse.click(x, y);
    await page.evaluate(() => {
      for (const id of ["scene", "window-close", "menubar", "slots"]) document.getElementById(id).click();
    });
    assert.equal(await page.evaluate(() => Page.game.started), false);
    await page.evaluate(() => window.releaseGame());
    await page.waitForFunction(() => Page.game.started);
    await until("the first paint", async () => (await views(page)).every((v) => v && v.k === 6));
    // Nothing of it reached the game: no box, no dialog, the game running.
    assert.equal(await openBox(page), null);
    assert.equal(await page.$(".speed-dialog"), null);
    assert.equal(await pauseCaption(page), "Pauza");
    await done(page);
  });

  // The page's one line where its script cannot run, and the static title;
  // nothing of the window. The line is in the HTML, so it shows with no
  // script and no style at all.
  const needs = "Hra potřebuje JavaScript a WebAssembly. Tento prohlížeč je nemá, má je vypnuté, nebo je této stránce nedovoluje.";
  const cannotRun = [
    { name: "without WebAssembly", prepare: (p) => p.evaluateOnNewDocument(() => { delete window.WebAssembly; }) },
    { name: "without JavaScript", prepare: (p) => p.setJavaScriptEnabled(false) },
    // Served under a strict policy: the inline script and style are refused.
    { name: "under default-src 'self'", policy: "default-src 'self'" },
    // The script may run, but the policy refuses to compile WebAssembly.
    { name: "under a policy that refuses WebAssembly", policy: "default-src 'self'; script-src 'self' 'unsafe-inline'",
      failsToStart: true },
  ];
  for (const how of cannotRun)
    test(`the single file ${how.name} shows the title and one Czech line saying what the game needs`,
         { skip: !chromium && how.name === "without JavaScript" && "Firefox ESR's WebDriver BiDi has no emulation.setScriptingEnabled" }, async () => {
      const server = how.policy && await serveStatic(pagePath, { headers: { "Content-Security-Policy": how.policy } });
      try {
        const page = await newPage({ prepare: how.prepare });
        await page.goto(server ? server.url : pageUrl);
        if (how.failsToStart) await until("the game's failed start", () => page.evaluate(() => !document.getElementById("needs").hidden));
        // Read through the DevTools protocol, which works with the page's JavaScript off.
        const shown = await page.evaluate(() => {
          const line = document.getElementById("needs"), r = line.getBoundingClientRect();
          return { title: document.title, text: line.textContent, onScreen: r.height > 0 && r.top >= 0 && r.bottom <= innerHeight,
                   window: getComputedStyle(document.getElementById("desktop")).display };
        });
        assert.deepEqual(shown, { title: "Hlídej si svého Zdrháčka", text: needs, onScreen: true, window: "none" });
        // The refusals are the page's errors here (Firefox reports the policy's as errors too).
        if (how.policy) page.errors.length = 0;
        await done(page);
      } finally {
        server?.close();
      }
    });

  test("the single file stays under 600 KB; once the game runs, its line is gone", async () => {
    assert.ok(fs.statSync(pagePath).size < 600 * 1000, `${fs.statSync(pagePath).size} bytes`);
    const page = await openGame();
    assert.equal(await page.$eval("#needs", (e) => getComputedStyle(e).display), "none");
    await done(page);
  });

  test("served over http the page asks for nothing but itself: its icon, the program's 32 px one, is inside", async () => {
    const server = await serve({ "/zdrhacek.html": pagePath });
    try {
      const page = await openGame({ url: `${server.url}/zdrhacek.html` });
      const icon = await page.evaluate(() => new Promise((resolve) => {
        const link = document.querySelector("link[rel=icon]"), image = new Image();
        image.onload = () => resolve([link.href.slice(0, 22), image.naturalWidth, image.naturalHeight]);
        image.onerror = () => resolve([link.href.slice(0, 22)]);
        image.src = link.href;
      }));
      assert.deepEqual(icon, ["data:image/png;base64,", 32, 32]);
      // It plays as from disk.
      const { i, k } = await damagedWindow(page);
      const p = await slotCentre(page, i);
      await page.mouse.click(p.x, p.y);
      await until("the repaired window", async () => (await views(page))[i].k === k + 1);
      assert.deepEqual(server.requests, ["/zdrhacek.html"]);
      await done(page);
    } finally {
      server.close();
    }
  });
});

// The hosted folder on a plain static server with the policy of docs/web.md.
describe("the hosted folder", () => {
  const hostedDir = process.env.ZDRHACEK_HOSTED_DIR;
  const serveHosted = (root = hostedDir) => serveStatic(root, { headers: { "Content-Security-Policy": contentSecurityPolicy } });
  // Policy violations and whether the wasm was compiled while it downloaded, recorded from the page's start.
  const watchPage = (p) => p.evaluateOnNewDocument(() => {
    window.violations = [];
    document.addEventListener("securitypolicyviolation", (e) => window.violations.push(`${e.violatedDirective} ${e.blockedURI}`));
    const streaming = WebAssembly.instantiateStreaming;
    window.streamed = 0;
    WebAssembly.instantiateStreaming = (...args) => streaming.apply(WebAssembly, args).then((r) => { ++window.streamed; return r; });
  });
  // The game runs: a click puts a bar back on a sawn window.
  async function plays(page) {
    const { i, k } = await damagedWindow(page);
    const p = await slotCentre(page, i);
    await page.mouse.click(p.x, p.y);
    await until("the repaired window", async () => (await views(page))[i].k === k + 1);
  }
  const workerReady = (page) => page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return (await caches.keys()).length;
  });
  // A copy of the folder as a new version: its start script marks the page,
  // and its service worker has another version, as a new build's has.
  function newVersion() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zdrhacek-hosted-"));
    fs.cpSync(hostedDir, dir, { recursive: true });
    fs.appendFileSync(path.join(dir, "start.js"), 'document.documentElement.dataset.build = "new";\n');
    const worker = path.join(dir, "service_worker.js");
    fs.writeFileSync(worker, fs.readFileSync(worker, "utf8").replace(/const version = "([^"]*)"/, 'const version = "$1-new"'));
    return dir;
  }

  // The wasm is compiled while it downloads where the host sends its type,
  // else once it is in; a policy that refuses WebAssembly leaves the line.
  const hosts = [
    { name: "under the policy it plays with no violation, its wasm compiled while it downloads", streamed: 1 },
    { name: "with the wasm sent as application/octet-stream it plays, compiled once it is in", streamed: 0,
      types: { ".wasm": "application/octet-stream" } },
    { name: "under a policy that refuses WebAssembly it shows the Czech line",
      policy: "default-src 'self'; style-src 'self'; img-src 'self' data:" },
  ];
  for (const host of hosts)
    test(host.name, async () => {
      const server = await serveStatic(hostedDir, { types: host.types,
                                                    headers: { "Content-Security-Policy": host.policy || contentSecurityPolicy } });
      try {
        if (host.policy) {
          const page = await newPage();
          await page.goto(server.url);
          await until("the line", () => page.evaluate(() => !document.getElementById("needs").hidden));
          assert.equal(await page.$eval("#desktop", (e) => getComputedStyle(e).display), "none");
          page.errors.length = 0; // the refusal
          await done(page);
          return;
        }
        const page = await openGame({ url: server.url, prepare: watchPage });
        await plays(page);
        assert.deepEqual(await page.evaluate(() => ({ violations: window.violations, streamed: window.streamed,
                                                      title: document.title, line: getComputedStyle(document.getElementById("needs")).display })),
                         { violations: [], streamed: host.streamed, title: "Hlídej si svého Zdrháčka", line: "none" });
        for (const file of ["/", "/page.css", "/start.js", "/zdrhacek.js", "/zdrhacek.wasm"])
          assert.ok(server.requests.includes(file), `${file} asked for`);
        await done(page);
      } finally {
        server.close();
      }
    });

  // Opened from disk it needs a browser that lets a page read the files beside it.
  test(`opened from disk it ${chromium ? "shows the Czech line (chromium refuses the wasm's fetch)" : "plays"}`, async () => {
    const page = await newPage();
    await page.goto(pathToFileURL(path.join(hostedDir, "index.html")).href);
    if (chromium) {
      await until("the line", () => page.evaluate(() => !document.getElementById("needs").hidden));
      assert.equal(await page.$eval("#desktop", (e) => getComputedStyle(e).display), "none");
      page.errors.length = 0; // the refused fetch
    } else {
      await page.waitForFunction(() => typeof Page !== "undefined" && Page.game.started);
    }
    await done(page);
  });

  test("can be installed: the manifest and its icons, the program's own picture at 192, 512 and maskable", needsChromium, async () => {
    const server = await serveHosted();
    try {
      const page = await openGame({ url: server.url });
      await workerReady(page);
      const cdp = await page.createCDPSession();
      assert.deepEqual((await cdp.send("Page.getInstallabilityErrors")).installabilityErrors, []);
      const manifest = await cdp.send("Page.getAppManifest");
      assert.deepEqual(manifest.errors, []);
      assert.equal(JSON.parse(manifest.data).name, "Hlídej si svého Zdrháčka");
      // Each icon against the 32 px one enlarged by whole factors; the maskable
      // one's margin (the desktop's colour) around the picture, which stays
      // inside the circle of 4/5 of the side that a mask keeps.
      const mismatches = await page.evaluate(async () => {
        const pixels = async (src) => {
          const image = new Image();
          image.src = src;
          await image.decode();
          const c = new OffscreenCanvas(image.naturalWidth, image.naturalHeight), g = c.getContext("2d");
          g.drawImage(image, 0, 0);
          return { size: image.naturalWidth, data: g.getImageData(0, 0, c.width, c.height).data };
        };
        const small = await pixels(document.querySelector("link[rel=icon]").href);
        const out = [];
        for (const [file, size, factor] of [["icon-192.png", 192, 6], ["icon-512.png", 512, 16], ["icon-maskable-512.png", 512, 9]]) {
          const icon = await pixels(file), margin = (size - 32 * factor) / 2;
          if (icon.size !== size) { out.push(`${file}: ${icon.size} px`); continue; }
          let wrong = 0;
          for (let y = 0; y < size; ++y)
            for (let x = 0; x < size; ++x) {
              const sx = Math.floor((x - margin) / factor), sy = Math.floor((y - margin) / factor);
              const inside = sx >= 0 && sy >= 0 && sx < 32 && sy < 32;
              const want = inside ? [...small.data.subarray((sy * 32 + sx) * 4, (sy * 32 + sx) * 4 + 3)] : [0x3a, 0x6e, 0xa5];
              const at = (y * size + x) * 4;
              if (want.some((v, i) => icon.data[at + i] !== v)) ++wrong;
              if (margin > 0 && inside && Math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) > 0.4 * size) ++wrong;
            }
          if (wrong) out.push(`${file}: ${wrong} pixels`);
        }
        return out;
      });
      assert.deepEqual(mismatches, []);
      await done(page);
    } finally {
      server.close();
    }
  });

  test("after one visit it plays offline, and a new version served replaces the old one", async () => {
    let server = await serveHosted();
    const port = new URL(server.url).port, update = newVersion();
    try {
      const first = await openGame({ url: server.url });
      assert.equal(await workerReady(first), 1);
      await done(first);
      // Offline: nothing answers at the game's address.
      server.close();
      const offline = await openGame({ url: server.url });
      await plays(offline);
      await done(offline);
      // The new version, at the same address: the visit that finds it still
      // plays the copy it has; the new one takes over in the background and
      // the next start is the new version, the old copy gone.
      server = await serveStatic(update, { port: Number(port), headers: { "Content-Security-Policy": contentSecurityPolicy } });
      const finding = await openGame({ url: server.url });
      await until("the new version's copy alone", () => finding.evaluate(async () => {
        const names = await caches.keys();
        return names.length === 1 && names[0].endsWith("-new");
      }));
      await done(finding);
      const renewed = await openGame({ url: server.url });
      assert.equal(await renewed.evaluate(() => document.documentElement.dataset.build), "new");
      await plays(renewed);
      await done(renewed);
    } finally {
      server.close();
      fs.rmSync(update, { recursive: true, force: true });
    }
  });
});
