// The real game on a real X server: window size and hints, and the scene on screen.
#include "x11/scene_reading.h"

#include <gtest/gtest.h>

namespace zdrhacek::x11 {
namespace {

TEST(RealX, WindowHasAFixedClientAreaAndShowsTheSceneExactly) {
    XSession x;
    Child game = x.startGame(ZDRHACEK_BINARY);
    const Geometry g = x.geometry();
    EXPECT_EQ(g.width, 481);
    const int menuBar = g.height - 322;
    EXPECT_GT(menuBar, 10) << "the menu bar stands above the client area";
    EXPECT_LT(menuBar, 60);
    const std::string hints = x.sizeHints();
    const std::string size = std::to_string(g.width) + " by " + std::to_string(g.height);
    EXPECT_NE(hints.find("minimum size: " + size), std::string::npos) << hints;
    EXPECT_NE(hints.find("maximum size: " + size), std::string::npos) << hints;

    // A capture can catch a repaint half done; a tick comes only every 500 ms.
    const PictureSet pictures = drawPictures();
    const auto views = waitForScene(x, pictures, [](const scene::SlotViews& v) {
        int prisoners = 0;
        for (const scene::SlotView& s : v)
            prisoners += s.zdrhacek;
        return prisoners == 1;
    });
    if (!views) {
        const Image shot = x.captureScene();
        for (int i = 0; i < N; ++i)
            EXPECT_TRUE(identify(shot, i, pictures)) << "slot " << i << " shows no picture";
        FAIL() << "the client area never showed the scene with one prisoner";
    }
    EXPECT_FALSE(game.exited());
}

} // namespace
} // namespace zdrhacek::x11
