// The game in a hidden tab, in headless chromium (or Firefox ESR) with the
// background throttling a player's browser has: at each speed, the ticks a second while
// another tab is in front, the time to the first escape message (which then
// waits for the player), and the CPU the browser used meanwhile.
//
// Usage: node hidden_tab_bench.mjs GAME_HTML [--seconds S] [--browser firefox]
// Figures only, for docs/web.md.
import { browserCpuSeconds, launch } from "./browser.mjs";
import { serveStatic } from "../serve.mjs";

const game = process.argv[2];
const secondsAt = process.argv.indexOf("--seconds");
const seconds = secondsAt > 0 ? Number(process.argv[secondsAt + 1]) : 20;
if (!game) {
  console.error("usage: node hidden_tab_bench.mjs GAME_HTML [--seconds S] [--browser firefox]");
  process.exit(2);
}
const server = await serveStatic(game);
const browserAt = process.argv.indexOf("--browser");
const browser = await launch(browserAt > 0 ? process.argv[browserAt + 1] : "chromium", { background: true });
try {
  console.log(`interval  hidden: ticks/s  ideal   first escape after   CPU (browser, % of a core)   over ${seconds} s`);
  for (const ms of [1, 10, 100, 500]) {
    const page = await browser.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => typeof Page !== "undefined" && Page.game.started);
    // Ticks counted where the page hands them to the game; escape boxes left open, as nobody is there.
    await page.evaluate(() => {
      Module._zdrhacek_tick();
      const tick = Module._zdrhacek_tick;
      window.hidden = { ticks: [], escapeAt: null };
      Module._zdrhacek_tick = () => { if (document.hidden) window.hidden.ticks.push(performance.now()); tick(); };
      new MutationObserver(() => {
        if (document.hidden && window.hidden.escapeAt === null && document.querySelector(".message-box"))
          window.hidden.escapeAt = performance.now();
      }).observe(document.body, { childList: true });
    });
    // The speed through the dialog, as a player sets it (a new game starts),
    // and the game paused at once (Hra > Pauza) until the tab is hidden; again
    // if the prisoner escaped first.
    for (;;) {
      await page.keyboard.down("Control");
      await page.keyboard.press("KeyS");
      await page.keyboard.up("Control");
      await page.waitForSelector("#txtRychlost", { visible: true });
      await page.$eval("#txtRychlost", (t) => t.select());
      await page.keyboard.type(String(ms));
      await page.keyboard.press("Enter");
      await page.waitForSelector(".speed-dialog", { hidden: true });
      const paused = await page.evaluate(() => {
        if (document.querySelector(".message-box")) return false;
        Module._zdrhacek_command(3); // Command::Pause (logic/main_window/menu.h)
        return !Page.clock.armed;
      });
      if (paused) break;
      await page.click(".message-box .box-buttons button");
      await page.waitForSelector(".message-box", { hidden: true });
    }
    const front = await browser.newPage();
    await front.bringToFront();
    await page.waitForFunction(() => document.hidden);
    await page.evaluate(() => Module._zdrhacek_command(3));
    const t0 = await page.evaluate(() => performance.now()), cpu0 = browserCpuSeconds(browser), wall0 = Date.now();
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const cpu = (browserCpuSeconds(browser) - cpu0) / ((Date.now() - wall0) / 1000);
    const r = await page.evaluate(() => window.hidden);
    const running = r.escapeAt === null ? seconds * 1000 : r.escapeAt - t0;
    const rate = r.ticks.filter((t) => t >= t0).length / (running / 1000);
    console.log(`${String(ms).padStart(5)} ms  ${rate.toFixed(2).padStart(14)} ${(1000 / ms).toFixed(0).padStart(6)}   ` +
                `${(r.escapeAt === null ? `none in ${seconds} s` : `${(running / 1000).toFixed(2)} s`).padStart(18)}   ` +
                `${(cpu * 100).toFixed(0).padStart(4)} %`);
    await front.close();
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
