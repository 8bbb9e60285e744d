// The real game on a real X server: window size and hints, and the scene on screen.
#include "logic/main_window/placement.h"
#include "x11/scene_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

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
            prisoners += s.prisoner;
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

// The real window at a device pixel ratio: the widget can start at a half
// device pixel below the menu bar, which an offscreen grab never shows.
class ScaledRealX : public ::testing::TestWithParam<const char*> {};

TEST_P(ScaledRealX, TheClientAreaShowsWholeBlocksInTheMargin) {
    const double ratio = std::atof(GetParam());
    const int k = static_cast<int>(std::floor(ratio));
    XSession x;
    Child game = x.startGame(ZDRHACEK_BINARY, {std::string("QT_SCALE_FACTOR=") + GetParam()});
    const int areaWidth = static_cast<int>(std::lround(scene::Width * ratio));
    const int areaHeight = static_cast<int>(std::lround(scene::Height * ratio));
    const PictureSet pictures = drawPictures();

    // The scene's top-left corner in a capture, if the capture shows it as
    // whole k x k blocks there. The widget may start half a device pixel
    // into a row, so the rows around the expected one are tried too.
    Image shot;
    auto sceneTop = [&](int left, int top) -> std::optional<int> {
        for (int y0 = top - 1; y0 <= top + 1; ++y0) {
            Image at(scene::Width, scene::Height);
            bool blocks = true;
            for (int y = 0; y < scene::Height * k && blocks; ++y)
                for (int x0 = 0; x0 < scene::Width * k && blocks; ++x0) {
                    const Rgb c = shot.at(left + x0, y0 + y);
                    if (x0 % k == 0 && y % k == 0)
                        at.set(x0 / k, y / k, c);
                    else
                        blocks = c == at.at(x0 / k, y / k);
                }
            if (blocks && readScene(at, pictures))
                return y0;
        }
        return std::nullopt;
    };
    const int left = (areaWidth - scene::Width * k) / 2;
    int areaTop = 0, top = 0;
    std::optional<int> y0;
    // A capture taken during a repaint shows no whole scene; the next one will.
    waitFor(
        [&] {
            shot = x.capture();
            areaTop = shot.height - areaHeight;
            top = areaTop + (areaHeight - scene::Height * k) / 2;
            y0 = shot.width == areaWidth && areaTop > 0 ? sceneTop(left, top) : std::nullopt;
            return y0.has_value();
        },
        std::chrono::seconds(10));
    ASSERT_EQ(shot.width, areaWidth);
    ASSERT_TRUE(y0) << "no whole-block scene near (" << left << ", " << top << ")";

    // Around the scene, the margin of the shared rule: sky above the scene and
    // beside the sky strip, wall elsewhere. The placement is that of the area
    // whose top-left device pixel lies at (0, the scene's top - offsetY).
    const scene::Placement pl = scene::place(ratio, areaWidth, areaHeight);
    const int originY = *y0 - pl.offsetY;
    const auto fills = scene::margins(pl, areaWidth, areaHeight);
    long long wrong = 0;
    for (int y = areaTop + 1; y < shot.height; ++y)
        for (int x0 = 0; x0 < shot.width; ++x0) {
            const bool inScene = x0 >= left && x0 < left + scene::Width * k && y >= *y0 &&
                                 y < *y0 + scene::Height * k;
            if (inScene)
                continue;
            std::optional<Rgb> colour;
            for (const scene::Fill& f : fills)
                if (f.rect.contains(x0, y - originY))
                    colour = f.colour;
            // The last row can fall outside the area when the widget starts half a pixel down.
            const Rgb expected = colour ? *colour : scene::Wall;
            wrong += shot.at(x0, y) != expected;
        }
    EXPECT_EQ(wrong, 0) << "client-area pixels around the scene unlike the margin rule";
    if (k == 1) {
        // The sky strip runs from edge to edge, with no wall above it.
        for (int x0 : {0, shot.width - 1}) {
            EXPECT_EQ(shot.at(x0, areaTop + 1), scene::Sky) << "top of the area at x " << x0;
            EXPECT_EQ(shot.at(x0, *y0 + 16), scene::Sky) << "the strip's last row at x " << x0;
            EXPECT_EQ(shot.at(x0, *y0 + 17), scene::Wall) << "below the strip at x " << x0;
        }
    }
    EXPECT_FALSE(game.exited());
}

INSTANTIATE_TEST_SUITE_P(Ratios, ScaledRealX, ::testing::Values("1.25", "1.5", "1.75", "2"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 c = c == '.' ? '_' : c;
                             return "dpr" + name;
                         });

} // namespace
} // namespace zdrhacek::x11
