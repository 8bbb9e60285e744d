// The game clock's precision in headless chromium, beside a bare page's timers.
//
// Usage: node clock_bench.mjs GAME_HTML [--quick]
//
// For 1, 10 and 500 ms it prints the ticks per second of the game page's own
// clock (restarted at every tick, as the game restarts it when it sets the
// interval again) and of each timer a bare page can run (bare_timers.html),
// with the CPU the browser used meanwhile. Both pages are served from
// 127.0.0.1 with cross-origin isolation, so that the bare page's worker can
// wait with Atomics.wait. Figures only; nothing is judged here.
import path from "node:path";
import { fileURLToPath } from "node:url";
import { browserCpuSeconds, launch, serve } from "./browser.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const game = process.argv[2];
const quick = process.argv.includes("--quick");
if (!game) {
  console.error("usage: node clock_bench.mjs GAME_HTML [--quick]");
  process.exit(2);
}
const seconds = (ms) => (quick ? 0.5 : ms >= 500 ? 10 : 4);

// Ticks per second from the ticks' own times: n ticks over the time from the start to the last one.
const measureInPage = `async (makeTimer, ms, seconds) => {
  const times = [];
  const t0 = performance.now();
  const stop = makeTimer(ms, () => times.push(performance.now()));
  if (!stop) return null;
  await new Promise((r) => setTimeout(r, seconds * 1000));
  stop();
  return times.length ? times.length / ((times[times.length - 1] - t0) / 1000) : 0;
}`;

const server = await serve({ "/game.html": game, "/bare.html": path.join(here, "bare_timers.html") });
const browser = await launch();
try {
  const gamePage = await browser.newPage();
  await gamePage.goto(`${server.url}/game.html`);
  await gamePage.waitForFunction(() => typeof Page !== "undefined" && Module.calledRun);
  // The game stands still (paused) while its clock object is measured on its own.
  await gamePage.evaluate(() => Page.clock.disarm());
  const barePage = await browser.newPage();
  await barePage.goto(`${server.url}/bare.html`);
  const bareNames = await barePage.evaluate(() => timerNames);

  const run = async (page, makeTimer, ms) => {
    await page.bringToFront();
    const cpu0 = browserCpuSeconds(browser), t0 = Date.now();
    const rate = await page.evaluate(`(${measureInPage})(${makeTimer}, ${ms}, ${seconds(ms)})`);
    const cpu = (browserCpuSeconds(browser) - cpu0) / ((Date.now() - t0) / 1000);
    return { rate, cpu };
  };
  const gameTimer = `(ms, onTick) => { const c = Page.makeClock(() => { onTick(); c.arm(ms); }); c.arm(ms); return () => c.disarm(); }`;

  console.log("interval  timer                         ticks/s   ideal   CPU (browser, % of a core)");
  for (const ms of [1, 10, 500]) {
    const rows = [["game page clock", await run(gamePage, gameTimer, ms)]];
    for (const name of bareNames)
      rows.push([`bare: ${name}`, await run(barePage, `(ms, onTick) => timers[${JSON.stringify(name)}](ms, onTick)`, ms)]);
    for (const [name, { rate, cpu }] of rows)
      console.log(`${String(ms).padStart(5)} ms  ${name.padEnd(28)} ${rate === null ? "   (needs isolation)" :
        `${rate.toFixed(2).padStart(8)} ${(1000 / ms).toFixed(0).padStart(7)}   ${(cpu * 100).toFixed(0).padStart(4)} %`}`);
    const best = Math.max(...rows.slice(1).map(([, r]) => r.rate || 0));
    console.log(`${String(ms).padStart(5)} ms  game / best bare: ${(rows[0][1].rate / best).toFixed(3)}`);
  }
} finally {
  await browser.close();
  server.close();
}
