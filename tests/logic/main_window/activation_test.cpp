// Activation among the program's own windows, and where the scene goes at each pixel ratio.
#include "logic/main_window/activation.h"
#include "logic/main_window/placement.h"
#include "logic/main_window/scene.h"
#include "support/fake_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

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

// The whole factor: the nearest whole number, halves up, never below 1.
TEST(Placement, TheWholeFactorIsTheNearestWholeNumberHalvesUp) {
    struct Case {
        double ratio;
        int k;
    } cases[] = {{1.0, 1},       {1.25, 1},       {1.4999999, 2},  {1.5, 2},        {1.75, 2},
                 {2.0, 2},       {2.25, 2},       {2.5, 3},        {3.0, 3},        {7.0, 7},
                 {1.9999999, 2}, {0.5, 1},        {0.75, 1},       {0.0, 1},        {-2.0, 1},
                 {1.49, 1},      {144 / 96.0, 2}, {120 / 96.0, 1}, {1e300, INT_MAX}};
    for (const Case& c : cases)
        EXPECT_EQ(scene::wholeFactor(c.ratio), c.k) << c.ratio;
    EXPECT_EQ(scene::wholeFactor(std::nan("")), 1);
}

// The factor falls back to the largest whose window fits the work area, down to 1.
TEST(Placement, TheWindowFactorFallsBackToWhatFitsTheScreen) {
    using scene::DeviceSize;
    const DeviceSize chrome{16, 59}; // a frame, a caption and a menu bar
    struct Case {
        double ratio;
        DeviceSize available;
        int k;
    } cases[] = {
        {1.5, {1920, 1040}, 2},
        {2.5, {1920, 1040}, 3},
        {2.5, {1443 + 16, 966 + 59}, 3}, // exactly the window at 3
        {2.5, {1443 + 15, 966 + 59}, 2}, // a pixel too narrow for 3
        {2.5, {1443 + 16, 966 + 58}, 2}, // a pixel too low
        {7.0, {1280, 1024}, 2},
        {2.0, {640, 480}, 1},
        {3.0, {400, 300}, 1}, // not even 1 fits: 1 all the same
        {0.5, {1280, 1024}, 1},
        {1.0, {1000000000, 1000000000}, 1}, // never more than the ratio asks for
    };
    for (const Case& c : cases)
        EXPECT_EQ(scene::windowFactor(c.ratio, c.available, chrome), c.k)
            << c.ratio << " on " << c.available.width << "x" << c.available.height;
    // A page asks for the largest that fits, whatever the ratio.
    EXPECT_EQ(scene::largestFittingFactor({1920, 1080}, {0, 0}), 3);
    EXPECT_EQ(scene::largestFittingFactor({1170, 2532}, {0, 40}), 2);
    EXPECT_EQ(scene::largestFittingFactor({300, 200}, {0, 0}), 1);
    EXPECT_EQ(scene::largestFittingFactor({INT_MAX, INT_MAX}, {0, 0}), INT_MAX / 481);
    EXPECT_EQ(scene::sceneSize(2), (DeviceSize{962, 644}));
}

// A second and third window of the game open a cascade step down and right
// of the one before, inside the work area, from its corner once they would
// leave it; a window moved away leaves its place free.
TEST(Placement, AnotherWindowOfTheGameCascadesInsideTheWorkArea) {
    const scene::Rect area{0, 0, 1000, 800};
    const scene::DeviceSize size{500, 400};
    const scene::DevicePoint centre{250, 200}, step{30, 30};
    struct Case {
        const char* what;
        std::vector<scene::DevicePoint> taken;
        scene::DevicePoint want;
    };
    const std::vector<Case> cases{
        {"alone", {}, centre},
        {"one elsewhere", {{10, 10}}, centre},
        {"one at the centre", {centre}, {280, 230}},
        {"one a few pixels off it", {{255, 196}}, {280, 230}},
        {"two cascaded", {centre, {280, 230}}, {310, 260}},
        {"in either order", {{280, 230}, centre}, {310, 260}},
        // 250 + 9 * 30 = 520: the next would reach 920 > 800 below.
        {"to the bottom",
         {centre, {280, 230}, {310, 260}, {340, 290}, {370, 320}, {400, 350}},
         {430, 380}},
        {"wrapped to the corner",
         {centre, {280, 230}, {310, 260}, {340, 290}, {370, 320}, {400, 350}, {430, 380}},
         {0, 0}},
        {"on from the corner",
         {centre, {280, 230}, {310, 260}, {340, 290}, {370, 320}, {400, 350}, {430, 380}, {0, 0}},
         {30, 30}},
    };
    for (const Case& c : cases) {
        const scene::DevicePoint p = scene::cascade(centre, size, area, step, c.taken);
        EXPECT_EQ(p, c.want) << c.what << ": " << p.x << "," << p.y;
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + size.width <= 1000 && p.y + size.height <= 800)
            << c.what;
    }
    // A window as large as the area has nowhere else to go.
    EXPECT_EQ(scene::cascade({0, 0}, {1000, 800}, area, step, {{0, 0}}),
              (scene::DevicePoint{0, 0}));
}

