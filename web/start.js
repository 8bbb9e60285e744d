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
  if (inline) {
    script.textContent = inline.content.querySelector("script").textContent;
  } else {
    script.src = "zdrhacek.js";
    script.addEventListener("error", cannotRun);
    // The wasm beside it, compiled while it downloads (the host sends it as
    // application/wasm), else once it is in. Emscripten's own fetch reports
    // no failure to the page (chromium refuses it for a folder opened from
    // disk); here every failure shows the line.
    window.Module.instantiateWasm = (imports, receive) => {
      fetch("zdrhacek.wasm", { credentials: "same-origin" })
        .then((response) => {
          if (!response.ok) throw new Error(`zdrhacek.wasm: ${response.status}`);
          const whole = () => response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
          if (typeof WebAssembly.instantiateStreaming !== "function") return whole();
          const copy = response.clone();
          return WebAssembly.instantiateStreaming(copy, imports).catch(whole);
        })
        .then((result) => receive(result.instance, result.module), cannotRun);
      return {};
    };
    // After one visit the game plays offline, from the service worker's copy.
    if ("serviceWorker" in navigator)
      window.addEventListener("load", () =>
        navigator.serviceWorker.register("service_worker.js").catch((e) => console.warn("no offline copy:", e.message)));
  }
  document.body.append(script);
})();
