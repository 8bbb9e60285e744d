// The program icon: sizes, the one palette, the reduction of the photograph, the cheek pink.
#include "logic/pictures/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace zdrhacek {
namespace {

// The alpha byte is part of an Rgb value, so this matches a palette entry only if rgb() sets the
// same top byte as the palette does.
constexpr Rgb Pink = rgb(255, 180, 180);

// The pictures are drawn on the first call and shared by every test here; the reference stays
// valid afterwards, so tests may keep pointers into the set.
const PictureSet& pictures() {
    static const PictureSet set = drawPictures();
    return set;
}

// Counts by colour looked up through the palette, not by index, so the tests need not know where a
// colour stands in it. An 8-bit index cannot run past 256 entries.
int countOf(const IndexedImage& icon, Rgb colour) {
    int n = 0;
    for (std::uint8_t i : icon.indices)
        n += icon.palette[i] == colour;
    return n;
}

// Reference search by squared RGB distance, returning an index. The strict comparison lets the
// lowest index win a tie, and nearestIconColour must break ties the same way because the tests
// compare indices. The largest possible distance, 3 * 255 * 255 = 195075, is below the starting
// value, so entry 0 always replaces it.
int bruteForceNearest(const std::array<Rgb, 256>& palette, int r, int g, int b) {
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        const int dr = red(palette[i]) - r, dg = green(palette[i]) - g, db = blue(palette[i]) - b;
        if (dr * dr + dg * dg + db * db < bestDistance) {
            bestDistance = dr * dr + dg * dg + db * db;
            best = i;
        }
    }
    return best;
}

TEST(Icon, TwoSizesOnOneFixedOpaquePalette) {
    const PictureSet& set = pictures();
    EXPECT_EQ(set.icon16.width, 16);
    EXPECT_EQ(set.icon16.height, 16);
    EXPECT_EQ(set.icon16.indices.size(), 256u);
    EXPECT_EQ(set.icon32.width, 32);
    EXPECT_EQ(set.icon32.height, 32);
    EXPECT_EQ(set.icon32.indices.size(), 1024u);
    EXPECT_EQ(set.icon16.palette, iconPalette());
    EXPECT_EQ(set.icon32.palette, iconPalette());
    // A set drops duplicates, so 256 survivors mean that no colour is repeated in the palette.
    const std::set<Rgb> distinct(iconPalette().begin(), iconPalette().end());
    EXPECT_EQ(distinct.size(), 256u);
    EXPECT_TRUE(distinct.count(Pink));
    for (Rgb c : iconPalette())
        EXPECT_EQ(c >> 24, 0xffu);
}

TEST(Icon, LightPinkOnTheCheekOnly) {
    EXPECT_EQ(countOf(pictures().icon16, Pink), 2);
    EXPECT_EQ(countOf(pictures().icon32, Pink), 8);
}

// Each icon pixel is the palette colour nearest to the average of the part of
// the photograph it covers, every photograph pixel weighted by its overlap.
TEST(Icon, IsThePhotographShrunkByAreaAveraging) {
    const Image& photo = pictures().photo;
    for (const IndexedImage* icon : {&pictures().icon16, &pictures().icon32}) {
        const int n = icon->width;
        for (int iy = 0; iy < n; ++iy)
            for (int ix = 0; ix < n; ++ix) {
                // Icon pixel (ix, iy) covers [ix, ix + 1) * 57 / n across, likewise down.
                double sum[3] = {0, 0, 0};
                // Visits the whole photograph for each icon pixel; pixels outside the covered part
                // simply get weight 0, so no bounds have to be worked out.
                for (int y = 0; y < 57; ++y)
                    for (int x = 0; x < 57; ++x) {
                        // Length shared by icon cell i and photograph pixel j along one axis. With
                        // n = 16, cell 0 spans 0 to 3.5625: pixel 3 gives 0.5625, while pixel 4
                        // gives a negative length, which is raised to 0.
                        auto cover = [n](int i, int j) {
                            const double lo = std::max(i * 57.0 / n, double(j));
                            const double hi = std::min((i + 1) * 57.0 / n, j + 1.0);
                            return std::max(0.0, hi - lo);
                        };
                        const double w = cover(ix, x) * cover(iy, y);
                        sum[0] += w * red(photo.at(x, y));
                        sum[1] += w * green(photo.at(x, y));
                        sum[2] += w * blue(photo.at(x, y));
                    }
                // Equals the sum of all the weights, since the photograph's pixels tile the cell
                // without gaps: 3.5625 squared for n = 16.
                const double area = (57.0 / n) * (57.0 / n);
                // Each channel is rounded before the palette search, as rounding later could pick
                // another entry. The mean is a whole number over 3249, which is odd, so it never
                // falls exactly on a half.
                const int r = static_cast<int>(std::lround(sum[0] / area));
                const int g = static_cast<int>(std::lround(sum[1] / area));
                const int b = static_cast<int>(std::lround(sum[2] / area));
                ASSERT_EQ(icon->indices[static_cast<std::size_t>(iy) * n + ix],
                          bruteForceNearest(iconPalette(), r, g, b))
                    << n << " px icon at " << ix << "," << iy;
            }
    }
}

