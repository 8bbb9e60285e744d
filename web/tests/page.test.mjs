// The web front end in a real browser: the built zdrhacek.html, opened from
// disk in Debian's headless chromium, played with the mouse, the touch screen
// and the keyboard, and read back from its canvas and its dialogs.
//
// ZDRHACEK_WEB_PAGE is the built page, ZDRHACEK_SCENE_REFERENCE the tool that
// gives the desktop's pixels (scene_reference.cpp). ZDRHACEK_SCREENSHOT, when
// set, is where the README's picture of the page is written.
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
import { after, before, describe, test } from "node:test";
import { pathToFileURL } from "node:url";
import { launch, serve } from "./browser.mjs";

const pagePath = process.env.ZDRHACEK_WEB_PAGE;
const referenceTool = process.env.ZDRHACEK_SCENE_REFERENCE;
assert.ok(pagePath && referenceTool, "set ZDRHACEK_WEB_PAGE and ZDRHACEK_SCENE_REFERENCE");
const pageUrl = pathToFileURL(pagePath).href;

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

// Waits for `check` to hold, looking at least twice, so that one slow look on a
// busy machine cannot use up the time.
const until = async (what, check, ms = 30000) => {
  const end = Date.now() + ms;
  for (let looks = 1; ; ++looks) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end && looks >= 2) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 20));
  }
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); fs.rmSync(referenceDir, { recursive: true, force: true }); });

// Before the page's script runs: when the page makes its `Page` object, its
// clock is wrapped so that arming it only records the interval while the
// test holds it (window.testClock).
function holdClock() {
  let page;
  Object.defineProperty(window, "Page", { configurable: true, get: () => page, set(value) {
    page = value;
    const clock = value.clock, arm = clock.arm.bind(clock), disarm = clock.disarm.bind(clock);
    const state = { held: true, armed: false, interval: 0 };
    clock.arm = (ms) => { state.armed = true; state.interval = ms; if (!state.held) arm(ms); };
    clock.disarm = () => { state.armed = false; disarm(); };
    window.testClock = {
      get armed() { return state.armed; },
      get held() { return state.held; },
      run() { state.held = false; if (state.armed) arm(state.interval); },
    };
  } });
}

async function openGame({ ratio = 1, touch = false, width = 800, height = 600, url = pageUrl, running = false } = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.errors = errors;
  await page.evaluateOnNewDocument(holdClock);
  await page.setViewport({ width, height, deviceScaleFactor: ratio, hasTouch: touch, isMobile: touch });
  await page.bringToFront();
  await page.goto(url);
  await page.waitForFunction(() => typeof Module !== "undefined" && Module.calledRun);
  await until("the first paint", async () => (await views(page)).every((v) => v));
  if (running) await runClock(page);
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
  await page.evaluate(() => { if (window.testClock.armed) Module._zdrhacek_tick(); });
  await painted(page);
}

