// Where the scene goes on a screen with a device pixel ratio: whole device pixels per picture
// pixel.
//
// Pixel art stays crisp only when every picture pixel covers the same whole
// number of device pixels. The scene is drawn at k = floor(ratio) device
// pixels per picture pixel (at least 1), centred in the client area; what is
// left around it shows the wall. At ratio 1 the scene fills the area exactly.
#pragma once

#include "logic/main_window/scene.h"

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

} // namespace zdrhacek::scene