TEST(Icon, NearestColourAgreesWithASearchOfThePalette) {
    // Coprime steps sample the colour cube unevenly instead of checking all 16.7 million colours.
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 7)
                ASSERT_EQ(nearestIconColour(rgb(r, g, b)),
                          bruteForceNearest(iconPalette(), r, g, b))
                    << r << "," << g << "," << b;
    for (int v = 0; v < 256; ++v) // greys, where the ramp and the cube meet
        ASSERT_EQ(nearestIconColour(rgb(v, v, v)), bruteForceNearest(iconPalette(), v, v, v)) << v;
}

TEST(Icon, ThemeSizesByWholeNumberEnlargement) {
    const PictureSet& set = pictures();
    struct Case {
        int size;
        const IndexedImage* source;
    };
    // 48 comes from the 16 px icon because 32 does not divide it; 64 could come from either and
    // must use the 32 px one.
    for (Case c : {Case{16, &set.icon16}, Case{32, &set.icon32}, Case{48, &set.icon16},
                   Case{64, &set.icon32}, Case{128, &set.icon32}, Case{256, &set.icon32}}) {
        const IndexedImage icon = iconAtSize(set, c.size);
        ASSERT_EQ(icon.width, c.size);
        ASSERT_EQ(icon.height, c.size);
        EXPECT_EQ(icon.palette, iconPalette());
        const int factor = c.size / c.source->width;
        for (int y = 0; y < c.size; ++y)
            for (int x = 0; x < c.size; ++x)
                ASSERT_EQ(icon.indices[static_cast<std::size_t>(y) * c.size + x],
                          c.source->indices[static_cast<std::size_t>(y / factor) * c.source->width +
                                            x / factor])
                    << c.size << " at " << x << "," << y;
    }
    // Sizes without an exact enlargement, zero and negatives included, yield an image of width 0.
    for (int size : {0, -32, 8, 24, 40, 100})
        EXPECT_EQ(iconAtSize(set, size).width, 0) << size;
}

// The sizes no whole-number enlargement gives exactly: the nearest one,
// centred, cropped or with its edge pixels carried on; every pixel one of the
// source's, so each stays crisp.
TEST(Icon, OtherSizesTakeTheNearestWholeEnlargementCentred) {
    const PictureSet& set = pictures();
    struct Case {
        int size;
        const IndexedImage* source;
        int factor;
        int offset; // of the enlargement's top-left corner in the icon: negative when cropped
    };
    // The offset is (size - enlarged width) / 2, truncated towards zero: (20 - 16) / 2 = 2, (56 -
    // 64) / 2 = -4, (1 - 16) / 2 = -7. Sizes 24, 40 and 56 lie midway between two enlargements,
    // and each takes the one made from the 32 px icon.
    for (Case c :
         {Case{20, &set.icon16, 1, 2}, Case{24, &set.icon32, 1, -4}, Case{40, &set.icon32, 1, 4},
          Case{56, &set.icon32, 2, -4}, Case{64, &set.icon32, 2, 0}, Case{1, &set.icon16, 1, -7}}) {
        const IndexedImage icon = iconNearSize(set, c.size);
        ASSERT_EQ(icon.width, c.size);
        ASSERT_EQ(icon.height, c.size);
        EXPECT_EQ(icon.palette, iconPalette());
        const int n = c.source->width * c.factor;
        // Mismatches are counted so that a bad size reports once, with its extent, and the
        // remaining sizes still run.
        long long wrong = 0;
        for (int y = 0; y < c.size; ++y)
            for (int x = 0; x < c.size; ++x) {
                // Clamping repeats the edge pixels outside the enlargement: at size 20, x = 0
                // becomes -2, then 0, and x = 19 becomes 17, then 15. When cropped, at size 56, x
                // = 0 becomes 4 and reads source column 2.
                const int bx = std::clamp(x - c.offset, 0, n - 1) / c.factor;
                const int by = std::clamp(y - c.offset, 0, n - 1) / c.factor;
                wrong += icon.indices[static_cast<std::size_t>(y) * c.size + x] !=
                         c.source->indices[static_cast<std::size_t>(by) * c.source->width + bx];
            }
        EXPECT_EQ(wrong, 0) << c.size << " px";
    }
    // Where an exact enlargement exists, both functions must agree.
    EXPECT_EQ(iconNearSize(set, 48).indices, iconAtSize(set, 48).indices);
    EXPECT_EQ(iconNearSize(set, 0).width, 0);
}

} // namespace
} // namespace zdrhacek
