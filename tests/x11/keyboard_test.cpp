// Playing the real game with the keyboard alone under a real X server with openbox.
#include "x11/scene_reading.h"

#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <thread>

namespace zdrhacek::x11 {
namespace {

using namespace std::chrono_literals;

// The shortest run of arrow keys (xdotool names) from one slot to another,
// by the cursor's own moves.
std::vector<std::string> arrowsTo(int from, int to) {
    const std::pair<SceneKey, const char*> keys[] = {{SceneKey::Left, "Left"},
                                                     {SceneKey::Right, "Right"},
                                                     {SceneKey::Up, "Up"},
                                                     {SceneKey::Down, "Down"}};
    std::map<int, std::vector<std::string>> path{{from, {}}};
    std::queue<int> todo;
    todo.push(from);
    while (!todo.empty()) {
        const int s = todo.front();
        todo.pop();
        for (const auto& [key, name] : keys) {
            const int t = scene::moveTarget(s, key);
            if (path.count(t))
                continue;
            path[t] = path[s];
            path[t].push_back(name);
            todo.push(t);
        }
    }
    return path.at(to);
}

class KeyboardPlay : public ::testing::Test {
protected:
    KeyboardPlay() : x(true) {}
    void SetUp() override {
        game = x.startGame(ZDRHACEK_BINARY);
        ASSERT_TRUE(x.activate(x.windowId())) << "the game's window never got the focus";
    }

    // A window the prisoner has left with a bar sawn off, read with the cue at `cue`.
    std::pair<int, int> damagedWindow(int cue) {
        int slot = -1, bars = 0;
        waitForScene(
            x, pictures,
            [&](const scene::SlotViews& v) {
                for (int i = 0; i < N; ++i)
                    if (!v[i].prisoner && v[i].bars < 6) {
                        slot = i;
                        bars = v[i].bars;
                        return true;
                    }
                return false;
            },
            20s, cue);
        return {slot, bars};
    }

    // Moves the cursor from `from` to `to` with arrow keys.
    void go(int from, int to) {
        for (const std::string& k : arrowsTo(from, to))
            x.key(k);
    }

    XSession x;
    Child game;
    const PictureSet pictures = drawPictures();
};

TEST_F(KeyboardPlay, ArrowsToADamagedWindowAndSpacePutsABarBack) {
    // Before any key the scene is exactly the pictures: no cue anywhere.
    ASSERT_TRUE(readScene(x.captureScene(), pictures)) << "the scene at start is not as drawn";
    x.key("Right");
    x.key("Left"); // back at slot 0, with the cue shown
    ASSERT_TRUE(waitForScene(
        x, pictures, [](const scene::SlotViews&) { return true; }, 10s, 0))
        << "no focus cue around slot 0 after the arrow keys";

    const auto [slot, before] = damagedWindow(0);
    ASSERT_GE(slot, 0) << "no window lost a bar";
    go(0, slot);
    x.key("space");
    EXPECT_TRUE(waitForScene(
        x, pictures, [&](const scene::SlotViews& v) { return v[slot].bars == before + 1; }, 10s, slot))
        << "slot " << slot << " never showed " << before + 1 << " bars with the cue around it";

    // A mouse click in the scene (on the wall) hides the cue again.
    x.click(2, 100);
    EXPECT_TRUE(waitForScene(
        x, pictures, [](const scene::SlotViews&) { return true; }, 10s))
        << "the cue stayed after a mouse click";
}

TEST_F(KeyboardPlay, WhilePausedSpacePutsNoBarBack) {
    const auto [slot, before] = damagedWindow(-1);
    ASSERT_GE(slot, 0) << "no window lost a bar";
    x.key("ctrl+p");
    go(0, slot);
    // Paused: the scene stands still with the cue at the damaged window.
    const auto paused = waitForScene(
        x, pictures, [](const scene::SlotViews&) { return true; }, 10s, slot);
    ASSERT_TRUE(paused) << "no cue at slot " << slot;
    const Image still = x.captureScene();
    x.key("space");
    x.key("Return");
    std::this_thread::sleep_for(1500ms); // three tick intervals
    EXPECT_TRUE(x.captureScene() == still) << "a key put a bar back while paused";
    x.key("ctrl+p");
    x.key("space");
    EXPECT_TRUE(waitForScene(
        x, pictures, [&](const scene::SlotViews& v) { return v[slot].bars > (*paused)[slot].bars; }, 10s,
        slot))
        << "after resuming, Space put no bar back at slot " << slot;
}

} // namespace
} // namespace zdrhacek::x11
