// The integer scale and centring of the scene.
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

} // namespace zdrhacek::scene
