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
    const pixels = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, game.frame(), w * h * 4), w, h);
    const dirty = game.dirty() >> 2;
    context.imageSmoothingEnabled = false;
    for (let i = 0; i < n; ++i) {
      const [x, y, dw, dh] = HEAP32.subarray(dirty + 4 * i, dirty + 4 * i + 4);
      if (dw === w && dh === h) {
        // The whole scene: first the margins around it, in the game's colours.
        const m = game.margins() >> 2;
        for (let f = 0; f < 6; ++f) {
          const [mx, my, mw, mh, rgb] = HEAP32.subarray(m + 5 * f, m + 5 * f + 5);
          context.fillStyle = "#" + rgb.toString(16).padStart(6, "0");
          context.fillRect(mx, my, mw, mh);
        }
      }
      frameContext.putImageData(pixels, 0, 0, x, y, dw, dh);
      context.drawImage(frame, x, y, dw, dh, ox + x * k, oy + y * k, dw * k, dh * k);
    }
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
    game.mouse_down(x, y, e.detail);
  });
  window.addEventListener("mouseup", (e) => {
    if (e.button !== 0 || Page.mainWindow.ended) return;
    const [x, y] = devicePoint(e);
    game.mouse_up(x, y);
  });

  Page.scene = { canvas, setSize, requestPaint };
})();
