// Reading the game's state back from a captured scene: which picture each slot shows.
#pragma once

#include "logic/main_window/keyboard_cursor.h"
#include "logic/main_window/scene.h"
#include "support/x_session.h"

#include <optional>
#include <string>
#include <vector>

namespace zdrhacek::x11 {

// Which picture a 65 x 65 slot of a captured scene shows, if any.
inline std::optional<scene::SlotView> identify(const Image& shot, int slot,
                                               const PictureSet& pictures) {
    Image part(65, 65);
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 65; ++x)
            part.set(x, y, shot.at(scene::SlotRects[slot].x + x, scene::SlotRects[slot].y + y));
    for (bool prisoner : {false, true})
        for (int k = 0; k <= 6; ++k)
            if (scene::picture(pictures, {prisoner, k}) == part)
                return scene::SlotView{prisoner, k};
    return std::nullopt;
}

// The slot views of a capture that is exactly a scene of the game: every
// slot one of the pictures, at most one prisoner, and wall, sky, gaps and
// gate to the pixel, with the keyboard's focus cue around `cueSlot` and
// nowhere else (-1: no cue). A capture taken in the middle of a repaint is none.
inline std::optional<scene::SlotViews> readScene(const Image& shot, const PictureSet& pictures,
                                                 int cueSlot = -1) {
    scene::SlotViews views{};
    int prisoners = 0;
    for (int i = 0; i < N; ++i) {
        const auto v = identify(shot, i, pictures);
        if (!v)
            return std::nullopt;
        views[i] = *v;
        prisoners += v->prisoner;
    }
    Image expected = scene::compose(pictures, views);
    if (cueSlot >= 0)
        scene::drawCue(expected, cueSlot);
    if (prisoners > 1 || !(shot == expected))
        return std::nullopt;
    return views;
}

// Waits for a capture that reads as a scene and satisfies `wanted`.
inline std::optional<scene::SlotViews>
waitForScene(const XSession& x, const PictureSet& pictures,
             const std::function<bool(const scene::SlotViews&)>& wanted,
             std::chrono::milliseconds deadline = std::chrono::seconds(30), int cueSlot = -1) {
    std::optional<scene::SlotViews> seen;
    const bool found = waitFor(
        [&] {
            seen = readScene(x.captureScene(), pictures, cueSlot);
            return seen && wanted(*seen);
        },
        deadline);
    return found ? seen : std::nullopt;
}

// Waits until the game has handled everything sent to it so far, and reads
// the scene then. It presses `keys` (xdotool names), which bring the keyboard
// cursor to `slot`, and waits for the frame that shows the cue there. X hands
// a client its input in order, so when the cue stands at a slot where it did
// not stand before (the caller knows where the cursor was, or a click hid the
// cue), every click and key sent before `keys` has been handled in that frame.
inline std::optional<scene::SlotViews> handled(const XSession& x, const PictureSet& pictures,
                                               const std::vector<std::string>& keys, int slot) {
    for (const std::string& key : keys)
        x.key(key);
    return waitForScene(
        x, pictures, [](const scene::SlotViews&) { return true; }, std::chrono::seconds(30), slot);
}

// The bars of all windows together: every tick saws exactly one off (until an
// escape starts a new game), every counted click puts one back.
inline int totalBars(const scene::SlotViews& v) {
    int total = 0;
    for (const scene::SlotView& s : v)
        total += s.bars;
    return total;
}

// A window the prisoner is not at, with a bar sawn off; -1 for none.
inline int sawnWindow(const scene::SlotViews& v) {
    for (int i = 0; i < N; ++i)
        if (!v[i].prisoner && v[i].bars < 6)
            return i;
    return -1;
}

// Whether `after` is `before` with one bar more at `slot` and nothing else
// changed: no tick came between the two frames, and one click counted.
inline bool oneBarBack(const scene::SlotViews& before, const scene::SlotViews& after, int slot) {
    for (int i = 0; i < N; ++i) {
        const int want = before[i].bars + (i == slot ? 1 : 0);
        if (after[i].bars != want || after[i].prisoner != before[i].prisoner)
            return false;
    }
    return true;
}

} // namespace zdrhacek::x11
