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

// `name`: "chromium" (the default) or "firefox".
export async function launch(name = "chromium") {
  if (name === "firefox")
    return puppeteer.launch({ browser: "firefox", executablePath: findOnPath(["firefox-esr", "firefox"], "firefox-esr"),
                              headless: true });
  const args = ["--disable-gpu", "--no-first-run", "--mute-audio",
                // Timers of a page in the background are slowed; these pages are never behind anything.
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding"];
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

// CPU seconds used so far by the browser and all its processes (Linux /proc).
export function browserCpuSeconds(browser) {
  const root = browser.process().pid;
  const tick = 100; // USER_HZ on Linux
  const parents = new Map(), cpu = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(entry), Number(fields[1]));
      cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / tick);
    } catch {}
  }
  let total = 0;
  for (const [pid, seconds] of cpu) {
    for (let p = pid; p > 1; p = parents.get(p)) {
      if (p === root) { total += seconds; break; }
      if (!parents.has(p)) break;
    }
  }
  return total;
}
