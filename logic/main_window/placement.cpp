// The integer scale and centring of the scene, and the colours of the margin around it.
#include "logic/main_window/placement.h"

#include <algorithm>
#include <cmath>

namespace zdrhacek::scene {

Placement place(double ratio, int deviceWidth, int deviceHeight) {
    Placement p;
    // A ratio a hair below a whole number (1.9999 from rounding) still means 2.
    p.k = std::max(1, static_cast<int>(std::floor(ratio + 1e-6)));
    p.offsetX = std::max(0, (deviceWidth - Width * p.k) / 2);
    p.offsetY = std::max(0, (deviceHeight - Height * p.k) / 2);
    return p;
}

std::array<Fill, 6> margins(const Placement& p, int deviceWidth, int deviceHeight) {
    const int x0 = p.offsetX, y0 = p.offsetY;
    const int x1 = x0 + Width * p.k, y1 = y0 + Height * p.k; // just past the scene
    const int sky = y0 + (SkyStrip.y + SkyStrip.h) * p.k;    // just below the sky strip
    const int right = std::max(0, deviceWidth - x1), below = std::max(0, deviceHeight - y1);
    return {{
        {{0, 0, deviceWidth, y0}, Sky},
        {{0, y0, x0, sky - y0}, Sky},
        {{x1, y0, right, sky - y0}, Sky},
        {{0, sky, x0, y1 - sky}, Wall},
        {{x1, sky, right, y1 - sky}, Wall},
        {{0, y1, deviceWidth, below}, Wall},
    }};
}

} // namespace zdrhacek::scene
