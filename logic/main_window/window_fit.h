// How large the scene is drawn in a window that may grow to fill a screen area
// (the web page's window), at whole device pixels per picture pixel.
//
// The area and the window's frame are measured in the screen's logical pixels
// (CSS pixels on a page), each `ratio` device pixels wide. The scene is drawn
// at the largest whole number k of device pixels per picture pixel at which
// the whole window, its frame (border, caption, menu bar) included, fits the
// area; at least 1. Only when not even k = 1 fits is the scene shrunk below
// one device pixel per picture pixel, just enough to fit: it is then no
// longer crisp.
#pragma once

namespace zdrhacek::scene {

struct WindowFit {
    int k = 1;               // device pixels per picture pixel
    double clientWidth = 0;  // the client area in logical pixels: the scene at k,
    double clientHeight = 0; // or the scene shrunk to fit when not even k = 1 fits
    bool crisp = true;       // false when shrunk
};

WindowFit fitWindow(double ratio, double areaWidth, double areaHeight, double frameWidth,
                    double frameHeight);

} // namespace zdrhacek::scene
