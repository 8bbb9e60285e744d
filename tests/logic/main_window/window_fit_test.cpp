// The page's window grows to the largest whole scale that fits its screen area.
#include "logic/main_window/scene.h"
#include "logic/main_window/window_fit.h"

#include <gtest/gtest.h>

namespace zdrhacek::test {
namespace {

// A frame like the page's: a border of 1 each side, a caption and a menu bar.
constexpr double FrameWidth = 2, FrameHeight = 44;

TEST(WindowFit, TheLargestWholeScaleAtWhichTheWholeWindowFits) {
    struct Case {
        const char* screen;
        double ratio, width, height;
        int k;
    } cases[] = {
        // Phones in portrait: the width decides.
        {"412 x 915 @ 2.625", 2.625, 412, 915, 2},
        {"393 x 851 @ 2.75", 2.75, 393, 851, 2},
        {"360 x 800 @ 3", 3, 360, 800, 2},
        {"390 x 844 @ 3", 3, 390, 844, 2},
        // Landscape and desktops: the height decides.
        {"915 x 412 @ 2.625", 2.625, 915, 412, 3},
        {"1280 x 800 @ 1.5", 1.5, 1280, 800, 3},
        {"1280 x 800 @ 1.25", 1.25, 1280, 800, 2},
        {"1280 x 800 @ 1.75", 1.75, 1280, 800, 4},
        {"1920 x 1080 @ 1", 1, 1920, 1080, 3},
        {"800 x 600 @ 1", 1, 800, 600, 1},
        {"800 x 600 @ 2", 2, 800, 600, 3},
        // Exactly the window's size at k = 2 takes 2; one pixel less takes 1.
        {"exact", 1, 962 + FrameWidth, 644 + FrameHeight, 2},
        {"one short", 1, 962 + FrameWidth - 1, 644 + FrameHeight, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const scene::WindowFit fit =
            scene::fitWindow(c.ratio, c.width, c.height, FrameWidth, FrameHeight);
        EXPECT_EQ(fit.k, c.k);
        EXPECT_TRUE(fit.crisp);
        // The client area is the scene at k device pixels per picture pixel...
        EXPECT_NEAR(fit.clientWidth * c.ratio, scene::Width * c.k, 1e-9);
        EXPECT_NEAR(fit.clientHeight * c.ratio, scene::Height * c.k, 1e-9);
        // ...and the window fits, while at k + 1 it would not.
        EXPECT_LE(fit.clientWidth + FrameWidth, c.width + 1e-9);
        EXPECT_LE(fit.clientHeight + FrameHeight, c.height + 1e-9);
        const bool nextFits = scene::Width * (c.k + 1) / c.ratio + FrameWidth <= c.width &&
                              scene::Height * (c.k + 1) / c.ratio + FrameHeight <= c.height;
        EXPECT_FALSE(nextFits);
    }
}

TEST(WindowFit, BelowOneDevicePixelPerPicturePixelTheSceneShrinksToFitAndIsNoLongerCrisp) {
    // 320 CSS px at ratio 1: 318 px of room for 481.
    const scene::WindowFit narrow = scene::fitWindow(1, 320, 600, FrameWidth, FrameHeight);
    EXPECT_EQ(narrow.k, 1);
    EXPECT_FALSE(narrow.crisp);
    EXPECT_NEAR(narrow.clientWidth, 318, 1e-9);
    EXPECT_NEAR(narrow.clientHeight, 322.0 * 318 / 481, 1e-9);
    // Too low for the scene: the height decides, the proportions stay.
    const scene::WindowFit low = scene::fitWindow(2, 800, 180, FrameWidth, FrameHeight);
    EXPECT_FALSE(low.crisp);
    EXPECT_NEAR(low.clientHeight, 136, 1e-9);
    EXPECT_NEAR(low.clientWidth / low.clientHeight, 481.0 / 322, 1e-9);
    // No room at all, or a ratio that makes no sense, gives nothing negative.
    const scene::WindowFit none = scene::fitWindow(0, 0, 0, FrameWidth, FrameHeight);
    EXPECT_EQ(none.k, 1);
    EXPECT_GE(none.clientWidth, 0);
    EXPECT_GE(none.clientHeight, 0);
}

TEST(WindowFit, OnATouchScreenWindowsTooSmallForAFingerTakeTheFractionThatFillsTheArea) {
    // A touch screen's frame: caption and menu bar 40 px each.
    constexpr double TouchFrameHeight = 82, Finger = 40;
    struct Case {
        const char* screen;
        double ratio, width, height;
        bool crisp;
        int k;    // the whole factor, or the one drawn before the smooth shrink
        double f; // device pixels per picture pixel as shown
    } cases[] = {
        // Ratio-2 phones: at k = 1 a window is 32.5 px; the width (or, on its
        // side, the height) decides the fraction, drawn at 2 and shrunk.
        {"375 x 667 @ 2", 2, 375, 667, false, 2, 2 * (375 - FrameWidth) / 481},
        {"414 x 896 @ 2", 2, 414, 896, false, 2, 2 * (414 - FrameWidth) / 481},
        {"667 x 375 @ 2", 2, 667, 375, false, 2, 2 * (375 - TouchFrameHeight) / 322},
        // Phones whose whole factor already gives a finger's size keep it.
        {"412 x 915 @ 2.625", 2.625, 412, 915, true, 2, 2},
        {"360 x 800 @ 3", 3, 360, 800, true, 2, 2},
        // A tablet at ratio 1: 130 px windows at 2.
        {"1024 x 768 @ 1", 1, 1024, 768, true, 2, 2},
        // Windows exactly a finger's size at k stay whole.
        {"65 k / ratio = 40", 65.0 / 40, 481 / 1.625 + FrameWidth, 322 / 1.625 + TouchFrameHeight,
         true, 1, 1},
        // A fraction above 3 is drawn at 4 first.
        {"3.2 x the scene @ 5", 5, (481 * 3.2 + 8) / 5 + FrameWidth, 2000, false, 4,
         3.2 + 8.0 / 481},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const scene::WindowFit fit =
            scene::fitWindow(c.ratio, c.width, c.height, FrameWidth, TouchFrameHeight, Finger);
        EXPECT_EQ(fit.crisp, c.crisp);
        EXPECT_EQ(fit.k, c.k);
        EXPECT_NEAR(fit.clientWidth * c.ratio, scene::Width * c.f, 1e-6);
        EXPECT_NEAR(fit.clientHeight * c.ratio, scene::Height * c.f, 1e-6);
        // The window inside the area, each window slot at least a finger's size.
        EXPECT_LE(fit.clientWidth + FrameWidth, c.width + 1e-9);
        EXPECT_LE(fit.clientHeight + TouchFrameHeight, c.height + 1e-9);
        EXPECT_GE(scene::SlotSize * c.f / c.ratio, Finger - 1e-9);
        // Drawn at the next whole factor above the fraction, never below it.
        if (!c.crisp) {
            EXPECT_TRUE(fit.k >= c.f && fit.k - 1 < c.f);
        }
    }
    // A mouse screen asks nothing: 375 x 667 @ 2 keeps k = 1, crisp.
    const scene::WindowFit mouse = scene::fitWindow(2, 375, 667, FrameWidth, FrameHeight);
    EXPECT_TRUE(mouse.crisp);
    EXPECT_EQ(mouse.k, 1);
}

} // namespace
} // namespace zdrhacek::test
