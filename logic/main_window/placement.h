// Where the scene goes on a screen with a device pixel ratio: whole device pixels per picture
// pixel, and a window that fits the screen.
//
// Pixel art stays crisp only when every picture pixel covers the same whole
// number k of device pixels (the whole factor). A fixed window holds the scene
// at k, 481k x 322k device pixels, plus its chrome (frame, caption, menu bar):
//
//   k = the nearest whole number to the ratio, halves rounded up
//       (1.25 -> 1, 1.5 -> 2, 1.75 -> 2, 2.5 -> 3), at least 1;
//   then, while the window at k does not fit the screen's work area, k - 1,
//   down to 1 (which stays even where that does not fit either).
//
// Below a ratio of 1, k is 1: one device pixel per picture pixel, the whole
// scene, in a window of more logical pixels than the scene has.
//
// The same functions serve every front end. A desktop one calls
// windowFactor(ratio, work area, chrome). A page that wants the largest scene
// its viewport holds, whatever the ratio, calls largestFittingFactor(viewport,
// chrome) with no limit. Both work in device pixels: a front end that measures
// in logical pixels multiplies by the ratio first (rounding the chrome up, so
// that a window never ends up a fraction too large).
//
// place(k, ...) then centres the scene at k in the client area, and a click
// maps back through the same placement: device pixel, picture pixel, slot.
#pragma once

#include "logic/main_window/scene.h"

#include <array>
#include <climits>
#include <vector>

namespace zdrhacek::scene {

// A size in device pixels.
struct DeviceSize {
    int width = 0;
    int height = 0;
    bool operator==(const DeviceSize&) const = default;
};

// The nearest whole number to the ratio, halves rounded up, at least 1. A
// ratio a hair off a whole number or a half (1.4999999 from rounding) counts
// as that number.
int wholeFactor(double ratio);

// The scene at k: 481k x 322k device pixels.
DeviceSize sceneSize(int k);

// The largest k from 1 to `limit` at which the scene at k plus `chrome`
// (what the window adds around the scene, in device pixels) fits into
// `available`; 1 when not even k = 1 fits.
int largestFittingFactor(DeviceSize available, DeviceSize chrome, int limit = INT_MAX);

// A fixed window's factor at this ratio: wholeFactor(ratio), fallen back to
// what fits the work area `available` with `chrome` around the scene.
int windowFactor(double ratio, DeviceSize available, DeviceSize chrome);

struct Placement {
    int k = 1;       // device pixels per picture pixel
    int offsetX = 0; // top-left corner of the scene, in device pixels
    int offsetY = 0;

    // The scene pixel under a device pixel (may lie outside the scene).
    int toSceneX(int deviceX) const { return floorDiv(deviceX - offsetX, k); }
    int toSceneY(int deviceY) const { return floorDiv(deviceY - offsetY, k); }
    // The slot under a device pixel, edges included, or -1.
    int slotAt(int deviceX, int deviceY) const {
        return hitTest(toSceneX(deviceX), toSceneY(deviceY));
    }
    // A scene rectangle in device pixels.
    Rect toDevice(const Rect& r) const {
        return {offsetX + r.x * k, offsetY + r.y * k, r.w * k, r.h * k};
    }
    // The scene pixels that show (in any part) in a rectangle of device
    // pixels, cut to the scene; empty (no width or no height) where it shows
    // none. What a front end copies of the scene to repaint those device pixels.
    Rect sceneUnder(const Rect& deviceRect) const;

private:
    static int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
};

// The scene at whole factor k (at least 1), centred in a client area of
// deviceWidth x deviceHeight device pixels (at its top-left corner where the
// area is smaller than the scene).
Placement place(int k, int deviceWidth, int deviceHeight);

// A window's top-left corner, in device pixels.
struct DevicePoint {
    int x = 0;
    int y = 0;
    bool operator==(const DevicePoint&) const = default;
};

// Where a window of `size` opens while other windows of the game are open
// (`taken`: their top-left corners) in the work area `area`: at `first` (its
// own place, centred) unless one of them stands there already, within half a
// step; otherwise one cascade `step` down and right of that, as the system
// cascades new windows, and so on. A window that would leave the area at its
// next step starts again from the area's top-left corner; where every place
// is taken (or the window is as large as the area), it opens at `first`.
DevicePoint cascade(DevicePoint first, DeviceSize size, const Rect& area, DevicePoint step,
                    const std::vector<DevicePoint>& taken);

// A rectangle of device pixels in one colour.
struct Fill {
    Rect rect;
    Rgb colour;
    bool operator==(const Fill&) const = default;
};

// The device pixels of the client area that the scene leaves uncovered, and
// their colours: the sky above the scene and beside the sky strip, so that
// the strip runs from edge to edge; the wall beside the rest of the scene and
// below it. The rectangles overlap neither one another nor the scene, and
// together with it cover the area; those of a side without margin are empty
// (no width or no height).
std::array<Fill, 6> margins(const Placement& p, int deviceWidth, int deviceHeight);

} // namespace zdrhacek::scene
