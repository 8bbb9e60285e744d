// The real game on a real X server: window size and hints, and the scene on screen.
#include "ui/scene.h"
#include "x11/x_session.h"

#include <gtest/gtest.h>

#include <optional>

namespace zdrhacek::x11 {
namespace {

// Which picture a 65 x 65 slot of a captured scene shows, if any.
std::optional<scene::SlotView> identify(const Image& shot, int slot, const PictureSet& pictures) {
    Image part(65, 65);
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 65; ++x)
            part.set(x, y, shot.at(scene::Okna[slot].x + x, scene::Okna[slot].y + y));
    for (bool prisoner : {false, true})
        for (int k = 0; k <= 6; ++k)
            if (scene::picture(pictures, {prisoner, k}) == part)
                return scene::SlotView{prisoner, k};
    return std::nullopt;
}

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

    const PictureSet pictures = drawPictures();
    const Image shot = x.captureScene();
    scene::SlotViews views{};
    int prisoners = 0;
    for (int i = 0; i < N; ++i) {
        const auto v = identify(shot, i, pictures);
        ASSERT_TRUE(v) << "slot " << i << " shows no picture of the set";
        views[i] = *v;
        prisoners += v->zdrhacek;
    }
    EXPECT_EQ(prisoners, 1);
    EXPECT_TRUE(shot == scene::compose(pictures, views)) << "wall, sky, gaps or gate differ";
    EXPECT_FALSE(game.exited());
}

} // namespace
} // namespace zdrhacek::x11
