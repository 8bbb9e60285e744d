// The scene's layout, hit test, redraw rule and stacking.
#include "logic/main_window/scene.h"
#include "logic/main_window/scene_image.h"
#include "logic/main_window/slot_clicks.h"
#include "support/fake_host.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zdrhacek::scene {
namespace {

TEST(Scene, SlotTable) {
    // Columns start at x = 8 and stand 80 apart, which leaves 15 px between the 65 px windows. The
    // bottom row has no windows at 168 and 248, where the gate stands, so slot 14 is already at x
    // = 328.
    const int expected[N][2] = {{8, 72},  {88, 72},  {168, 72},  {248, 72},  {328, 72},  {408, 72},
                                {8, 152}, {88, 152}, {168, 152}, {248, 152}, {328, 152}, {408, 152},
                                {8, 232}, {88, 232}, {328, 232}, {408, 232}};
    for (int i = 0; i < N; ++i)
        EXPECT_EQ(SlotRects[i], (Rect{expected[i][0], expected[i][1], 65, 65})) << i;
}

TEST(Scene, HitTestCountsEdgePixelsAndNothingElse) {
    for (int i = 0; i < N; ++i) {
        // A window covers x to x + 64 inclusive: slot 0 takes the pixels 8 to 72, and 73 is
        // already wall. The corners and the centre must hit, and one pixel beyond any side must
        // miss.
        const Rect s = SlotRects[i];
        for (auto [x, y] : {std::pair{s.x, s.y},
                            {s.x + 64, s.y},
                            {s.x, s.y + 64},
                            {s.x + 64, s.y + 64},
                            {s.x + 32, s.y + 32}})
            EXPECT_EQ(hitTest(x, y), i) << x << "," << y;
        for (auto [x, y] :
             {std::pair{s.x - 1, s.y}, {s.x + 65, s.y}, {s.x, s.y - 1}, {s.x, s.y + 65}})
            EXPECT_EQ(hitTest(x, y), -1) << x << "," << y;
    }
    // Among these are the gate's first and last pixels, (168, 232) and (312, 320), the scene's
    // last pixel (480, 321), the margin left of slot 0, and (78, 100) in the strip between slots 0
    // and 1.
    for (auto [x, y] : {std::pair{200, 250},
                        {168, 232},
                        {312, 320},
                        {240, 5},
                        {40, 30},
                        {0, 0},
                        {480, 321},
                        {4, 100},
                        {78, 100}})
        EXPECT_EQ(hitTest(x, y), -1) << x << "," << y;
}

TEST(Scene, RedrawRuleShowsThePrisonerOnlyAtHisWindowWhateverItsBars) {
    GameState state;
    // The remainder spreads all bar counts from 0 to 6 over the windows.
    for (int i = 0; i < N; ++i)
        state.Mrize.Set(i, static_cast<std::int16_t>(i % 7));
    // -1 puts the prisoner at no window. The other three pick windows with 0, 6 and 1 bars, so his
    // showing cannot depend on the count.
    for (int aktivni : {-1, 0, 6, 15}) {
        state.AktivniOkno = aktivni;
        const SlotViews v = slotViews(state);
        for (int i = 0; i < N; ++i)
            EXPECT_EQ(v[i], (SlotView{i == aktivni, i % 7})) << aktivni << " " << i;
    }
}

TEST(Scene, ComposedSceneColoursAndStacking) {
    const PictureSet pictures = drawPictures();
    SlotViews views{};
    // Slot 3 shows the prisoner behind six bars, so both kinds of window picture are compared
    // below.
    for (int i = 0; i < N; ++i)
        views[i] = {i == 3, 6};
    const Image s = compose(pictures, views);
    ASSERT_EQ(s.width, 481);
    ASSERT_EQ(s.height, 322);
    EXPECT_EQ(s.at(0, 0), Sky);
    EXPECT_EQ(s.at(480, 16), Sky);
    EXPECT_EQ(s.at(31, 17), Wall) << "wall beside the first gap";
    EXPECT_EQ(s.at(32, 48), Sky) << "gap 0's bottom-left pixel";
    EXPECT_EQ(s.at(448, 48), Sky) << "gap 6's bottom-right pixel";
    EXPECT_EQ(s.at(449, 30), Wall);
    EXPECT_EQ(s.at(65, 30), Wall) << "merlon between gaps 0 and 1";
    EXPECT_EQ(s.at(0, 321), Wall) << "the last row is wall";
    EXPECT_EQ(s.at(240, 321), Wall) << "the gate ends one row above the last";
    for (int i = 0; i < N; ++i) {
        // Compares pixel by pixel with the picture chosen for the view, so neither the wall nor
        // the gate may cover part of a window.
        const Image& pic = picture(pictures, views[i]);
        for (int y = 0; y < 65; ++y)
            for (int x = 0; x < 65; ++x)
                ASSERT_EQ(s.at(SlotRects[i].x + x, SlotRects[i].y + y), pic.at(x, y)) << i;
    }
    // The gate's picture is 145 by 89 with its corner at (168, 232), so it fills columns 168 to
    // 312 and rows 232 to 320.
    for (int y = 0; y < 89; ++y)
        for (int x = 0; x < 145; ++x)
            ASSERT_EQ(s.at(168 + x, 232 + y), pictures.gate.at(x, y));
}

TEST(Scene, TheSceneImageReportsExactlyTheChangedSlotsAndComposesLikeTheWholeScene) {
    const PictureSet pictures = drawPictures();
    SceneImage shown(pictures);
    SlotViews views{};
    for (SlotView& v : views)
        v = {false, 6};
    EXPECT_TRUE(shown.Show(views).none()) << "it starts with every window full";
    EXPECT_EQ(shown.Composed(), compose(pictures, views));

    // Two changes before the image is read, one of them undone: only the other counts.
    views[3] = {true, 5};
    // Changes slot 9 as well; the next Show takes it back before any image is read.
    views[9] = {false, 2};
    EXPECT_EQ(shown.Show(views), SlotSet().set(3).set(9));
    views[9] = {false, 6};
    // Show compares with the views of the previous call, not with the image last read, so undoing
    // slot 9 counts as a change while slot 3, the same in both calls, does not.
    EXPECT_EQ(shown.Show(views), SlotSet().set(9));
    EXPECT_TRUE(shown.Show(views).none()) << "the same views again change nothing";
    EXPECT_EQ(shown.Views(), views);
    // Slot 3 was reported two calls earlier and has not been composed since, so changes must pile
    // up across Show calls until the image is read.
    EXPECT_EQ(shown.Composed(), compose(pictures, views));
}

TEST(Clicks, APressAndItsReleaseOverTheSameSlotCountOnceADoubleClickOnce) {
    struct Case {
        const char* what;
        // p3 = press over slot 3, r3 = release over 3, d = double-click press,
        // c = press lost; ".n" = by pointer n (0 without)
        const char* events;
        // In the order of the releases, not of the presses: "p3.1 p4.2 r4.2 r3.1" gives 4 and then
        // 3. In the last case ten presses are remembered, so the eleventh pushes out the oldest
        // and r0.1 counts for nothing.
        std::vector<int> clicked;
    } cases[] = {
        {"a click", "p3 r3", {3}},
        {"released over another slot", "p3 r4", {}},
        {"pressed over the wall", "p-1 r3", {}},
        {"a double click as X delivers it", "p3 r3 d r3", {3}},
        {"rapid clicking counts every other press", "p3 r3 d r3 p3 r3 d r3 p3 r3", {3, 3, 3}},
        {"a release with no press", "r5", {}},
        // Fingers: p3.1 = pointer 1 pressed over slot 3.
        {"two fingers down together on two slots", "p3.1 p4.2 r3.1 r4.2", {3, 4}},
        {"lifted the other way round", "p3.1 p4.2 r4.2 r3.1", {4, 3}},
        {"a finger lifted over the other's slot", "p3.1 p4.2 r4.1 r4.2", {4}},
        {"a second finger while the first rests", "p3.1 p4.2 r4.2 p5.3 r5.3 r3.1", {4, 5, 3}},
        {"one finger's double tap, the other's tap", "p3.1 r3.1 d.1 p4.2 r3.1 r4.2", {3, 4}},
        {"one finger's press lost", "p3.1 p4.2 c.1 r3.1 r4.2", {4}},
        {"eleven fingers: the first one's press makes room",
         "p0.1 p1.2 p2.3 p3.4 p4.5 p5.6 p6.7 p7.8 p8.9 p9.10 p10.11 "
         "r0.1 r1.2 r2.3 r3.4 r4.5 r5.6 r6.7 r7.8 r8.9 r9.10 r10.11",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        // A new object for each case, so a press left without its release cannot leak into the
        // next one.
        SlotClicks clicks;
        std::vector<int> got;
        std::istringstream in(c.events);
        for (std::string e; in >> e;) {
            const std::size_t dot = e.find('.');
            const int pointer = dot == std::string::npos ? 0 : std::stoi(e.substr(dot + 1));
            // The slot is the text between the letter and the dot: "p10.11" gives slot 10 and
            // pointer 11. For "d.1" that text is empty and the slot becomes -1, which is enough
            // because the second press of a double click does not count.
            const std::string slotText =
                e.substr(1, dot == std::string::npos ? std::string::npos : dot - 1);
            const int slot = slotText.empty() ? -1 : std::stoi(slotText);
            if (e[0] == 'p')
                clicks.Press(slot, 1, pointer);
            else if (e[0] == 'd')
                clicks.Press(slot, 2, pointer); // the second press of a double click
            else if (e[0] == 'c')
                clicks.Cancel(pointer);
            else if (int s = clicks.Release(slot, pointer); s >= 0)
                got.push_back(s);
        }
        // Compares the order as well as the slots, so a click credited to the wrong finger fails
        // here.
        EXPECT_EQ(got, c.clicked) << c.what;
    }
}

} // namespace
} // namespace zdrhacek::scene
