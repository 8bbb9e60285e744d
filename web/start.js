// The page's start: runs the game's script where the browser can run it, and
// otherwise leaves the page's line saying what the game needs. Inline in the
// single file (the game's script waits in a <template> beside it), the hosted
// folder's start.js (the game's script is zdrhacek.js beside it).
(() => {
  "use strict";
  const desktop = document.getElementById("desktop"), needs = document.getElementById("needs");
  const cannotRun = () => {
    desktop.hidden = true;
    needs.hidden = false;
  };
  if (typeof WebAssembly !== "object") return;
  // The game's script is starting: the window replaces the line (and stays
  // hidden until the game has laid it out), unless the WebAssembly is refused
  // or broken (Emscripten's abort) or the script cannot be loaded.
  window.Module = { onAbort: cannotRun };
  desktop.hidden = false;
  needs.hidden = true;
  const script = document.createElement("script");
  const inline = document.getElementById("game-script");
  // The page compiles the wasm itself, so that every failure shows the line:
  // Emscripten's own fetch reports none to the page (chromium refuses it for
  // the folder opened from disk).
  let compile;
  if (inline) {
    script.textContent = inline.content.querySelector("script").textContent;
    // The wasm is in the script, as base64 (Emscripten's wasmBinaryFile, a
    // data address): decoded natively where the browser can, which on a
    // first visit is many times faster than Emscripten's loop.
    compile = (imports) => {
      const text = wasmBinaryFile.slice(wasmBinaryFile.indexOf(",") + 1);
      const bytes = Uint8Array.fromBase64 ? Uint8Array.fromBase64(text) : Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      return WebAssembly.instantiate(bytes, imports);
    };
  } else {
    script.src = "zdrhacek.js";
    script.addEventListener("error", cannotRun);
    // The wasm beside it, compiled while it downloads (the host sends it as
    // application/wasm), else once it is in.
    compile = (imports) => fetch("zdrhacek.wasm", { credentials: "same-origin" }).then((response) => {
      if (!response.ok) throw new Error(`zdrhacek.wasm: ${response.status}`);
      const whole = () => response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
      if (typeof WebAssembly.instantiateStreaming !== "function") return whole();
      return WebAssembly.instantiateStreaming(response.clone(), imports).catch(whole);
    });
    // After one visit the game plays offline, from the service worker's copy.
    if ("serviceWorker" in navigator)
      window.addEventListener("load", () =>
        navigator.serviceWorker.register("service_worker.js").catch((e) => console.warn("no offline copy:", e.message)));
  }
  window.Module.instantiateWasm = (imports, receive) => {
    Promise.resolve(imports).then(compile).then((result) => receive(result.instance, result.module), cannotRun);
    return {};
  };
  document.body.append(script);
})();
