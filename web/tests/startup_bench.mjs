// The web game's start-up and peak memory in headless chromium, beside its baselines.
//
// Usage: node startup_bench.mjs GAME_HTML HOSTED_DIR [--quick] [--rounds N]
//
// Start-up is the time from the navigation's start to the first animation
// frame after the scene's canvas first has pixels, warm (the page again in a
// tab that has had it: the browser's caches, and for the hosted folder its
// service worker's copy) and cold (a fresh browser context with empty caches
// and a renderer of its own: a first visit). Peak memory is that of the
// processes the cold context started. Three pages, served from 127.0.0.1 by
// the plain static server (the hosted folder under its policy):
//   - the single file (zdrhacek.html);
//   - the hosted folder (index.html, zdrhacek.js, zdrhacek.wasm streamed);
//   - a bare page of the single file's size: bare_window.html (a menu bar and
//     a 481 x 322 canvas painted as soon as its script runs, as the game
//     paints at its start) carrying a blob of base64 text in a <template>
//     before its script, as the single file carries its game script.
// The rounds interleave the three (bare, single, hosted, bare, ...), so that
// a machine shared with other work slows all of them alike; each figure is
// the median over the rounds (least..greatest). Figures only; nothing fails
// on a goal.
import crypto from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { browserPeakMemory, launch } from "./browser.mjs";
import { line } from "./figures.mjs";
import { contentSecurityPolicy, serveStatic } from "../serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const [game, hostedDir] = process.argv.slice(2);
const quick = process.argv.includes("--quick");
const roundsAt = process.argv.indexOf("--rounds");
if (!game || !hostedDir || game.startsWith("--") || hostedDir.startsWith("--")) {
  console.error("usage: node startup_bench.mjs GAME_HTML HOSTED_DIR [--quick] [--rounds N]");
  process.exit(2);
}
const rounds = roundsAt > 0 ? Math.max(1, Number(process.argv[roundsAt + 1])) : quick ? 1 : 9;

// The bare page of the single file's size: its blob fills the difference.
const bareDir = fs.mkdtempSync(path.join(os.tmpdir(), "zdrhacek-startup-"));
const bareShell = fs.readFileSync(path.join(here, "bare_window.html"), "utf8");
// The blob comes before the page's script, as the single file's template comes before its start script.
const wrap = (blob) => `<template><script>${blob}</script></template>\n<script>`;
const missing = fs.statSync(game).size - Buffer.byteLength(bareShell.replace("<script>", wrap("")));
const blob = crypto.randomBytes(Math.ceil(Math.max(0, missing) * 3 / 4)).toString("base64").slice(0, Math.max(0, missing));
const barePage = path.join(bareDir, "bare_window.html");
fs.writeFileSync(barePage, bareShell.replace("<script>", wrap(blob)));

const pages = {
  bare: { server: await serveStatic(barePage) },
  single: { server: await serveStatic(game) },
  hosted: { server: await serveStatic(hostedDir, { headers: { "Content-Security-Policy": contentSecurityPolicy } }) },
};
const sizes = {
  bare: fs.statSync(barePage).size,
  single: fs.statSync(game).size,
  hosted: ["index.html", "page.css", "start.js", "zdrhacek.js", "zdrhacek.wasm"]
    .reduce((n, f) => n + fs.statSync(path.join(hostedDir, f)).size, 0),
};

// Installed before each page's own scripts: the time of the first frame that
// shows the scene, and of DOMContentLoaded.
const watchFirstFrame = () => {
  const check = () => {
    const c = document.getElementById("scene");
    let painted = false;
    try { painted = !!c && c.getContext("2d").getImageData(240, 1, 1, 1).data[3] !== 0; } catch {}
    if (painted) requestAnimationFrame(() => { window.firstSceneFrame = performance.now(); });
    else requestAnimationFrame(check);
  };
  requestAnimationFrame(check);
};
const startUp = async (page, url) => {
  await page.goto(url);
  await page.waitForFunction(() => window.firstSceneFrame !== undefined);
  return page.evaluate(() => ({ frame: window.firstSceneFrame,
                                ready: performance.getEntriesByType("navigation")[0].domContentLoadedEventEnd }));
};

const browser = await launch();
try {
  const s = {};
  const add = (k, v) => (s[k] ||= []).push(v);
  // The warm tabs: each page once before the rounds (the hosted folder's
  // service worker then holds its copy).
  const warm = {};
  for (const [name, { server }] of Object.entries(pages)) {
    warm[name] = await browser.newPage();
    await warm[name].evaluateOnNewDocument(watchFirstFrame);
    await startUp(warm[name], server.url);
    if (name === "hosted") await warm[name].evaluate(() => navigator.serviceWorker.ready);
  }
  for (let r = 0; r < rounds; ++r) {
    for (const [name, { server }] of Object.entries(pages)) {
      await warm[name].bringToFront();
      const w = await startUp(warm[name], server.url);
      add(`${name}.warm`, w.frame);
      add(`${name}.warm.ready`, w.ready);
      const before = new Set(browserPeakMemory(browser).keys());
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.evaluateOnNewDocument(watchFirstFrame);
      const c = await startUp(page, server.url);
      add(`${name}.cold`, c.frame);
      add(`${name}.cold.ready`, c.ready);
      let peak = 0;
      for (const [pid, mb] of browserPeakMemory(browser)) if (!before.has(pid)) peak += mb;
      add(`${name}.peak`, peak);
      await context.close();
    }
  }
  console.log(`start-up: median of ${rounds} interleaved round(s) (least..greatest); sizes: single file ${sizes.single} B, ` +
              `bare page ${sizes.bare} B, hosted folder's page, script and wasm ${sizes.hosted} B`);
  // The goal: the single file against a bare page of its size.
  line("web.startup.first_frame_ms", s["single.warm"], s["bare.warm"], { ratio: true, atMost: 1.05 });
  line("web.startup.cold.first_frame_ms", s["single.cold"], s["bare.cold"], { ratio: true, atMost: 1.05 });
  line("web.startup.peak_rss_mb", s["single.peak"], s["bare.peak"], { ratio: true, atMost: 1.05 });
  line("web.startup.dom_content_loaded_ms", s["single.warm.ready"], s["bare.warm.ready"]);
  line("web.startup.cold.dom_content_loaded_ms", s["single.cold.ready"], s["bare.cold.ready"]);
  // The hosted folder beside the single file.
  line("web.hosted.startup.first_frame_ms", s["hosted.warm"], s["single.warm"]);
  line("web.hosted.startup.cold.first_frame_ms", s["hosted.cold"], s["single.cold"]);
  line("web.hosted.startup.peak_rss_mb", s["hosted.peak"], s["single.peak"]);
  line("web.hosted.startup.cold.dom_content_loaded_ms", s["hosted.cold.ready"], s["single.cold.ready"]);
} finally {
  await browser.close();
  for (const { server } of Object.values(pages)) server.close();
  fs.rmSync(bareDir, { recursive: true, force: true });
}
