// The game page in headless chromium, as it is played, beside its baselines.
//
// Usage: node clock_bench.mjs GAME_HTML [--quick] [--rounds N]
//
// 1. The clock: for 1, 10 and 500 ms the ticks per second of the game page's
//    own clock (restarted at every tick, as the game restarts it when it sets
//    the interval again, with the game itself standing still) and of each
//    timer a bare page can run (bare_timers.html), with the CPU the browser
//    used meanwhile.
// 2. The game as played, in interleaved rounds, each figure the median over
//    the rounds (least..greatest): at 1 and 10 ms the game page playing,
//    without escapes (a player puts every sawn bar back) and with them (the
//    player rests after every 100 ticks at 1 ms, 10 at 10 ms, until the
//    prisoner escapes; each escape's message box is dismissed as soon as it
//    is in the page), against its clock alone in the same round; at 500 ms
//    its CPU and wake-ups against a bare page repainting the same two slots
//    a tick. Ticks are counted where the page hands them to the game (its
//    call of the game's tick function), outside the game's code. CPU and
//    wake-ups are the browser's, all its processes.
// (Start-up and peak memory: startup_bench.mjs.)
//
// Both pages are served from 127.0.0.1 with cross-origin isolation, so that
// the bare page's worker can wait with Atomics.wait. Figures only; nothing
// fails on a goal.
import path from "node:path";
import { fileURLToPath } from "node:url";
import { browserCpuSeconds, browserWakeUps, launch, serve, setSpeedByDialog } from "./browser.mjs";
import { line, median } from "./figures.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const game = process.argv[2];
const quick = process.argv.includes("--quick");
const roundsAt = process.argv.indexOf("--rounds");
if (!game) {
  console.error("usage: node clock_bench.mjs GAME_HTML [--quick] [--rounds N]");
  process.exit(2);
}
const rounds = roundsAt > 0 ? Math.max(1, Number(process.argv[roundsAt + 1])) : quick ? 1 : 3;
const seconds = (ms) => (quick ? 0.5 : ms >= 500 ? 10 : 4);
const playSeconds = (ms) => (quick ? 0.5 : ms >= 500 ? 6 : 3);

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

const server = await serve({
  "/game.html": game,
  "/bare.html": path.join(here, "bare_timers.html"),
});
const browser = await launch();

// The player and the tick counter, installed in a game page once it runs:
// the page's call of the game's tick goes through here.
const installPlayer = () => {
  window.PauseCommand = 3; // Command::Pause (logic/main_window/menu.h)
  const b = (window.bench = { ticks: [], played: 0, rest: 0, escapes: [], afterBox: [], escapeTick: [],
                              pendingBox: false, tickAt: 0, dismissedAt: 0 });
  // Emscripten's export stubs replace themselves with the bare export at their
  // first call: call each once (a press outside the scene does nothing, the
  // tick is one more of the game before the speed is set), so that the
  // wrapper stays.
  Module._zdrhacek_slot_press(-1);
  Module._zdrhacek_tick();
  const press = Module._zdrhacek_slot_press, tick = Module._zdrhacek_tick;
  Module._zdrhacek_tick = () => {
    const t = performance.now();
    b.ticks.push(t);
    if (b.pendingBox) {
      b.afterBox.push(t - b.dismissedAt);
      b.escapeTick.push(t - b.boxTickAt);
      b.pendingBox = false;
    }
    b.tickAt = t;
    tick();
    // Puts the sawn bar back: only the slot with fewer than 6 bars takes a press.
    if (!(b.rest > 0 && b.played >= b.rest)) for (let i = 0; i < 16; ++i) press(i);
    ++b.played;
  };
  new MutationObserver((changes) => {
    for (const c of changes)
      for (const node of c.addedNodes)
        if (node.classList && node.classList.contains("message-box")) {
          b.escapes.push(performance.now());
          b.boxTickAt = b.tickAt;
          b.played = 0;
          node.querySelector(".box-buttons button").click();
          b.dismissedAt = performance.now();
          b.pendingBox = true;
        }
  }).observe(document.body, { childList: true });
};

