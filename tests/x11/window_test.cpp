// The real game on a real X server: window size and hints, and the scene on screen.
#include "logic/main_window/placement.h"
#include "x11/scene_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

// The real window at a device pixel ratio on a screen of a given size, with or
// without a window manager: the whole factor expected there, the window on the
// screen, the scene whole in k x k blocks and the margin around it. The widget
// can start at a half device pixel below the menu bar, which an offscreen grab
// never shows.
struct ScaleCase {
    const char* ratio;
    const char* screen;
    int k;
    bool windowManager;
    // The test's name in the listing shows this, not the struct's bytes.
    friend void PrintTo(const ScaleCase& c, std::ostream* os) {
        *os << "ratio " << c.ratio << " on " << c.screen << ", k " << c.k;
    }
};

class ScaledRealX : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaledRealX, TheWindowLiesOnTheScreenAndShowsTheWholeSceneInWholeBlocks) {
    const ScaleCase c = GetParam();
    const double ratio = std::atof(c.ratio);
    const int k = c.k;
    int screenWidth = 0, screenHeight = 0;
    ASSERT_EQ(std::sscanf(c.screen, "%dx%d", &screenWidth, &screenHeight), 2);
    XSession x(c.windowManager, c.screen);
    Child game = x.startGame(ZDRHACEK_BINARY, {std::string("QT_SCALE_FACTOR=") + c.ratio});
    // The scene widget: the fewest logical pixels that hold the scene at k.
    auto device = [&](int scenePixels) {
        const double logical = std::ceil(scenePixels * k / ratio - 1e-6);
        return static_cast<int>(std::lround(logical * ratio));
    };
    const int areaWidth = device(scene::Width), areaHeight = device(scene::Height);
    const PictureSet pictures = drawPictures();

    // The window lies on the screen, its caption too where there is one.
    Geometry g{};
    waitFor([&] {
        g = x.geometry();
        return g.x >= 0 && g.y >= 0 && g.x + g.width <= screenWidth &&
               g.y + g.height <= screenHeight && (!c.windowManager || g.y > 0);
    });
    EXPECT_GE(g.x, 0);
    EXPECT_GE(g.y, c.windowManager ? 1 : 0) << "the caption above the client area";
    EXPECT_LE(g.x + g.width, screenWidth);
    EXPECT_LE(g.y + g.height, screenHeight);

    // The scene's top-left corner in a capture, if the capture shows it as
    // whole k x k blocks there. The widget may start half a device pixel
    // into a row, so the rows around the expected one are tried too.
    Image shot;
    int cue = -1; // the slot with the keyboard's cue around it, -1 for none
    auto sceneTop = [&](int left, int top) -> std::optional<int> {
        for (int y0 = top - 1; y0 <= top + 1; ++y0) {
            if (y0 < 0 || y0 + scene::Height * k > shot.height)
                continue;
            Image at(scene::Width, scene::Height);
            bool blocks = true;
            for (int y = 0; y < scene::Height * k && blocks; ++y)
                for (int x0 = 0; x0 < scene::Width * k && blocks; ++x0) {
                    const Rgb colour = shot.at(left + x0, y0 + y);
                    if (x0 % k == 0 && y % k == 0)
                        at.set(x0 / k, y / k, colour);
                    else
                        blocks = colour == at.at(x0 / k, y / k);
                }
            if (blocks && readScene(at, pictures, cue))
                return y0;
        }
        return std::nullopt;
    };
    const int left = (areaWidth - scene::Width * k) / 2;
    int areaTop = 0, top = 0;
    std::optional<int> y0;
    // A capture taken during a repaint shows no whole scene; the next one will.
    auto wholeScene = [&] {
        return waitFor([&] {
            shot = x.capture();
            areaTop = shot.height - areaHeight;
            top = areaTop + (areaHeight - scene::Height * k) / 2;
            y0 = shot.width == areaWidth && areaTop > 0 ? sceneTop(left, top) : std::nullopt;
            return y0.has_value();
        });
    };
    // The scene as the game repaints it in parts, not only its first full
    // paint: the clock stopped (Ctrl+P), then Up Up Home, whose frame with the
    // keyboard's cue at the first window shows that both have been handled,
    // and which repaints only around that window.
    ASSERT_TRUE(c.windowManager ? x.activate(x.windowId()) : x.focus(x.windowId()))
        << "the game's window never got the focus";
    x.key("ctrl+p");
    for (const char* key : {"Up", "Up", "Home"})
        x.key(key);
    cue = 0;
    wholeScene();
    ASSERT_EQ(shot.width, areaWidth);
    ASSERT_TRUE(y0) << "no whole-block scene with the cue at the first window near (" << left
                    << ", " << top << ")";

    // Around the scene, the margin of the shared rule: sky above the scene and
    // beside the sky strip, wall elsewhere. The placement is that of the area
    // whose top-left device pixel lies at (0, the scene's top - offsetY).
    const scene::Placement pl = scene::place(k, areaWidth, areaHeight);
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
    EXPECT_FALSE(game.exited());
}

INSTANTIATE_TEST_SUITE_P(Ratios, ScaledRealX,
                         ::testing::Values(ScaleCase{"1.25", "1600x1200", 1, false},
                                           ScaleCase{"1.5", "1600x1200", 2, false},
                                           ScaleCase{"1.75", "1600x1200", 2, false},
                                           ScaleCase{"2", "1600x1200", 2, false},
                                           ScaleCase{"2.5", "1600x1200", 3, false},
                                           ScaleCase{"0.5", "1280x1024", 1, true},
                                           ScaleCase{"3", "1280x1024", 2, true},
                                           ScaleCase{"7", "1280x1024", 2, true},
                                           ScaleCase{"2", "640x480", 1, true}),
                         [](const auto& info) {
                             std::string name = std::string("dpr") + info.param.ratio + "_on_" +
                                                info.param.screen +
                                                (info.param.windowManager ? "_openbox" : "");
                             for (char& ch : name)
                                 ch = ch == '.' ? '_' : ch;
                             return name;
                         });

} // namespace
} // namespace zdrhacek::x11
