// The largest whole scale at which the scene's window fits a screen area.
#include "logic/main_window/window_fit.h"

#include "logic/main_window/scene.h"

#include <algorithm>
#include <cmath>

namespace zdrhacek::scene {

WindowFit fitWindow(double ratio, double areaWidth, double areaHeight, double frameWidth,
                    double frameHeight) {
    if (!(ratio > 0))
        ratio = 1;
    // Room for the client area in device pixels, and the largest scale it
    // holds; a hair of rounding slack, so that an area of exactly the scene's
    // size at k takes k.
    const double roomX = (areaWidth - frameWidth) * ratio, roomY = (areaHeight - frameHeight) * ratio;
    const double scale = std::min(roomX / Width, roomY / Height);
    WindowFit fit;
    const int k = static_cast<int>(std::floor(scale + 1e-6));
    if (k >= 1) {
        fit.k = k;
        fit.clientWidth = Width * k / ratio;
        fit.clientHeight = Height * k / ratio;
        return fit;
    }
    // Not even one device pixel per picture pixel: the largest fraction that fits.
    const double shrink = std::max(0.0, scale);
    fit.crisp = false;
    fit.clientWidth = Width * shrink / ratio;
    fit.clientHeight = Height * shrink / ratio;
    return fit;
}

} // namespace zdrhacek::scene