async function openGame() {
  const page = await browser.newPage();
  await page.goto(`${server.url}/game.html`);
  await page.waitForFunction(() => typeof Page !== "undefined" && Module.calledRun);
  return page;
}

// Sets the speed through the dialog, as a player does (it starts a new game).
async function setSpeed(page, ms) {
  await page.bringToFront();
  await setSpeedByDialog(page, ms);
}

// Plays the game page at `ms` for `secs` (rest: 0 for no escapes); its figures.
async function play(page, ms, rest, secs) {
  await page.bringToFront();
  await page.evaluate((r) => { Object.assign(window.bench, { ticks: [], played: 0, rest: r, escapes: [],
                                                             afterBox: [], escapeTick: [], pendingBox: false }); }, rest);
  // Resumed for the run, paused again after it (Hra > Pauza), so that it
  // stands still while the other pages are measured.
  await page.evaluate(() => { if (!Page.clock.armed) Module._zdrhacek_command(PauseCommand); });
  const cpu0 = browserCpuSeconds(browser), wake0 = browserWakeUps(browser), t0 = Date.now();
  const r = await page.evaluate(async (secs) => {
    const start = performance.now();
    await new Promise((done) => setTimeout(done, secs * 1000));
    const b = window.bench, t = b.ticks.filter((x) => x >= start);
    return { ticks: t.length, rate: t.length > 1 ? (t.length - 1) / ((t[t.length - 1] - t[0]) / 1000) : 0,
             escapes: b.escapes.filter((x) => x >= start).length, afterBox: b.afterBox, escapeTick: b.escapeTick };
  }, secs);
  const elapsed = (Date.now() - t0) / 1000;
  await page.evaluate(() => { if (Page.clock.armed) Module._zdrhacek_command(PauseCommand); });
  r.cpu = ((browserCpuSeconds(browser) - cpu0) / elapsed) * 1000; // ms a second
  r.wakeUps = (browserWakeUps(browser) - wake0) / elapsed;
  r.escapesPerSecond = r.escapes / secs;
  return r;
}

async function timed(page, makeTimer, ms, secs) {
  await page.bringToFront();
  const cpu0 = browserCpuSeconds(browser), wake0 = browserWakeUps(browser), t0 = Date.now();
  const rate = await page.evaluate(`(${measureInPage})(${makeTimer}, ${ms}, ${secs})`);
  const elapsed = (Date.now() - t0) / 1000;
  return { rate, cpu: ((browserCpuSeconds(browser) - cpu0) / elapsed) * 1000, wakeUps: (browserWakeUps(browser) - wake0) / elapsed };
}

const gameTimer = `(ms, onTick) => { const c = Page.makeClock(() => { onTick(); c.arm(ms); }); c.arm(ms); return () => c.disarm(); }`;

