// The game in a hidden tab, in headless chromium (or Firefox ESR) with the
// background throttling a player's browser has. At each speed, twice: played
// (every sawn bar put back at once, so that the prisoner never escapes), the
// ticks a second while another tab is in front and the CPU the browser used;
// and unplayed, the time to the first escape message, which then waits for
// the player.
//
// Usage: node hidden_tab_bench.mjs GAME_HTML [--seconds S] [--browser firefox]
// Figures only, for docs/web.md.
import { browserCpuSeconds, launch, setSpeedByDialog } from "./browser.mjs";
import { serveStatic } from "../serve.mjs";

const game = process.argv[2];
const secondsAt = process.argv.indexOf("--seconds");
const seconds = secondsAt > 0 ? Number(process.argv[secondsAt + 1]) : 20;
const browserAt = process.argv.indexOf("--browser");
if (!game || game.startsWith("--")) {
  console.error("usage: node hidden_tab_bench.mjs GAME_HTML [--seconds S] [--browser firefox]");
  process.exit(2);
}

// The speed through the dialog, as a player sets it (a new game starts), and
// the game paused at once (Hra > Pauza) until the tab is hidden; again if the
// prisoner escaped first.
async function setSpeedPaused(page, ms) {
  for (;;) {
    await setSpeedByDialog(page, ms);
    const paused = await page.evaluate(() => {
      if (document.querySelector(".message-box")) return false;
      Module._zdrhacek_command(3); // Command::Pause (logic/main_window/menu.h)
      return !Page.clock.armed;
    });
    if (paused) return;
    await page.click(".message-box .box-buttons button");
    await page.waitForSelector(".message-box", { hidden: true });
  }
}

// One hidden run at `ms`: played, its ticks a second and CPU; unplayed, the time to the first escape.
async function hidden(browser, url, ms, played) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForFunction(() => typeof Page !== "undefined" && Page.game.started);
  await page.evaluate(() => {
    // Emscripten's export stubs replace themselves at their first call: called once, the wrapper stays.
    Module._zdrhacek_slot_press(-1);
    Module._zdrhacek_tick();
    const tick = Module._zdrhacek_tick, press = Module._zdrhacek_slot_press;
    const h = (window.hidden = { ticks: [], escapeAt: null, played: false });
    Module._zdrhacek_tick = () => {
      if (document.hidden) h.ticks.push(performance.now());
      tick();
      // Only the sawn window takes a press.
      if (h.played) for (let i = 0; i < 16; ++i) press(i);
    };
    // Escape messages are left open: nobody is there.
    new MutationObserver(() => {
      if (document.hidden && h.escapeAt === null && document.querySelector(".message-box")) h.escapeAt = performance.now();
    }).observe(document.body, { childList: true });
  });
  await setSpeedPaused(page, ms);
  const front = await browser.newPage();
  await front.bringToFront();
  await page.waitForFunction(() => document.hidden);
  const t0 = await page.evaluate((p) => { window.hidden.played = p; Module._zdrhacek_command(3); return performance.now(); }, played);
  const cpu0 = browserCpuSeconds(browser), wall0 = Date.now();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const cpu = (browserCpuSeconds(browser) - cpu0) / ((Date.now() - wall0) / 1000);
  const r = await page.evaluate(() => window.hidden);
  await front.close();
  await page.close();
  return played ? { rate: r.ticks.filter((t) => t >= t0).length / seconds, cpu }
                : { escapeAfter: r.escapeAt === null ? null : (r.escapeAt - t0) / 1000 };
}

const server = await serveStatic(game);
const browser = await launch(browserAt > 0 ? process.argv[browserAt + 1] : "chromium", { background: true });
try {
  console.log(`interval   played: ticks/s  ideal  CPU (browser, % of a core)   unplayed: first escape after   (${seconds} s hidden)`);
  for (const ms of [1, 10, 100, 500]) {
    const row = {};
    for (const played of [true, false]) Object.assign(row, await hidden(browser, server.url, ms, played));
    console.log(`${String(ms).padStart(5)} ms  ${row.rate.toFixed(2).padStart(15)} ${(1000 / ms).toFixed(0).padStart(6)}  ` +
                `${(row.cpu * 100).toFixed(0).padStart(6)} %                      ` +
                `${row.escapeAfter === null ? `none in ${seconds} s` : `${row.escapeAfter.toFixed(2)} s`}`);
  }
} finally {
  await browser.close();
  server.close();
}
