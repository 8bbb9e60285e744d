// Activation among the program's own windows, and where the scene goes at each pixel ratio.
#include "support/fake_host.h"
#include "logic/main_window/activation.h"
#include "logic/main_window/placement.h"
#include "logic/main_window/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace zdrhacek::test {
namespace {

using W = ActivationTracker::Window;

TEST(Activation, OnlyMovesBetweenTheMainWindowAndTheSpeedDialogCount) {
    struct Step {
        const char* what;
        std::function<void(ActivationTracker&)> report;
        bool runningAfter;
    };
    const std::vector<Step> steps = {
        {"main activated at start", [](auto& t) { t.Activated(W::Main); }, true},
        {"a message box", [](auto& t) { t.Activated(W::Other); }, true},
        {"back from the box", [](auto& t) { t.Activated(W::Main); }, true},
        {"the speed dialog", [](auto& t) { t.Activated(W::SpeedDialog); }, false},
        {"a box over the dialog", [](auto& t) { t.Activated(W::Other); }, false},
        {"the dialog again", [](auto& t) { t.Activated(W::SpeedDialog); }, false},
        {"the dialog hidden", [](auto& t) { t.Hidden(W::SpeedDialog); }, true},
        {"a window manager reactivates main", [](auto& t) { t.Activated(W::Main); }, true},
        {"a stray hide", [](auto& t) { t.Hidden(W::SpeedDialog); }, true},
        {"a box hidden", [](auto& t) { t.Hidden(W::Other); }, true},
    };
    Rig r;
    r.game.Form_Load();
    ActivationTracker tracker(r.game);
    int toggles = 0;
    for (const Step& s : steps) {
        const auto before = r.host.of(Call::Caption).size();
        s.report(tracker);
        toggles += static_cast<int>(r.host.of(Call::Caption).size() - before);
        EXPECT_EQ(r.host.clock.Enabled(), s.runningAfter) << s.what;
    }
    EXPECT_EQ(toggles, 2) << "one pause when the dialog came, one resume when it went";
}

TEST(Activation, AGamePausedByThePlayerStaysPausedWhenMainIsActivatedAgain) {
    Rig r;
    r.game.Form_Load();
    ActivationTracker tracker(r.game);
    tracker.Activated(W::Main);
    r.game.mnuHraPauza_Click();
    ASSERT_FALSE(r.host.clock.Enabled());
    // Another application takes the focus and gives it back: the main window
    // is activated again, but activation never left the program's own windows.
    tracker.Activated(W::Other);
    tracker.Activated(W::Main);
    tracker.Activated(W::Main);
    EXPECT_FALSE(r.host.clock.Enabled());
    EXPECT_EQ(r.host.of(Call::Caption).size(), 1u) << "only the player's own toggle";
}

TEST(Placement, WholeDevicePixelsPerPicturePixelCentred) {
    struct Case {
        double ratio;
        int k, offsetX, offsetY;
    } cases[] = {{1.0, 1, 0, 0},      {1.25, 1, 60, 40}, {1.5, 1, 120, 80},
                 {1.75, 1, 180, 121}, {2.0, 2, 0, 0},    {1.9999999, 2, 0, 0}};
    for (const Case& c : cases) {
        const int w = static_cast<int>(481 * c.ratio + 0.5),
                  h = static_cast<int>(322 * c.ratio + 0.5);
        const scene::Placement p = scene::place(c.ratio, w, h);
        EXPECT_EQ(p.k, c.k) << c.ratio;
        EXPECT_EQ(p.offsetX, c.offsetX) << c.ratio;
        EXPECT_EQ(p.offsetY, c.offsetY) << c.ratio;
        // A device pixel maps back to the scene pixel it shows, margins outside.
        EXPECT_EQ(p.toSceneX(p.offsetX), 0);
        EXPECT_EQ(p.toSceneX(p.offsetX + p.k * 481 - 1), 480);
        EXPECT_EQ(p.toSceneX(p.offsetX - 1), -1);
        EXPECT_EQ(p.toSceneY(p.offsetY + p.k * 322), 322);
        // The device-pixel hit test: slot 0's first and last device pixels, and
        // the wall just outside it.
        const scene::Rect slot0 = p.toDevice(scene::SlotRects[0]);
        EXPECT_EQ(slot0, (scene::Rect{p.offsetX + 8 * p.k, p.offsetY + 72 * p.k, 65 * p.k, 65 * p.k}));
        EXPECT_EQ(p.slotAt(slot0.x, slot0.y), 0) << c.ratio;
        EXPECT_EQ(p.slotAt(slot0.x + slot0.w - 1, slot0.y + slot0.h - 1), 0) << c.ratio;
        EXPECT_EQ(p.slotAt(slot0.x - 1, slot0.y), -1) << c.ratio;
        EXPECT_EQ(p.slotAt(slot0.x, slot0.y + slot0.h), -1) << c.ratio;
    }
}

// The margin reads as the scene carried on to the edges: every device pixel
// outside the scene shows the scene's nearest edge pixel (the sky strip beside
// the strip, the sky above, the wall elsewhere), and each device pixel is the
// scene's or exactly one fill's.
TEST(Placement, MarginsCarryTheSceneOnToTheEdges) {
    const Image scene = scene::compose(drawPictures(), {});
    struct Case {
        double ratio;
        int w, h;
    } cases[] = {{1.25, 601, 403}, {1.5, 722, 483}, {1.75, 842, 564}, {1.0, 481, 322},
                 {2.0, 962, 644},  {1.5, 700, 330}, {1.0, 400, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ratio << " " << c.w << "x" << c.h);
        const scene::Placement p = scene::place(c.ratio, c.w, c.h);
        const auto fills = scene::margins(p, c.w, c.h);
        long long wrong = 0, uncovered = 0, twice = 0;
        for (int dy = 0; dy < c.h; ++dy)
            for (int dx = 0; dx < c.w; ++dx) {
                const int sx = p.toSceneX(dx), sy = p.toSceneY(dy);
                const bool inScene = sx >= 0 && sy >= 0 && sx < scene::Width && sy < scene::Height;
                int covers = inScene;
                std::optional<Rgb> colour;
                for (const scene::Fill& f : fills)
                    if (f.rect.contains(dx, dy)) {
                        ++covers;
                        colour = f.colour;
                    }
                uncovered += covers == 0;
                twice += covers > 1;
                if (!inScene && colour)
                    wrong += *colour != scene.at(std::clamp(sx, 0, scene::Width - 1),
                                                 std::clamp(sy, 0, scene::Height - 1));
            }
        EXPECT_EQ(uncovered, 0);
        EXPECT_EQ(twice, 0);
        EXPECT_EQ(wrong, 0) << "margin pixels unlike the scene's nearest edge";
    }
    // At 1.5 the sky runs from the area's top edge to the sky strip's last row.
    const scene::Placement p = scene::place(1.5, 722, 483);
    const auto fills = scene::margins(p, 722, 483);
    EXPECT_EQ(fills[0], (scene::Fill{{0, 0, 722, 80}, scene::Sky}));
    EXPECT_EQ(fills[1], (scene::Fill{{0, 80, 120, 17}, scene::Sky}));
    EXPECT_EQ(fills[2], (scene::Fill{{601, 80, 121, 17}, scene::Sky}));
}

} // namespace
} // namespace zdrhacek::test
