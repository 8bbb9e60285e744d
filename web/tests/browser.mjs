// Debian's chromium or Firefox ESR, headless, for the page tests and the
// clock measurements; and a small static server on 127.0.0.1. No browser is
// downloaded: the ones on PATH are used (chromium through the DevTools
// protocol, Firefox through WebDriver BiDi).
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import puppeteer from "puppeteer-core";

function findOnPath(names, what) {
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of names) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {}
    }
  }
  throw new Error(`no ${names[0]} on PATH (Debian's package: ${what}; scripts/deps web installs it)`);
}

export function findChromium() {
  return findOnPath(["chromium", "chromium-browser"], "chromium");
}

// `name`: "chromium" (the default) or "firefox". `ratio`: a real device
// pixel ratio for chromium's screen (--force-device-scale-factor), which
// paints as a screen of that density does; puppeteer's emulated ratio
// (setViewport's deviceScaleFactor) shows seams on canvases of a fractional
// CSS size that a real one does not. Pages of such a browser keep the ratio
// with `deviceScaleFactor: 0`. `forcedColours`: Firefox in forced colours,
// as under a high-contrast theme (chromium emulates them per page instead,
// with the protocol's Emulation.setEmulatedMedia). `background`: chromium
// slows the timers of hidden tabs as it does for a player (the page tests and
// the clock measurements turn that off: their pages are never behind anything).
export async function launch(name = "chromium", { ratio, forcedColours, background = false } = {}) {
  if (name === "firefox")
    return puppeteer.launch({ browser: "firefox", executablePath: findOnPath(["firefox-esr", "firefox"], "firefox-esr"),
                              headless: true,
                              extraPrefsFirefox: forcedColours ? { "browser.display.document_color_use": 2 } : {} });
  const args = ["--disable-gpu", "--no-first-run", "--mute-audio"];
  if (!background) args.push("--disable-background-timer-throttling", "--disable-renderer-backgrounding");
  if (ratio) args.push(`--force-device-scale-factor=${ratio}`);
  // Chromium's sandbox refuses to run as root.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: findChromium(), headless: true, args });
}

// Serves `files` ({"/path": file}) on 127.0.0.1 at a free port, with the
// headers that give a page cross-origin isolation. Resolves to {url, close,
// requests}: requests lists every path asked for.
export function serve(files) {
  const requests = [];
  const server = http.createServer((request, response) => {
    const file = files[new URL(request.url, "http://x").pathname];
    requests.push(new URL(request.url, "http://x").pathname);
    if (!file) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      "Content-Type": "text/html; charset=utf-8",
      "Cross-Origin-Opener-Policy": "same-origin",
      "Cross-Origin-Embedder-Policy": "require-corp",
    });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () =>
      resolve({ url: `http://127.0.0.1:${server.address().port}`, close: () => server.close(), requests }));
  });
}

// The browser's process and all its children: pid -> /proc/PID/stat's fields after the name.
function browserProcesses(browser) {
  const root = browser.process().pid;
  const parents = new Map(), stats = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(entry), Number(fields[1]));
      stats.set(Number(entry), fields);
    } catch {}
  }
  const ours = new Map();
  for (const [pid, fields] of stats) {
    for (let p = pid; p > 1; p = parents.get(p)) {
      if (p === root) { ours.set(pid, fields); break; }
      if (!parents.has(p)) break;
    }
  }
  return ours;
}

// CPU seconds used so far by the browser and all its processes (Linux /proc):
// every thread's scheduler account, in nanoseconds.
export function browserCpuSeconds(browser) {
  let total = 0;
  for (const pid of browserProcesses(browser).keys()) {
    try {
      for (const task of fs.readdirSync(`/proc/${pid}/task`))
        total += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, "utf8").split(" ")[0]) / 1e9;
    } catch {}
  }
  return total;
}

// How often the browser's threads, in all its processes, have gone to sleep
// and been woken so far: the kernel's count of voluntary context switches.
export function browserWakeUps(browser) {
  let total = 0;
  for (const pid of browserProcesses(browser).keys()) {
    try {
      for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
        const m = /^voluntary_ctxt_switches:\s*(\d+)/m.exec(fs.readFileSync(`/proc/${pid}/task/${task}/status`, "utf8"));
        if (m) total += Number(m[1]);
      }
    } catch {}
  }
  return total;
}

// The browser's processes now, with each one's peak resident memory (VmHWM, MB).
export function browserPeakMemory(browser) {
  const peaks = new Map();
  for (const pid of browserProcesses(browser).keys()) {
    try {
      const m = /VmHWM:\s*(\d+) kB/.exec(fs.readFileSync(`/proc/${pid}/status`, "utf8"));
      if (m) peaks.set(pid, Number(m[1]) / 1024);
    } catch {}
  }
  return peaks;
}

// Sets the game's speed through its dialog, as a player does: Ctrl+S, the
// box's text replaced, Enter (which starts a new game).
export async function setSpeedByDialog(page, ms) {
  await page.keyboard.down("Control");
  await page.keyboard.press("KeyS");
  await page.keyboard.up("Control");
  await page.waitForSelector("#txtRychlost", { visible: true });
  await page.$eval("#txtRychlost", (t) => t.select());
  await page.keyboard.type(String(ms));
  await page.keyboard.press("Enter");
  await page.waitForSelector(".speed-dialog", { hidden: true });
}
