// The window and prisoner pictures: frame, bar places, bar order, crossings, colour counts.
#include "logic/pictures/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace zdrhacek {
namespace {

constexpr Rgb Black = rgb(0, 0, 0);
constexpr Rgb Orange = rgb(255, 123, 49);
constexpr Rgb Peach = rgb(247, 198, 173);
constexpr Rgb Grey = rgb(132, 132, 132);

enum Place { LeftV, MiddleV, RightV, TopH, MiddleH, BottomH };
struct Bar {
    bool vertical;
    int first; // first column (vertical) or row (horizontal) of the 4 px bar
};
constexpr Bar Bars[6] = {{true, 15}, {true, 30}, {true, 45}, {false, 15}, {false, 30}, {false, 45}};
// The order in which bars appear as k grows.
constexpr Place Order[6] = {MiddleV, BottomH, RightV, TopH, MiddleH, LeftV};

const PictureSet& pictures() {
    static const PictureSet set = drawPictures();
    return set;
}

bool inPane(int x, int y) {
    return x >= 4 && x <= 60 && y >= 4 && y <= 60;
}
bool onBar(const Bar& b, int x, int y) {
    const int across = b.vertical ? x : y;
    return inPane(x, y) && across >= b.first && across <= b.first + 3;
}
// The colour of bar b at (x, y): black edges, grey core.
Rgb barColour(const Bar& b, int x, int y) {
    const int offset = (b.vertical ? x : y) - b.first;
    return offset == 0 || offset == 3 ? Black : Grey;
}

std::vector<Place> barsOf(int k) {
    return {Order, Order + k};
}

TEST(WindowPictures, ColourCountsPerBarCount) {
    struct Counts {
        int black, orange, grey, pane;
    };
    const Counts expected[7] = {
        {488, 488, 0, 3249},   {602, 488, 114, 3021},  {708, 488, 220, 2809}, {814, 488, 326, 2597},
        {912, 488, 424, 2401}, {1010, 488, 522, 2205}, {1100, 488, 612, 2025}};
    for (int k = 0; k <= 6; ++k) {
        const Image& img = pictures().windows[k];
        ASSERT_EQ(img.width, 65);
        ASSERT_EQ(img.height, 65);
        std::map<Rgb, int> n;
        for (Rgb c : img.pixels)
            ++n[c];
        EXPECT_EQ(n.size(), k == 0 ? 3u : 4u) << "no other colour, k = " << k;
        EXPECT_EQ(n[Black], expected[k].black) << k;
        EXPECT_EQ(n[Orange], expected[k].orange) << k;
        EXPECT_EQ(n[Grey], expected[k].grey) << k;
        EXPECT_EQ(n[Peach], expected[k].pane) << k;
    }
}

TEST(WindowPictures, FrameIsOuterLineBandInnerLine) {
    for (int k = 0; k <= 6; ++k) {
        const Image& img = pictures().windows[k];
        for (int y = 0; y < 65; ++y)
            for (int x = 0; x < 65; ++x) {
                const int ring = std::min({x, y, 64 - x, 64 - y});
                if (ring > 3)
                    continue;
                const Rgb want = ring == 0 || ring == 3 ? Black : Orange;
                ASSERT_EQ(img.at(x, y), want) << "k " << k << " at " << x << "," << y;
            }
    }
}

// Every pane pixel is the bar it lies on (vertical bars in front), or pane
// peach if it lies on no bar of picture k.
TEST(WindowPictures, PictureKShowsExactlyTheFirstKBarsOfTheOrder) {
    for (int k = 0; k <= 6; ++k) {
        const Image& img = pictures().windows[k];
        for (int y = 4; y <= 60; ++y)
            for (int x = 4; x <= 60; ++x) {
                Rgb want = Peach;
                for (bool vertical : {false, true}) // vertical last: it lies in front
                    for (Place p : barsOf(k))
                        if (Bars[p].vertical == vertical && onBar(Bars[p], x, y))
                            want = barColour(Bars[p], x, y);
                ASSERT_EQ(img.at(x, y), want) << "k " << k << " at " << x << "," << y;
            }
    }
}

TEST(WindowPictures, TheBarTableByBarCount) {
    // Which places carry a bar, read off the picture at a pixel of each place
    // that no other bar crosses: the bar's core at pane row/column 8.
    auto hasBar = [](const Image& img, Place p) {
        const Bar& b = Bars[p];
        return b.vertical ? img.at(b.first + 1, 8) == Grey : img.at(8, b.first + 1) == Grey;
    };
    const std::vector<Place> expected[7] = {{},
                                            {MiddleV},
                                            {MiddleV, BottomH},
                                            {MiddleV, RightV, BottomH},
                                            {MiddleV, RightV, TopH, BottomH},
                                            {MiddleV, RightV, TopH, MiddleH, BottomH},
                                            {LeftV, MiddleV, RightV, TopH, MiddleH, BottomH}};
    for (int k = 0; k <= 6; ++k) {
        std::vector<Place> shown;
        for (Place p : {LeftV, MiddleV, RightV, TopH, MiddleH, BottomH})
            if (hasBar(pictures().windows[k], p))
                shown.push_back(p);
        EXPECT_EQ(shown, expected[k]) << k;
        EXPECT_EQ(shown.size(), static_cast<std::size_t>(k));
    }
}

// Every bar of picture k is in picture k + 1 too, at the same place and in the
// same colours: only the bar that picture k + 1 adds changes any pixel.
TEST(WindowPictures, BarSetsAreNested) {
    for (int k = 0; k < 6; ++k)
        for (int y = 0; y < 65; ++y)
            for (int x = 0; x < 65; ++x) {
                const Rgb c = pictures().windows[k].at(x, y);
                if (!onBar(Bars[Order[k]], x, y)) {
                    ASSERT_EQ(pictures().windows[k + 1].at(x, y), c)
                        << "k " << k << " at " << x << "," << y;
                }
            }
}

TEST(WindowPictures, VerticalBarRunsUnbrokenThroughEveryCrossing) {
    const Image& img = pictures().windows[6];
    for (Place v : {LeftV, MiddleV, RightV})
        for (Place h : {TopH, MiddleH, BottomH}) {
            const int x0 = Bars[v].first, y0 = Bars[h].first;
            for (int dy = 0; dy < 4; ++dy) {
                const int y = y0 + dy;
                EXPECT_EQ(img.at(x0, y), Black);
                EXPECT_EQ(img.at(x0 + 1, y), Grey);
                EXPECT_EQ(img.at(x0 + 2, y), Grey);
                EXPECT_EQ(img.at(x0 + 3, y), Black);
                // The horizontal bar stops at the vertical bar's edges and
                // carries on just outside them.
                const Rgb horizontal = dy == 0 || dy == 3 ? Black : Grey;
                EXPECT_EQ(img.at(x0 - 1, y), horizontal);
                EXPECT_EQ(img.at(x0 + 4, y), horizontal);
            }
        }
}

TEST(WindowPictures, EmptyWindowHasOneUnbrokenPane) {
    const Image& img = pictures().windows[0];
    for (int y = 4; y <= 60; ++y)
        for (int x = 4; x <= 60; ++x)
            ASSERT_EQ(img.at(x, y), Peach) << x << "," << y;
}

TEST(PrisonerPictures, SameFrameAndBarsWithThePhotographInThePane) {
    const PictureSet& set = pictures();
    ASSERT_EQ(set.photo.width, 57);
    ASSERT_EQ(set.photo.height, 57);
    for (int k = 0; k <= 6; ++k) {
        const Image& window = set.windows[k];
        const Image& prisoner = set.prisoner[k];
        ASSERT_EQ(prisoner.width, 65);
        ASSERT_EQ(prisoner.height, 65);
        for (int y = 0; y < 65; ++y)
            for (int x = 0; x < 65; ++x) {
                if (window.at(x, y) == Peach)
                    ASSERT_EQ(prisoner.at(x, y), set.photo.at(x - 4, y - 4))
                        << "k " << k << " at " << x << "," << y;
                else
                    ASSERT_EQ(prisoner.at(x, y), window.at(x, y))
                        << "k " << k << " at " << x << "," << y;
                ASSERT_NE(prisoner.at(x, y), Peach) << "k " << k << " at " << x << "," << y;
            }
    }
}

TEST(Pictures, AllFullyOpaque) {
    const PictureSet& set = pictures();
    std::vector<const Image*> all{&set.gate, &set.photo};
    for (const Image& img : set.windows)
        all.push_back(&img);
    for (const Image& img : set.prisoner)
        all.push_back(&img);
    const Image icon16 = set.icon16.toRgb(), icon32 = set.icon32.toRgb();
    all.push_back(&icon16);
    all.push_back(&icon32);
    for (const Image* img : all) {
        ASSERT_EQ(img->pixels.size(), static_cast<std::size_t>(img->width) * img->height);
        for (Rgb c : img->pixels)
            ASSERT_EQ(c >> 24, 0xffu);
    }
}

} // namespace
} // namespace zdrhacek
