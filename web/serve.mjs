// Serves the one file of the web game on 127.0.0.1 and prints its address.
// Usage: node serve.mjs ZDRHACEK_HTML [PORT]
import fs from "node:fs";
import http from "node:http";

const [file, port = "8018"] = process.argv.slice(2);
if (!file) {
  console.error("usage: node serve.mjs ZDRHACEK_HTML [PORT]");
  process.exit(2);
}
const server = http.createServer((request, response) => {
  const path = new URL(request.url, "http://127.0.0.1").pathname;
  if (path !== "/" && path !== "/zdrhacek.html") {
    response.writeHead(404, { "Content-Type": "text/plain; charset=utf-8" }).end("not found\n");
    return;
  }
  response.writeHead(200, { "Content-Type": "text/html; charset=utf-8", "Cache-Control": "no-cache" });
  response.end(fs.readFileSync(file));
});
server.listen(Number(port), "127.0.0.1", () => {
  console.log(`Playing at http://127.0.0.1:${server.address().port}/  (Ctrl+C stops)`);
});
