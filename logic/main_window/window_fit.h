// How large the scene is drawn in a window that may grow to fill a screen area
// (the web page's window): at whole device pixels per picture pixel, or, where
// that leaves a touch screen's windows too small for a finger, at a fraction.
//
// The area and the window's frame are measured in the screen's logical pixels
// (CSS pixels on a page), each `ratio` device pixels wide. The scene is drawn
// at the largest whole number k of device pixels per picture pixel at which
// the whole window, its frame (border, caption, menu bar) included, fits the
// area; at least 1. The whole factor is the desktops' largestFittingFactor
// (placement.h) with no limit, in device pixels.
//
// Two cases leave the whole factor for the largest fraction f at which the
// window fits (the scene then fills the area's width or height):
//   - not even k = 1 fits (f < 1);
//   - the window slots at k would be smaller than `smallestSlot` logical
//     pixels (a touch screen asks for a finger's size; 0 never asks).
// The scene is then drawn at the next whole factor above f with
// nearest-neighbour (k = max(1, ceil f)) and shrunk smoothly from there to f:
// each picture pixel's block keeps whole device pixels inside, and its edges
// blend over at most one device pixel.
#pragma once

namespace zdrhacek::scene {

struct WindowFit {
    int k = 1;               // device pixels per picture pixel of the scene as drawn
    double clientWidth = 0;  // the client area in logical pixels: the scene at k,
    double clientHeight = 0; // or at the fraction f when not crisp
    bool crisp = true;       // false: drawn at k, shown shrunk smoothly to f
};

WindowFit fitWindow(double ratio, double areaWidth, double areaHeight, double frameWidth,
                    double frameHeight, double smallestSlot = 0);

} // namespace zdrhacek::scene
