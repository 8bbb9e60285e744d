// The largest whole scale at which the scene's window fits a screen area, or
// the fraction that fills it where a whole scale leaves the windows too small.
#include "logic/main_window/window_fit.h"

#include "logic/main_window/placement.h"

#include <algorithm>
#include <cmath>

namespace zdrhacek::scene {

WindowFit fitWindow(double ratio, double areaWidth, double areaHeight, double frameWidth,
                    double frameHeight, double smallestSlot) {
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
        if (SlotSize * fit.k / ratio >= smallestSlot - 1e-9) {
            fit.clientWidth = Width * fit.k / ratio;
            fit.clientHeight = Height * fit.k / ratio;
            return fit;
        }
    }
    // The largest fraction that fits, drawn at the next whole factor.
    const double f = std::max(0.0, std::min((areaWidth - frameWidth) * ratio / Width,
                                            (areaHeight - frameHeight) * ratio / Height));
    fit.crisp = false;
    fit.k = std::max(1, static_cast<int>(std::ceil(f - 1e-9)));
    fit.clientWidth = Width * f / ratio;
    fit.clientHeight = Height * f / ratio;
    return fit;
}

} // namespace zdrhacek::scene
