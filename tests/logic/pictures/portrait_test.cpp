// The prisoner's photograph: the tones of its regions, and that it is no flat drawing.
#include "logic/pictures/pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace zdrhacek {
namespace {

// Regions in picture coordinates (the photograph fills columns and rows 4 to 60).
struct Region {
    const char* name;
    // Both ends are inclusive, so the face, columns 14 to 34 and rows 34 to 50, has 21 * 17 = 357
    // pixels.
    int x0, x1, y0, y1;
    // Expected average of each channel over the region, not the colour of any one pixel.
    int r, g, b;
};
constexpr Region Regions[] = {
    {"wall, top left", 4, 19, 4, 9, 140, 141, 106},
    {"wall, top right", 53, 60, 4, 9, 126, 129, 94},
    {"wooden panel, left edge", 4, 10, 20, 50, 95, 50, 12},
    {"hair", 26, 46, 8, 20, 23, 20, 11},
    {"face", 14, 34, 34, 50, 188, 155, 151},
    {"blue top, bottom right", 46, 60, 52, 60, 34, 65, 105},
    {"blue top, bottom left", 4, 14, 55, 60, 46, 70, 109},
};

TEST(Portrait, RegionAveragesMatchTheTones) {
    const Image photo = drawPictures().photo;
    for (const Region& region : Regions) {
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = region.y0; y <= region.y1; ++y)
            for (int x = region.x0; x <= region.x1; ++x) {
                // The photograph's own pixels start at 0, so picture column 4 is its column 0 and
                // 60 is its column 56.
                const Rgb c = photo.at(x - 4, y - 4);
                sum[0] += red(c);
                sum[1] += green(c);
                sum[2] += blue(c);
                ++n;
            }
        // Each channel may be off by 12, which leaves room for texture but not for another tone.
        EXPECT_NEAR(sum[0] / n, region.r, 12) << region.name;
        EXPECT_NEAR(sum[1] / n, region.g, 12) << region.name;
        EXPECT_NEAR(sum[2] / n, region.b, 12) << region.name;
    }
}

// A photograph has texture and shading everywhere: no region is a flat fill.
TEST(Portrait, EveryRegionIsTexturedNotFlat) {
    const Image photo = drawPictures().photo;
    for (const Region& region : Regions) {
        std::set<Rgb> colours;
        double sum = 0, squares = 0;
        int n = 0;
        for (int y = region.y0; y <= region.y1; ++y)
            for (int x = region.x0; x <= region.x1; ++x) {
                const Rgb c = photo.at(x - 4, y - 4);
                colours.insert(c);
                const double luma = 0.3 * red(c) + 0.59 * green(c) + 0.11 * blue(c);
                sum += luma;
                squares += luma * luma;
                ++n;
            }
        // Standard deviation as the root of the mean square less the squared mean. A flat fill
        // gives about 0. Should rounding push the difference below 0, the result is NaN, which
        // fails the check below as well.
        const double spread = std::sqrt(squares / n - (sum / n) * (sum / n));
        // Whole-number division: the smallest region has 8 * 6 = 48 pixels and needs more than 8
        // different colours.
        EXPECT_GT(colours.size(), static_cast<std::size_t>(n) / 6) << region.name;
        EXPECT_GT(spread, 1.5) << region.name;
    }
}

TEST(Portrait, TheSameEveryTime) {
    // Two separate drawings are compared, so the texture must not depend on a changing seed or on
    // state left by an earlier call.
    EXPECT_EQ(drawPictures().photo, drawPictures().photo);
}

} // namespace
} // namespace zdrhacek
