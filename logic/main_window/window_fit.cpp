// The largest whole scale at which the scene's window fits a screen area.
#include "logic/main_window/window_fit.h"

#include "logic/main_window/placement.h"

#include <algorithm>
#include <cmath>

namespace zdrhacek::scene {

WindowFit fitWindow(double ratio, double areaWidth, double areaHeight, double frameWidth,
                    double frameHeight) {
    if (!(ratio > 0))
        ratio = 1;
    // The room for the client area in whole device pixels (a hair of slack,
    // so that an area of exactly the scene's size at k takes k), and the
    // desktops' rule for the largest whole factor it holds.
    const auto room = [ratio](double area, double frame) {
        return static_cast<int>(std::floor((area - frame) * ratio + 1e-6));
    };
    const DeviceSize client{room(areaWidth, frameWidth), room(areaHeight, frameHeight)};
    WindowFit fit;
    if (client.width >= Width && client.height >= Height) {
        fit.k = largestFittingFactor(client, {0, 0});
        fit.clientWidth = Width * fit.k / ratio;
        fit.clientHeight = Height * fit.k / ratio;
        return fit;
    }
    // Not even one device pixel per picture pixel: the largest fraction that fits.
    const double shrink = std::max(0.0, std::min((areaWidth - frameWidth) * ratio / Width,
                                                 (areaHeight - frameHeight) * ratio / Height));
    fit.crisp = false;
    fit.clientWidth = Width * shrink / ratio;
    fit.clientHeight = Height * shrink / ratio;
    return fit;
}

} // namespace zdrhacek::scene
