// The scene's canvas: its size in device pixels, the game's pixels painted
// into it at the whole scale the game chose, and the presses on it.
(() => {
  "use strict";
  const { $, el } = Page.util;
  const game = Page.game;

  const canvas = $("scene");
  const context = canvas.getContext("2d", { alpha: false });
  let frame = null, frameContext = null; // the scene at one canvas pixel per picture pixel
  let paintPending = false;

  // The canvas for a scene of k device pixels per picture pixel, shown
  // unscaled: its size in CSS pixels is the scene's at k, rounded up to the
  // step at which the browser's layout lands on whole device pixels
  // (main_window.js), and it holds exactly the device pixels it covers; the
  // margin takes what the rounding adds. When not even k = 1 fits, the canvas
  // holds the scene at 1 and the browser shrinks it (smoothly: the bars would
  // drop out otherwise), which is no longer crisp.
  function setSize(fit, ratio, step) {
    const w = game.scene.width, h = game.scene.height;
    const up = (css) => (step ? Math.ceil(css / step - 1e-9) * step : css);
    const cssWidth = fit.crisp ? up(fit.clientWidth) : fit.clientWidth;
    const cssHeight = fit.crisp ? up(fit.clientHeight) : fit.clientHeight;
    const width = fit.crisp ? Math.round(cssWidth * ratio) : w, height = fit.crisp ? Math.round(cssHeight * ratio) : h;
    canvas.classList.toggle("squeezed", !fit.crisp);
    canvas.style.width = cssWidth + "px";
    canvas.style.height = cssHeight + "px";
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    game.layout(fit.crisp ? fit.k : 1, width, height);
  }

  function requestPaint() {
    if (paintPending) return;
    paintPending = true;
    requestAnimationFrame(paint);
  }

  let pixels = null, pixelsAt = 0;
  function paint() {
    paintPending = false;
    if (Page.mainWindow.ended || !game.started) return;
    Page.accessibility.describe();
    const n = game.paint();
    if (!n) return;
    const w = game.scene.width, h = game.scene.height;
    if (!frame) {
      frame = el("canvas");
      frame.width = w; frame.height = h;
      frameContext = frame.getContext("2d");
    }
    const k = game.placement(0), ox = game.placement(1), oy = game.placement(2);
    // One ImageData over the scene's bytes in the wasm memory, made again
    // only when that memory has grown (a new buffer) or the bytes moved.
    const at = game.frame();
    if (!pixels || pixels.data.buffer !== HEAPU8.buffer || pixelsAt !== at) {
      pixels = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, at, w * h * 4), w, h);
      pixelsAt = at;
    }
    const dirty = game.dirty() >> 2;
    const rects = [];
    for (let i = 0; i < n; ++i) rects.push(HEAP32.subarray(dirty + 4 * i, dirty + 4 * i + 4));
    if (rects.some((r) => r[2] === w && r[3] === h)) {
      // The whole scene: first the margins around it, in the game's colours.
      const m = game.margins() >> 2;
      for (let f = 0; f < 6; ++f) {
        const [mx, my, mw, mh, rgb] = HEAP32.subarray(m + 5 * f, m + 5 * f + 5);
        context.fillStyle = "#" + rgb.toString(16).padStart(6, "0");
        context.fillRect(mx, my, mw, mh);
      }
    }
    if (k === 1) {
      // One canvas pixel per scene pixel: the bytes go straight onto the
      // canvas. (Through the scaling canvas below, each rectangle costs the
      // browser a copy between the two: at the fastest speed, the most of a
      // paint.)
      rects.forEach((r) => context.putImageData(pixels, ox, oy, r[0], r[1], r[2], r[3]));
      return;
    }
    // k x k canvas pixels per scene pixel: the changed bytes into the scene
    // canvas at once (their bounding box), then each rectangle enlarged.
    let x0 = w, y0 = h, x1 = 0, y1 = 0;
    rects.forEach((r) => {
      x0 = Math.min(x0, r[0]); y0 = Math.min(y0, r[1]); x1 = Math.max(x1, r[0] + r[2]); y1 = Math.max(y1, r[1] + r[3]);
    });
    frameContext.putImageData(pixels, 0, 0, x0, y0, x1 - x0, y1 - y0);
    context.imageSmoothingEnabled = false;
    rects.forEach((r) => context.drawImage(frame, r[0], r[1], r[2], r[3], ox + r[0] * k, oy + r[1] * k, r[2] * k, r[3] * k));
  }

  function devicePoint(e) {
    const r = canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * canvas.width / r.width),
            Math.floor((e.clientY - r.top) * canvas.height / r.height)];
  }
  // A click, or a tap (the browser turns it into the same mouse events): the
  // press over a slot, then the release over the same slot. The browser's
  // click count tells the second press of a double click.
  canvas.addEventListener("mousedown", (e) => {
    if (e.button !== 0 || Page.mainWindow.ended) return;
    e.preventDefault();
    const [x, y] = devicePoint(e);
    game.press(x, y, e.detail);
  });
  window.addEventListener("mouseup", (e) => {
    if (e.button !== 0 || Page.mainWindow.ended) return;
    const [x, y] = devicePoint(e);
    game.release(x, y);
  });

  Page.scene = { canvas, setSize, requestPaint };
})();
