// Where the scene goes on a screen with a device pixel ratio: whole device pixels per picture
// pixel.
//
// Pixel art stays crisp only when every picture pixel covers the same whole
// number of device pixels. The scene is drawn at k = floor(ratio) device
// pixels per picture pixel (at least 1), centred in the client area. At ratio 1
// and 2 the scene fills the area exactly; at the ratios in between a margin is
// left around it, painted so that scene and margin read as one picture.
#pragma once

#include "logic/main_window/scene.h"

#include <array>

namespace zdrhacek::scene {

struct Placement {
    int k = 1;       // device pixels per picture pixel
    int offsetX = 0; // top-left corner of the scene, in device pixels
    int offsetY = 0;

    // The scene pixel under a device pixel (may lie outside the scene).
    int toSceneX(int deviceX) const { return floorDiv(deviceX - offsetX, k); }
    int toSceneY(int deviceY) const { return floorDiv(deviceY - offsetY, k); }
    // The slot under a device pixel, edges included, or -1.
    int slotAt(int deviceX, int deviceY) const { return hitTest(toSceneX(deviceX), toSceneY(deviceY)); }
    // A scene rectangle in device pixels.
    Rect toDevice(const Rect& r) const { return {offsetX + r.x * k, offsetY + r.y * k, r.w * k, r.h * k}; }

private:
    static int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
};

// For a client area of deviceWidth x deviceHeight device pixels.
Placement place(double ratio, int deviceWidth, int deviceHeight);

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
