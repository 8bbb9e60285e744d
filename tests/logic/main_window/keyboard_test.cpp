// Keyboard play, the focus cue, and the scene's texts and announcements for assistive technology.
#include "logic/main_window/accessible_scene.h"
#include "logic/main_window/keyboard_cursor.h"
#include "support/fake_host.h"

#include <gtest/gtest.h>

#include <set>

namespace zdrhacek {
namespace {

using scene::moveTarget;
using K = SceneKey;

TEST(KeyboardCursor, MovesAsTheSlotsStandOnTheWallWithoutWrap) {
    struct Case {
        int from;
        K key;
        int to;
    };
    const Case cases[] = {
        {0, K::Right, 1},
        {4, K::Right, 5},
        {5, K::Right, 5},
        {0, K::Left, 0},
        {6, K::Left, 6},
        {11, K::Right, 11},
        {7, K::Left, 6},
        // The bottom row jumps the gate's gap both ways.
        {13, K::Right, 14},
        {14, K::Left, 13},
        {15, K::Right, 15},
        {12, K::Left, 12},
        {0, K::Down, 6},
        {6, K::Down, 12},
        {12, K::Down, 12},
        {7, K::Down, 13},
        {10, K::Down, 14},
        {11, K::Down, 15},
        // Columns 2 and 3 end above the gate.
        {8, K::Down, 8},
        {9, K::Down, 9},
        {2, K::Down, 8},
        {14, K::Up, 10},
        {12, K::Up, 6},
        {6, K::Up, 0},
        {2, K::Up, 2},
        {3, K::Home, 0},
        {3, K::End, 5},
        {9, K::Home, 6},
        {9, K::End, 11},
        {13, K::End, 15},
        {14, K::Home, 12},
        {12, K::Home, 12},
        {15, K::End, 15},
        {7, K::Press, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moveTarget(c.from, c.key), c.to)
            << "from " << c.from << " key " << static_cast<int>(c.key);
}

TEST(KeyboardCursor, EverySlotIsReachableAndLeftUndoesRight) {
    std::set<int> seen{0};
    std::vector<int> todo{0};
    while (!todo.empty()) {
        const int s = todo.back();
        todo.pop_back();
        for (K k : {K::Left, K::Right, K::Up, K::Down})
            if (seen.insert(moveTarget(s, k)).second)
                todo.push_back(moveTarget(s, k));
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(N));
    for (int s = 0; s < N; ++s) {
        const int r = moveTarget(s, K::Right);
        if (r != s) {
            EXPECT_EQ(moveTarget(r, K::Left), s) << s;
        }
        const int d = moveTarget(s, K::Down);
        if (d != s) {
            EXPECT_EQ(moveTarget(d, K::Up), s) << s;
        }
    }
}

TEST(KeyboardCursor, CueHiddenUntilASceneKeyAndAgainAfterAMousePress) {
    KeyboardCursor c;
    EXPECT_FALSE(c.CueShown());
    EXPECT_EQ(c.Slot(), 0);

    // At the wall's edge: the key is still the scene's and shows the cue.
    KeyOutcome o = c.Key(K::Left);
    EXPECT_TRUE(o.handled);
    EXPECT_FALSE(o.moved);
    EXPECT_TRUE(o.cueChanged);
    EXPECT_TRUE(c.CueShown());

    o = c.Key(K::Down);
    EXPECT_TRUE(o.moved);
    EXPECT_FALSE(o.cueChanged);
    EXPECT_EQ(c.Slot(), 6);

    EXPECT_TRUE(c.MousePressed(14));
    EXPECT_FALSE(c.CueShown());
    EXPECT_EQ(c.Slot(), 14); // the next key goes on from the clicked slot
    EXPECT_FALSE(c.MousePressed(-1));
    EXPECT_EQ(c.Slot(), 14);

    o = c.Key(K::Press);
    EXPECT_TRUE(o.cueChanged);
    EXPECT_EQ(o.click, 14);

    // Tabbing to the scene shows the cue at once, where the cursor stands.
    c.MousePressed(-1);
    EXPECT_TRUE(c.KeyboardFocused());
    EXPECT_TRUE(c.CueShown());
    EXPECT_EQ(c.Slot(), 14);
    EXPECT_FALSE(c.KeyboardFocused());
}

TEST(KeyboardCursor, KeysWithCtrlOrAltBelongToTheMenus) {
    KeyboardCursor c;
    for (K k : {K::Left, K::Right, K::Down, K::End, K::Press}) {
        const KeyOutcome o = c.Key(k, true);
        EXPECT_FALSE(o.handled);
        EXPECT_EQ(o.click, -1);
    }
    EXPECT_FALSE(c.Key(K::None).handled);
    EXPECT_FALSE(c.CueShown());
    EXPECT_EQ(c.Slot(), 0);
}

// The cursor's press goes through the click handler: every condition of a
// click holds (nothing while paused, at most 6 bars).
TEST(KeyboardCursor, PressIsAClickAtTheCursor) {
    GameState state;
    test::FakeHost host(state);
    Game game(state, host);
    host.drawWindows({3, 9});
    game.Form_Load();
    host.tick(game); // he saws window 3 and moves to 9
    ASSERT_EQ(state.Mrize(3), FullBars - 1);

    KeyboardCursor c;
    auto press = [&] {
        const KeyOutcome o = c.Key(K::Press);
        if (o.click >= 0)
            game.Okna_Click(static_cast<std::int16_t>(o.click));
    };
    press(); // slot 0 is full: nothing
    EXPECT_EQ(state.Mrize(0), FullBars);
    for (K k : {K::Right, K::Right, K::Right})
        c.Key(k);
    ASSERT_EQ(c.Slot(), 3);
    game.mnuHraPauza_Click();
    press();
    EXPECT_EQ(state.Mrize(3), FullBars - 1) << "a press while paused put a bar back";
    game.mnuHraPauza_Click();
    press();
    EXPECT_EQ(state.Mrize(3), FullBars);
    press();
    EXPECT_EQ(state.Mrize(3), FullBars);
}

TEST(FocusCue, ARingOnTheWallOnlyThatChangesNoPicture) {
    const PictureSet pictures = drawPictures();
    scene::SlotViews views{};
    for (int i = 0; i < N; ++i)
        views[i] = {i == 5, i % 7};
    const Image plain = scene::compose(pictures, views);
    for (int slot = 0; slot < N; ++slot) {
        Image cued = plain;
        scene::drawCue(cued, slot);
        const scene::Rect b = scene::cueBounds(slot);
        int changed = 0;
        for (int y = 0; y < plain.height; ++y)
            for (int x = 0; x < plain.width; ++x) {
                if (cued.at(x, y) == plain.at(x, y))
                    continue;
                ++changed;
                EXPECT_EQ(plain.at(x, y), scene::Wall) << slot << " at " << x << "," << y;
                EXPECT_EQ(cued.at(x, y), scene::CueColour);
                EXPECT_TRUE(b.contains(x, y));
                EXPECT_FALSE(scene::SlotRects[slot].contains(x, y));
            }
        // The whole ring, 2 px wide around a 67 x 67 square, is drawn.
        EXPECT_EQ(changed, b.w * b.h - (b.w - 4) * (b.h - 4)) << slot;
    }
}

TEST(SlotTexts, NamesInSlotOrderAndCzechPlurals) {
    EXPECT_EQ(accessible::SlotName(0), "Okno 1");
    EXPECT_EQ(accessible::SlotName(15), "Okno 16");
    const std::pair<scene::SlotView, const char*> cases[] = {
        {{false, 6}, "6 mříží"},          {{false, 5}, "5 mříží"},         {{false, 4}, "4 mříže"},
        {{false, 2}, "2 mříže"},          {{false, 1}, "1 mříž"},          {{false, 0}, "0 mříží"},
        {{true, 5}, "5 mříží, Zdrháček"}, {{true, 1}, "1 mříž, Zdrháček"},
    };
    for (const auto& [view, text] : cases)
        EXPECT_EQ(accessible::SlotDescription(view), text);
}

// At a 1 ms clock a slot changes up to a thousand times a second: at most one
// announcement per slot per interval goes out, and the last state always does.
TEST(Announcer, PacesEachSlotAndDeliversTheLatestChange) {
    accessible::Announcer a;
    std::array<int, N> count{};
    std::array<std::int64_t, N> lastAt{};
    auto take = [&](std::int64_t t) {
        const scene::SlotSet s = a.Due(t);
        for (int i = 0; i < N; ++i)
            if (s.test(static_cast<std::size_t>(i))) {
                if (count[i] > 0) {
                    EXPECT_GE(t - lastAt[i], accessible::Announcer::Interval) << i;
                }
                ++count[i];
                lastAt[i] = t;
            }
    };
    // Two changes in one handler (the saw, then the move) are one announcement.
    scene::SlotSet tick;
    tick.set(3);
    a.Changed(tick);
    a.Changed(tick);
    EXPECT_EQ(a.NextDueIn(0), 0);
    take(0);
    EXPECT_EQ(count[3], 1);
    EXPECT_EQ(a.NextDueIn(0), -1);

    // Slots 3 and 4 change every millisecond for 0.9 s; slot 9 once.
    std::int64_t t = 1;
    for (; t < 900; ++t) {
        scene::SlotSet s;
        s.set(3);
        s.set(4);
        if (t == 500)
            s.set(9);
        a.Changed(s);
        take(t); // the front end asks after every handler
    }
    EXPECT_EQ(count[9], 1);
    EXPECT_EQ(count[3], 4); // at 0, 250, 500 and 750
    EXPECT_EQ(count[4], 4); // at 1, 251, 501 and 751
    // The last change (at 899) still waits; its time comes, and then nothing waits.
    const std::int64_t in = a.NextDueIn(t);
    ASSERT_GT(in, 0);
    EXPECT_TRUE(a.Due(t).none()) << "announced before its time";
    scene::SlotSet last;
    for (std::int64_t next = in; next >= 0; next = a.NextDueIn(t)) {
        t += next;
        last |= a.Due(t);
    }
    EXPECT_TRUE(last.test(3) && last.test(4));
    EXPECT_EQ(last.count(), 2u);
    // A change long after is announced at once.
    scene::SlotSet s;
    s.set(3);
    a.Changed(s);
    EXPECT_TRUE(a.Due(t + 1000).test(3));
}

} // namespace
} // namespace zdrhacek
