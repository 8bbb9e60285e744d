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
  // margin takes what the rounding adds. Not crisp (fit.crisp false), the
  // canvas holds the scene at k, the next whole factor above the fraction
  // that fits, and the browser shrinks it smoothly to its size in CSS pixels
  // (the fraction's, cut to whole steps): at k = 1 where not even one device
  // pixel per picture pixel fits, larger where a touch screen's windows would
  // be too small at a whole factor.
  function setSize(fit, ratio, step) {
    const w = game.scene.width, h = game.scene.height;
    const up = (css) => (step ? Math.ceil(css / step - 1e-9) * step : css);
    const down = (css) => (step ? Math.max(step, Math.floor(css / step + 1e-9) * step)
                                : Math.floor(css * ratio + 1e-9) / ratio);
    const cssWidth = fit.crisp ? up(fit.clientWidth) : down(fit.clientWidth);
    const cssHeight = fit.crisp ? up(fit.clientHeight) : down(fit.clientHeight);
    const width = fit.crisp ? Math.round(cssWidth * ratio) : w * fit.k;
    const height = fit.crisp ? Math.round(cssHeight * ratio) : h * fit.k;
    canvas.classList.toggle("squeezed", !fit.crisp);
    canvas.style.width = cssWidth + "px";
    canvas.style.height = cssHeight + "px";
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    game.layout(fit.k, width, height);
  }

  function requestPaint() {
    if (paintPending) return;
    paintPending = true;
    requestAnimationFrame(paint);
  }

  let pixels = null, pixelsAt = 0;
  // The game's rectangles of the canvas to paint again, in the canvas's own
  // (device) pixels as the game gives them: in each, the margins it overlaps
  // and the scene at its placement, clipped to it.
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
    // The margins around the scene, in the game's colours, where a rectangle overlaps them.
    const m = game.margins() >> 2;
    for (let f = 0; f < 6; ++f) {
      const [mx, my, mw, mh, rgb] = HEAP32.subarray(m + 5 * f, m + 5 * f + 5);
      rects.forEach((r) => {
        const x0 = Math.max(r[0], mx), y0 = Math.max(r[1], my);
        const x1 = Math.min(r[0] + r[2], mx + mw), y1 = Math.min(r[1] + r[3], my + mh);
        if (x1 <= x0 || y1 <= y0) return;
        context.fillStyle = "#" + rgb.toString(16).padStart(6, "0");
        context.fillRect(x0, y0, x1 - x0, y1 - y0);
      });
    }
    if (k === 1) {
      // One canvas pixel per scene pixel: the bytes go straight onto the
      // canvas, each rectangle's as the part of the bytes it covers (the
      // browser cuts it to the scene). (Through the scaling canvas below,
      // each rectangle costs the browser a copy between the two: at the
      // fastest speed, the most of a paint.)
      rects.forEach((r) => context.putImageData(pixels, ox, oy, r[0] - ox, r[1] - oy, r[2], r[3]));
      return;
    }
    // k x k canvas pixels per scene pixel: the changed bytes into the scene
    // canvas at once, then the scene enlarged into each rectangle.
    const c = game.changed() >> 2;
    const [cx, cy, cw, ch] = HEAP32.subarray(c, c + 4);
    if (cw > 0 && ch > 0) frameContext.putImageData(pixels, 0, 0, cx, cy, cw, ch);
    context.imageSmoothingEnabled = false;
    rects.forEach((r) => {
      context.save();
      context.beginPath();
      context.rect(r[0], r[1], r[2], r[3]);
      context.clip();
      context.drawImage(frame, ox, oy, w * k, h * k);
      context.restore();
    });
  }

  function devicePoint(e) {
    const r = canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * canvas.width / r.width),
            Math.floor((e.clientY - r.top) * canvas.height / r.height)];
  }
  // A click: the press over a slot, then the release over the same slot.
  // The browser's click count tells the second press of a double click. The
  // mouse is pointer 0.
  const fromTouch = (e) => e.sourceCapabilities && e.sourceCapabilities.firesTouchEvents;
  canvas.addEventListener("mousedown", (e) => {
    if (e.button !== 0 || Page.mainWindow.ended || fromTouch(e)) return;
    e.preventDefault();
    const [x, y] = devicePoint(e);
    game.mouse_down(x, y, e.detail, 0);
  });
  window.addEventListener("mouseup", (e) => {
    if (e.button !== 0 || Page.mainWindow.ended || fromTouch(e)) return;
    const [x, y] = devicePoint(e);
    game.mouse_up(x, y, 0);
  });

  // A finger or a pen: each pointer its own press, delivered as it happens
  // (the scene's touch-action lets no gesture of the browser wait for it, and
  // the browser's mouse events for a tap are refused). The browser counts no
  // taps: a tap that lands within DoubleTapMs of the last one and within
  // DoubleTapSlop CSS px of it is the next of a run, as a second click is.
  const DoubleTapMs = 500, DoubleTapSlop = 24;
  let lastTap = null; // {time, x, y, count}
  canvas.addEventListener("pointerdown", (e) => {
    if (e.pointerType === "mouse" || e.button !== 0 || Page.mainWindow.ended) return;
    e.preventDefault();
    canvas.setPointerCapture(e.pointerId);
    const near = lastTap && e.timeStamp - lastTap.time <= DoubleTapMs &&
                 Math.hypot(e.clientX - lastTap.x, e.clientY - lastTap.y) <= DoubleTapSlop;
    lastTap = { time: e.timeStamp, x: e.clientX, y: e.clientY, count: near ? lastTap.count + 1 : 1 };
    const [x, y] = devicePoint(e);
    game.mouse_down(x, y, lastTap.count, e.pointerId);
  });
  canvas.addEventListener("pointerup", (e) => {
    if (e.pointerType === "mouse" || Page.mainWindow.ended) return;
    const [x, y] = devicePoint(e);
    game.mouse_up(x, y, e.pointerId);
  });
  // A touch the browser took (or a capture lost without a release): that finger's press goes.
  for (const lost of ["pointercancel", "lostpointercapture"])
    canvas.addEventListener(lost, (e) => { if (e.pointerType !== "mouse") game.pointer_cancel(e.pointerId); });

  // A paint asked for, now rather than at the next animation frame (the
  // start's first paint, so that the first frame the browser shows holds the scene).
  function paintNow() {
    if (paintPending) paint();
  }

  Page.scene = { canvas, setSize, requestPaint, paintNow };
})();
