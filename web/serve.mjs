// A plain static server on 127.0.0.1 for the web game: the hosted folder (or
// the one file) with the MIME types and headers that docs/web.md asks of a
// host. scripts/play-web runs it; the page tests and the benchmark import it.
// Usage: node serve.mjs FOLDER_OR_FILE [PORT]
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

// The types a host must give the game's files; the wasm's lets the browser compile it while it downloads.
export const mimeTypes = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};
// The policy the hosted folder plays under: no inline script or style.
export const contentSecurityPolicy =
  "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data:";

// Serves the folder `root` (index.html for "/"), or the one file `root` at
// "/" and under its own name. `headers` are added to every answer; `types`
// replaces some of the types (a host that sends others). Resolves
// to {url, close, requests, setRoot}: requests lists every path asked for;
// setRoot serves another folder from now on (a new version, in the tests).
export function serveStatic(root, { headers = {}, types = {}, port = 0 } = {}) {
  root = path.resolve(root);
  const requests = [];
  const fileFor = (pathname) => {
    if (!fs.statSync(root).isDirectory())
      return pathname === "/" || pathname === "/" + path.basename(root) ? root : null;
    const file = path.join(root, pathname.endsWith("/") ? pathname + "index.html" : pathname);
    return file.startsWith(root + path.sep) && fs.existsSync(file) && fs.statSync(file).isFile()
      ? file : null;
  };
  const server = http.createServer((request, response) => {
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    } catch {
      pathname = "";
    }
    requests.push(pathname);
    const file = pathname && fileFor(pathname);
    if (!file) {
      response.writeHead(404, { "Content-Type": "text/plain; charset=utf-8" }).end("not found\n");
      return;
    }
    response.writeHead(200, {
      "Content-Type": { ...mimeTypes, ...types }[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache",
      ...headers,
    });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => {
    server.listen(port, "127.0.0.1", () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      requests,
      setRoot(folder) { root = path.resolve(folder); },
      close() { server.closeAllConnections(); server.close(); },
    }));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [root, port = "8018"] = process.argv.slice(2);
  if (!root) {
    console.error("usage: node serve.mjs FOLDER_OR_FILE [PORT]");
    process.exit(2);
  }
  const isFolder = fs.statSync(root).isDirectory();
  const { url } = await serveStatic(root, { port: Number(port),
                                                          headers: isFolder ? { "Content-Security-Policy": contentSecurityPolicy } : {} });
  console.log(`Playing at ${url}  (Ctrl+C stops)`);
}
