// The whole factor, the fit to the screen, the centring of the scene and the colours of the margin
// around it.
#include "logic/main_window/placement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zdrhacek::scene {

int wholeFactor(double ratio) {
    if (!(ratio >= 1)) // below 1, and NaN
        return 1;
    // Halves up; the nudge keeps 1.4999999 (a rounded 1.5) a half.
    const double k = std::floor(ratio + 0.5 + 1e-6);
    return k >= INT_MAX ? INT_MAX : std::max(1, static_cast<int>(k));
}

DeviceSize sceneSize(int k) {
    return {Width * k, Height * k};
}

int largestFittingFactor(DeviceSize available, DeviceSize chrome, int limit) {
    // Widths and heights grow with k one for one, so the largest k that fits
    // each is a division; in 64 bits, as no factor of a real screen
    // overflows but a limit of INT_MAX times the scene would.
    const long long roomX = static_cast<long long>(available.width) - chrome.width;
    const long long roomY = static_cast<long long>(available.height) - chrome.height;
    const long long k = std::min({static_cast<long long>(limit), roomX / Width, roomY / Height});
    return static_cast<int>(std::max(1LL, k));
}

int windowFactor(double ratio, DeviceSize available, DeviceSize chrome) {
    return largestFittingFactor(available, chrome, wholeFactor(ratio));
}

DevicePoint cascade(DevicePoint first, DeviceSize size, const Rect& area, DevicePoint step,
                    const std::vector<DevicePoint>& taken) {
    auto free = [&](DevicePoint p) {
        return std::none_of(taken.begin(), taken.end(), [&](DevicePoint t) {
            return 2 * std::abs(t.x - p.x) < std::max(step.x, 1) &&
                   2 * std::abs(t.y - p.y) < std::max(step.y, 1);
        });
    };
    auto fits = [&](DevicePoint p) {
        return p.x >= area.x && p.y >= area.y && p.x + size.width <= area.x + area.w &&
               p.y + size.height <= area.y + area.h;
    };
    DevicePoint p = first;
    // Each window taken moves the place on by one step at most: one more try
    // than there are windows finds a free place if there is one.
    for (std::size_t tries = 0; tries <= taken.size() + 1; ++tries) {
        if (free(p))
            return p;
        DevicePoint next{p.x + step.x, p.y + step.y};
        if (!fits(next))
            next = {area.x, area.y};
        if (!fits(next) || (step.x <= 0 && step.y <= 0))
            return first;
        p = next;
    }
    return first;
}

Placement place(int k, int deviceWidth, int deviceHeight) {
    Placement p;
    p.k = std::max(1, k);
    p.offsetX = std::max(0, (deviceWidth - Width * p.k) / 2);
    p.offsetY = std::max(0, (deviceHeight - Height * p.k) / 2);
    return p;
}

Rect Placement::sceneUnder(const Rect& d) const {
    if (d.w <= 0 || d.h <= 0)
        return {0, 0, 0, 0};
    const int x0 = std::clamp(toSceneX(d.x), 0, Width);
    const int y0 = std::clamp(toSceneY(d.y), 0, Height);
    // The scene pixels of the last device pixels, one past.
    const int x1 = std::clamp(toSceneX(d.x + d.w - 1) + 1, 0, Width);
    const int y1 = std::clamp(toSceneY(d.y + d.h - 1) + 1, 0, Height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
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
