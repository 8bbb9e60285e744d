// Playing the real game with the keyboard alone under a real X server with openbox.
#include "x11/scene_reading.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <queue>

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

    // Waits for a window the prisoner has left with a bar sawn off (the cue at
    // `cue`), then pauses: the paused frame is read once the cue has moved to
    // a window where it was not (Up Up and Home or End), which means Ctrl+P
    // has been handled. `cursor` becomes the cursor's slot.
    std::optional<scene::SlotViews> pauseWithASawnWindow(int cue, int& cursor) {
        if (!waitForScene(
                x, pictures, [](const scene::SlotViews& v) { return sawnWindow(v) >= 0; }, 30s,
                cue))
            return std::nullopt;
        x.key("ctrl+p");
        return fence(cursor);
    }

    // Waits until everything sent so far has been handled (see handled()):
    // moves the cursor from `cursor` to the first window, or to the last of
    // the top row when it stands at the first, and reads the frame with the
    // cue there.
    std::optional<scene::SlotViews> fence(int& cursor) {
        const bool toFirst = cursor != 0;
        cursor = toFirst ? 0 : 5;
        return handled(x, pictures, {"Up", "Up", toFirst ? "Home" : "End"}, cursor);
    }

    // Moves the cursor from `cursor` to `to` with arrow keys and waits for the cue there.
    bool go(int& cursor, int to) {
        const std::vector<std::string> keys = arrowsTo(cursor, to);
        if (keys.empty())
            return true;
        cursor = to;
        return handled(x, pictures, keys, to).has_value();
    }

    // From a paused frame `before`: resumes, presses Space at a sawn window
    // and pauses again, sent together. A tick that still comes in between
    // moves the prisoner, and the frame after it is the next start. Fails the
    // test unless one bar came back at the window the cursor stood on.
    void spaceWhileRunning(scene::SlotViews before, int& cursor) {
        for (int attempt = 1;; ++attempt) {
            const int slot = sawnWindow(before);
            ASSERT_GE(slot, 0) << "no sawn window in the paused frame";
            ASSERT_TRUE(go(cursor, slot)) << "no cue at slot " << slot;
            x.xdotool("key --clearmodifiers ctrl+p space ctrl+p");
            const auto after = fence(cursor);
            ASSERT_TRUE(after) << "no paused scene after Space";
            if (oneBarBack(before, *after, slot))
                return;
            ASSERT_FALSE(*after == before) << "Space at slot " << slot << " put no bar back";
            ASSERT_LT(attempt, 5) << "a tick came between resume and pause " << attempt << " times";
            before = *after;
        }
    }

    XSession x;
    Child game;
    const PictureSet pictures = drawPictures();
};

TEST_F(KeyboardPlay, ArrowsToADamagedWindowAndSpacePutsABarBack) {
    // Before any key the scene is exactly the pictures: no cue anywhere.
    ASSERT_TRUE(waitForScene(x, pictures, [](const scene::SlotViews&) { return true; }))
        << "the scene at start is not as drawn";
    x.key("Right");
    x.key("Left"); // back at slot 0, with the cue shown
    ASSERT_TRUE(waitForScene(
        x, pictures, [](const scene::SlotViews&) { return true; }, 30s, 0))
        << "no focus cue around slot 0 after the arrow keys";

    int cursor = 0;
    const auto paused = pauseWithASawnWindow(0, cursor);
    ASSERT_TRUE(paused) << "no window lost a bar, or no paused frame";
    spaceWhileRunning(*paused, cursor);
    if (HasFatalFailure())
        return;

    // A mouse click in the scene (on the wall) hides the cue again.
    x.click(2, 100);
    EXPECT_TRUE(waitForScene(x, pictures, [](const scene::SlotViews&) { return true; }))
        << "the cue stayed after a mouse click";
}

TEST_F(KeyboardPlay, WhilePausedSpacePutsNoBarBack) {
    int cursor = 0;
    const auto paused = pauseWithASawnWindow(-1, cursor);
    ASSERT_TRUE(paused) << "no window lost a bar, or no paused frame";
    const int slot = sawnWindow(*paused);
    ASSERT_GE(slot, 0);
    ASSERT_TRUE(go(cursor, slot)) << "no cue at slot " << slot;
    x.key("space");
    x.key("Return");
    // Both keys handled, and nothing changed.
    const auto after = fence(cursor);
    ASSERT_TRUE(after) << "no paused scene after Space and Return";
    EXPECT_TRUE(*after == *paused) << "a key put a bar back while paused";
    // Resumed, Space puts a bar back again.
    spaceWhileRunning(*after, cursor);
}

} // namespace
} // namespace zdrhacek::x11