TEST(Placement, WholeDevicePixelsPerPicturePixelCentred) {
    struct Case {
        int k;
        int w, h;
        int offsetX, offsetY;
    } cases[] = {{1, 481, 322, 0, 0},     {1, 601, 403, 60, 40}, {2, 962, 644, 0, 0},
                 {2, 963, 645, 0, 0},     {1, 482, 322, 0, 0},   {3, 1443, 966, 0, 0},
                 {1, 962, 644, 240, 161}, {2, 400, 300, 0, 0}};
    for (const Case& c : cases) {
        const scene::Placement p = scene::place(c.k, c.w, c.h);
        SCOPED_TRACE(::testing::Message() << c.k << " in " << c.w << "x" << c.h);
        EXPECT_EQ(p.k, c.k);
        EXPECT_EQ(p.offsetX, c.offsetX);
        EXPECT_EQ(p.offsetY, c.offsetY);
        // A device pixel maps back to the scene pixel it shows, margins outside.
        EXPECT_EQ(p.toSceneX(p.offsetX), 0);
        EXPECT_EQ(p.toSceneX(p.offsetX + p.k * 481 - 1), 480);
        EXPECT_EQ(p.toSceneX(p.offsetX - 1), -1);
        EXPECT_EQ(p.toSceneY(p.offsetY + p.k * 322), 322);
        // The device-pixel hit test: slot 0's first and last device pixels, and
        // the wall just outside it.
        const scene::Rect slot0 = p.toDevice(scene::SlotRects[0]);
        EXPECT_EQ(slot0,
                  (scene::Rect{p.offsetX + 8 * p.k, p.offsetY + 72 * p.k, 65 * p.k, 65 * p.k}));
        EXPECT_EQ(p.slotAt(slot0.x, slot0.y), 0);
        EXPECT_EQ(p.slotAt(slot0.x + slot0.w - 1, slot0.y + slot0.h - 1), 0);
        EXPECT_EQ(p.slotAt(slot0.x - 1, slot0.y), -1);
        EXPECT_EQ(p.slotAt(slot0.x, slot0.y + slot0.h), -1);
    }
    EXPECT_EQ(scene::place(0, 481, 322).k, 1);
}

// The scene pixels a device rectangle shows: the inverse of toDevice for a
// scene rectangle, and every partly covered pixel for any other one.
TEST(Placement, SceneUnderADeviceRectangle) {
    const scene::Placement at3 = scene::place(3, 1443 + 10, 966 + 7); // offset 5, 3
    const scene::Placement at1 = scene::place(1, 481, 322);
    struct Case {
        const char* what;
        scene::Placement p;
        scene::Rect device, scene;
    } cases[] = {
        {"a slot at 3", at3, at3.toDevice(scene::SlotRects[5]), scene::SlotRects[5]},
        {"a slot at 1", at1, scene::SlotRects[5], scene::SlotRects[5]},
        {"one device pixel inside a scene pixel",
         at3,
         {5 + 3 * 10 + 1, 3 + 3 * 20 + 2, 1, 1},
         {10, 20, 1, 1}},
        {"straddling two scene pixels each way",
         at3,
         {5 + 3 * 10 + 2, 3 + 3 * 20 + 2, 2, 2},
         {10, 20, 2, 2}},
        {"the whole client area, margins included", at3, {0, 0, 1453, 973}, {0, 0, 481, 322}},
        {"a margin only, left of the scene", at3, {0, 3, 5, 100}, {0, 0, 0, 0}},
        {"a margin only, below the scene", at3, {5, 3 + 966, 100, 4}, {0, 0, 0, 0}},
        {"from the margin into the scene's corner", at3, {0, 0, 6, 4}, {0, 0, 1, 1}},
        {"an empty rectangle", at3, {100, 100, 0, 5}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const scene::Rect r = c.p.sceneUnder(c.device);
        // Every empty answer alike: no width or no height.
        if (c.scene.w == 0)
            EXPECT_TRUE(r.w == 0 || r.h == 0);
        else
            EXPECT_EQ(r, c.scene);
    }
}

// The margin reads as the scene carried on to the edges: every device pixel
// outside the scene shows the scene's nearest edge pixel (the sky strip beside
// the strip, the sky above, the wall elsewhere), and each device pixel is the
// scene's or exactly one fill's.
TEST(Placement, MarginsCarryTheSceneOnToTheEdges) {
    const Image scene = scene::compose(drawPictures(), {});
    struct Case {
        int k;
        int w, h;
    } cases[] = {{1, 601, 403}, {1, 722, 483}, {2, 963, 645}, {1, 481, 322},
                 {2, 962, 644}, {1, 700, 330}, {1, 400, 300}, {1, 962, 644}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.k << " " << c.w << "x" << c.h);
        const scene::Placement p = scene::place(c.k, c.w, c.h);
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
    const scene::Placement p = scene::place(1, 722, 483);
    const auto fills = scene::margins(p, 722, 483);
    EXPECT_EQ(fills[0], (scene::Fill{{0, 0, 722, 80}, scene::Sky}));
    EXPECT_EQ(fills[1], (scene::Fill{{0, 80, 120, 17}, scene::Sky}));
    EXPECT_EQ(fills[2], (scene::Fill{{601, 80, 121, 17}, scene::Sky}));
}

} // namespace
} // namespace zdrhacek::test