// The CSS point at the middle of scene pixel (x, y), by the placement rule.
async function pointOf(page, x, y) {
  return page.evaluate((x, y) => {
    const c = document.getElementById("scene"), r = c.getBoundingClientRect();
    const k = Math.max(1, Math.floor(c.width / 481));
    const ox = Math.floor((c.width - 481 * k) / 2), oy = Math.floor((c.height - 322 * k) / 2);
    return { x: r.left + (ox + (x + 0.5) * k) * r.width / c.width, y: r.top + (oy + (y + 0.5) * k) * r.height / c.height };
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

const pauseCaption = (page) => page.$eval("#menubar", (m) => [...m.querySelectorAll(".item > span:first-child")][2].textContent);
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
test("the page's picture", { skip: !process.env.ZDRHACEK_SCREENSHOT }, async () => {
  const page = await openGame();
  await page.screenshot({ path: process.env.ZDRHACEK_SCREENSHOT, clip: await page.$eval("#window", (w) => {
    const r = w.getBoundingClientRect();
    return { x: r.left - 12, y: r.top - 12, width: r.width + 24, height: r.height + 24 };
  }) });
  assert.ok(fs.statSync(process.env.ZDRHACEK_SCREENSHOT).size > 0);
  await page.close();
});

describe("the window", () => {
  test("title, caption and the menu bar with its captions, access keys and shortcuts", async () => {
    const page = await openGame();
    assert.equal(await page.title(), "Hlídej si svého Zdrháčka");
    assert.equal(await page.$eval("#window-title", (t) => t.textContent), "Hlídej si svého Zdrháčka");
    const menus = await page.$$eval("#menubar .menu", (ms) => ms.map((m) => [m.textContent, m.querySelector("u")?.textContent]));
    assert.deepEqual(menus, [["Hra", "H"], ["Nápověda", "v"]]);
    const items = await page.$$eval("#menubar .item", (is) => is.map((i) => [i.firstChild.textContent, i.querySelector("u")?.textContent, i.lastChild.textContent]));
    assert.deepEqual(items, [["Nová hra", "N", "Ctrl+N"], ["Nastavení...", "s", "Ctrl+S"], ["Pauza", "P", "Ctrl+P"],
                             ["Konec", "K", "Ctrl+K"], ["Nápověda", "N", "F1"], ["O programu...", "O", ""]]);
    // Alt with an access key opens its menu; the item's letter runs it.
    await pressKey(page, "KeyV", "Alt");
    assert.equal(await page.$$eval(".dropdown", (ds) => ds.map((d) => !d.hidden).join()), "false,true");
    await page.keyboard.press("KeyO");
    assert.equal((await until("the about box", () => openBox(page))).title, "O programu...");
    await page.keyboard.press("Enter");
    assert.equal(await openBox(page), null);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  for (const ratio of [1, 1.5, 2]) {
    test(`the start scene equals the desktop's to the pixel at device pixel ratio ${ratio}`, async () => {
      const page = await openGame({ ratio });
      // One read of every device pixel; the views and the comparison both come from it.
      const canvas = await readCanvas(page);
      const scene = sceneOf(canvas);
      assert.equal(scene.k, Math.floor(ratio));
      assert.deepEqual([canvas.width, canvas.height], [Math.round(W * ratio), Math.round(H * ratio)]);
      const v = slotViews(scene);
      // A new game: every window fully barred, the prisoner at one of them.
      assert.equal(v.filter((s) => s.prisoner).length, 1);
      assert.ok(v.every((s) => s.k === 6));
      const want = composedScene(v);
      // Every device pixel: the scene's in k x k blocks, the margins sky
      // beside and above the sky strip and wall elsewhere.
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
      // The canvas is shown one canvas pixel per device pixel, and smoothing-free.
      const shown = await page.$eval("#scene", (c) => [c.getBoundingClientRect().width * devicePixelRatio, c.width, getComputedStyle(c).imageRendering]);
      assert.ok(Math.abs(shown[0] - shown[1]) < 1, `canvas ${shown[1]} px shown over ${shown[0]} device px`);
      assert.equal(shown[2], "pixelated");
      await page.close();
    });
  }

  test("a phone in portrait gets the whole scene at a smaller whole number", async () => {
    // 390 CSS px at ratio 3 is 1170 device px: the scene at 2 x 2 fits, at 3 x 3 it would not.
    const page = await openGame({ ratio: 3, touch: true, width: 390, height: 844 });
    const scene = await readScene(page);
    assert.deepEqual([scene.k, scene.width, scene.height], [2, 962, 644]);
    const right = await page.$eval("#scene", (c) => c.getBoundingClientRect().right);
    assert.ok(right <= 390, `the scene reaches ${right} of 390 px`);
    assert.equal(slotViews(scene).filter((s) => s.prisoner).length, 1);
    await page.close();
  });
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
      await page.close();
    });
  }

  test("a double click counts once", async () => {
    const page = await openGame();
    // A window down to 4 bars or fewer, so that a second bar back would show.
    const { i, k, prisonerAt } = await damagedWindow(page, 4);
    assert.notEqual(i, prisonerAt);
    const p = await slotCentre(page, i);
    await page.mouse.click(p.x, p.y, { count: 2 });
    await painted(page);
    assert.equal((await views(page))[i].k, k + 1);
    await page.close();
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
    await page.close();
  });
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
    const state = await page.evaluate(() => [document.activeElement?.tagName, Module._zdrhacek_cursor_slot()]);
    throw new Error(`${e.message} at window ${i} (focus on ${state[0]}, cursor at ${state[1]}, ring ${await pixelAt(...ring)})`);
  });
  await page.keyboard.press("Space");
  await until("the bar put back", async () => (await views(page))[i].k === k + 1);
  await pressKey(page, "KeyP", "Control");
  await page.keyboard.press("Space");
  await painted(page);
  assert.equal((await views(page))[i].k, k + 1);
  const wall = await pointOf(page, 4, 60);
  await page.mouse.click(wall.x, wall.y);
  await until("the cue gone", async () => (await pixelAt(...ring)).join() === Wall.join());
  await page.close();
});

test("screen readers see 16 window buttons described by their bars; their press puts a bar back", async () => {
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
  await page.close();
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
    await page.close();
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
      await page.close();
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
  await page.close();
});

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
    const controls = [];
    (function walk(n) {
      if (!n) return;
      if (["scrollbar", "textbox"].includes(n.role)) controls.push([n.role, n.name]);
      (n.children || []).forEach(walk);
    })(await page.accessibility.snapshot());
    assert.deepEqual(controls, [["scrollbar", "1 = rychlý"], ["textbox", "Rychlost pohybu Zdrháčka:"]]);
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
    await page.close();
  });

  test("the scroll bar's keys and arrows move by one; a letter puts it at 1; the close box stores", async () => {
    const page = await openGame();
    await pressKey(page, "KeyS", "Control");
    await page.waitForSelector(".speed-dialog");
    await page.focus("#hscRychlost");
    for (const key of ["ArrowRight", "ArrowRight", "PageDown", "ArrowLeft"]) await page.keyboard.press(key);
    assert.deepEqual(await dialogState(page), { title: "Nastavení", text: "502", value: 502, focus: "hscRychlost" });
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
    await page.close();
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
    await page.waitForFunction(() => Module.calledRun);
    await until("the new game", async () => (await views(page)).every((v) => v && v.k === 6));
    await page.close();
  });

  test("the window's close button ends it too", async () => {
    const page = await openGame({ running: true });
    await page.click("#window-close");
    assert.equal(await page.$eval("#ended", (e) => e.hidden), false);
    assert.equal(await page.evaluate(() => Page.clock.armed), false);
    await page.close();
  });

  test("served from 127.0.0.1 it plays as from disk", async () => {
    const server = await serve({ "/zdrhacek.html": pagePath });
    try {
      const page = await openGame({ url: `${server.url}/zdrhacek.html` });
      const { i, k } = await damagedWindow(page);
      const p = await slotCentre(page, i);
      await page.mouse.click(p.x, p.y);
      await until("the repaired window", async () => (await views(page))[i].k === k + 1);
      await page.close();
    } finally {
      server.close();
    }
  });
});
