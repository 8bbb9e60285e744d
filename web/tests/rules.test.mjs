// The rules the page shares with the desktop front ends through the main
// window's core, in headless chromium: a held Space puts back one bar, a close
// of the window under the speed dialog does nothing, and a return to the page
// while the dialog is open keeps what was typed.
//
// ZDRHACEK_WEB_PAGE is the built page.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { pathToFileURL } from "node:url";
import { launch } from "./browser.mjs";

const pagePath = process.env.ZDRHACEK_WEB_PAGE;
assert.ok(pagePath, "set ZDRHACEK_WEB_PAGE");

const until = async (what, check, ms = 30000) => {
  const end = Date.now() + ms;
  for (let looks = 1; ; ++looks) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end && looks >= 2) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 20));
  }
};

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

async function openGame() {
  const page = await browser.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  await page.setViewport({ width: 800, height: 600 });
  await page.goto(pathToFileURL(pagePath).href);
  await page.waitForFunction(() => typeof Module !== "undefined" && Module.calledRun);
  return page;
}

async function openSpeedDialog(page) {
  await page.keyboard.down("Control");
  await page.keyboard.press("KeyS");
  await page.keyboard.up("Control");
  await page.waitForSelector("#txtRychlost", { visible: true });
}

test("a held Space puts back one bar; held arrows move on", async () => {
  const page = await openGame();
  // A faster clock, so that some window soon has few bars.
  await openSpeedDialog(page);
  await page.$eval("#txtRychlost", (t) => t.select());
  await page.keyboard.type("50");
  await page.keyboard.press("Enter");
  await page.waitForSelector(".speed-dialog", { hidden: true });
  // Within one task of the page no tick can come between the keys: the bars
  // are read before and after from the game itself.
  const result = await until("a window with at most 4 bars", () => page.evaluate(() => {
    const bars = (i) => UTF8ToString(Module._zdrhacek_slot_description(i));
    if (Module._zdrhacek_modal()) return null;
    let slot = -1;
    for (let i = 0; i < 16 && slot < 0; ++i)
      if (!bars(i).includes(",") && parseInt(bars(i)) <= 4) slot = i;
    if (slot < 0) return null;
    Module._zdrhacek_slot_focus(slot);
    const before = parseInt(bars(slot));
    const key = (key, repeat) => document.body.dispatchEvent(new KeyboardEvent("keydown", { key, repeat, bubbles: true, cancelable: true }));
    key(" ", false);
    for (let i = 0; i < 4; ++i) key(" ", true);
    const after = parseInt(bars(slot));
    const from = Module._zdrhacek_cursor_slot();
    key("Home", false);
    const home = Module._zdrhacek_cursor_slot();
    key("ArrowRight", false);
    key("ArrowRight", true);
    return { before, after, moved: Module._zdrhacek_cursor_slot() - home, from };
  }));
  assert.equal(result.after, result.before + 1, "one press and four repeats: one bar");
  assert.equal(result.moved, 2);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the window's close button under the speed dialog does nothing", async () => {
  const page = await openGame();
  await openSpeedDialog(page);
  await page.evaluate(() => document.getElementById("window-close").click());
  assert.equal(await page.$eval("#ended", (e) => e.hidden), true, "the game ended under the dialog");
  assert.ok(await page.$(".speed-dialog"), "the dialog went");
  await page.keyboard.press("Enter");
  await page.waitForSelector(".speed-dialog", { hidden: true });
  // Without the dialog the close button ends the game, as always.
  await page.evaluate(() => document.getElementById("window-close").click());
  assert.equal(await page.$eval("#ended", (e) => e.hidden), false);
  await page.close();
});

test("type, go to another tab and back, type again: the text typed is kept", async () => {
  const page = await openGame();
  await openSpeedDialog(page);
  await page.keyboard.type("25");
  assert.equal(await page.$eval("#txtRychlost", (t) => t.value), "25");
  const other = await browser.newPage();
  await other.bringToFront();
  await page.bringToFront();
  await page.evaluate(() => { window.dispatchEvent(new Event("blur")); window.dispatchEvent(new Event("focus")); });
  await page.keyboard.type("00");
  assert.equal(await page.$eval("#txtRychlost", (t) => t.value), "2500");
  await page.keyboard.press("Enter");
  await page.waitForSelector(".speed-dialog", { hidden: true });
  // Stored: the next opening shows it.
  await openSpeedDialog(page);
  assert.equal(await page.$eval("#txtRychlost", (t) => t.value), "2500");
  await other.close();
  await page.close();
});