try {
  // --- 1. the clock alone beside the bare page's timers
  const gamePage = await openGame();
  // The game stands still (paused) while its clock object is measured on its own.
  await gamePage.evaluate(() => Page.clock.disarm());
  const barePage = await browser.newPage();
  await barePage.goto(`${server.url}/bare.html`);
  const bareNames = await barePage.evaluate(() => timerNames);

  console.log("interval  timer                         ticks/s   ideal   CPU (browser, % of a core)");
  for (const ms of [1, 10, 500]) {
    const rows = [["game page clock", await timed(gamePage, gameTimer, ms, seconds(ms))]];
    for (const name of bareNames)
      rows.push([`bare: ${name}`, await timed(barePage, `(ms, onTick) => timers[${JSON.stringify(name)}](ms, onTick)`, ms, seconds(ms))]);
    for (const [name, { rate, cpu }] of rows)
      console.log(`${String(ms).padStart(5)} ms  ${name.padEnd(28)} ${rate === null ? "   (needs isolation)" :
        `${rate.toFixed(2).padStart(8)} ${(1000 / ms).toFixed(0).padStart(7)}   ${(cpu / 10).toFixed(0).padStart(4)} %`}`);
    const best = Math.max(...rows.slice(1).map(([, r]) => r.rate || 0));
    console.log(`${String(ms).padStart(5)} ms  game page clock / best bare: ${(rows[0][1].rate / best).toFixed(3)}`);
  }

  // --- 2. the game as played
  const playPage = await openGame();
  await playPage.evaluate(installPlayer);
  console.log(`\nthe game page as played: median of ${rounds} round(s) (least..greatest)`);
  for (const ms of [1, 10, 500]) {
    await setSpeed(playPage, ms);
    await playPage.evaluate(() => { if (Page.clock.armed) Module._zdrhacek_command(PauseCommand); });
    const f = {};
    const add = (k, v) => (f[k] ||= []).push(v);
    for (let r = 0; r < rounds; ++r) {
      if (ms >= 500) {
        const g = await play(playPage, ms, 0, playSeconds(ms));
        const b = await timed(barePage, "paintingTimer", ms, playSeconds(ms));
        add("rate", (g.rate * ms) / 1000);
        add("cpu", g.cpu); add("bare.cpu", b.cpu);
        add("wake", g.wakeUps); add("bare.wake", b.wakeUps);
        add("wakePerTick", (g.wakeUps - b.wakeUps) / (b.rate || 1000 / ms));
        continue;
      }
      const alone = await timed(gamePage, gameTimer, ms, playSeconds(ms));
      const g = await play(playPage, ms, 0, playSeconds(ms));
      const e = await play(playPage, ms, ms === 1 ? 100 : 10, playSeconds(ms));
      add("alone", alone.rate); add("alone.cpu", alone.cpu);
      add("game", g.rate); add("game.cpu", g.cpu);
      add("esc", e.rate); add("esc.cpu", e.cpu); add("esc.per_s", e.escapesPerSecond);
      if (e.afterBox.length) add("esc.after", median(e.afterBox));
      if (e.escapeTick.length) add("esc.tick", median(e.escapeTick));
      add("ideal", 1000 / ms);
    }
    const w = `web.${ms}ms.`;
    if (ms >= 500) {
      line(w + "ticks_of_ideal", f.rate);
      line(w + "browser_cpu_ms_per_s", f.cpu, f["bare.cpu"], { ratio: true, atMost: 1.1 });
      line(w + "browser_wakeups_per_s", f.wake, f["bare.wake"]);
      // The wake-ups the game adds to those of a bare page doing the same paints, per tick.
      line(w + "wakeups_per_tick_over_bare_page", f.wakePerTick, null, { atMost: 1 });
      continue;
    }
    // The goal: the game page as played, against its own clock alone.
    line(w + "escapes.ticks_per_s", f.esc, f.alone, { ratio: true, atLeast: 0.95 });
    line(w + "ticks_per_s", f.game, f.alone, { ratio: true, atLeast: 0.95 });
    line(w + "ticks_of_ideal", f.game.map((x) => (x * ms) / 1000), null);
    line(w + "escapes.escapes_per_s", f["esc.per_s"]);
    // From the box's dismissal to the new game's first tick, against the interval.
    line(w + "escapes.after_escape_ms", f["esc.after"], f.ideal.map((x) => 1000 / x));
    line(w + "escapes.escape_tick_ms", f["esc.tick"], f.ideal.map((x) => 1000 / x));
    line(w + "escapes.browser_cpu_ms_per_s", f["esc.cpu"], f["alone.cpu"]);
    line(w + "browser_cpu_ms_per_s", f["game.cpu"], f["alone.cpu"]);
  }
  await playPage.close();
  await gamePage.close();
  await barePage.close();

} finally {
  await browser.close();
  server.close();
}
