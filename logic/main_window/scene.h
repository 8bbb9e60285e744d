// The main window's scene: layout to the pixel, stacking, the redraw rule and the hit test.
//
// Every front end draws and hit-tests from this one table, so two front ends
// cannot drift apart. Coordinates are pixels of the client area, from (0, 0)
// at its top-left corner.
#pragma once

#include "logic/game/state.h"
#include "logic/pictures/pictures.h"

#include <array>
#include <bitset>

namespace zdrhacek::scene {

inline constexpr int Width = 481; // client area, below the menu bar
inline constexpr int Height = 322;

inline constexpr Rgb Wall = rgb(207, 40, 38); // the wall, the window's background
inline constexpr Rgb Sky = rgb(0, 255, 255);  // sky strip and battlement gaps

struct Rect {
    int x, y, w, h;
    constexpr bool contains(int px, int py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
    bool operator==(const Rect&) const = default;
};

// The sky strip and the seven battlement gaps are plain cyan, outline
// included, so together they read as one cyan shape.
inline constexpr Rect SkyStrip{0, 0, Width, 17};
inline constexpr int GapCount = 7;
constexpr Rect Gap(int g) {
    return {32 + 64 * g, 16, 33, 33};
}

inline constexpr int SlotSize = 65;
// The window slots (the game calls them `Okna`, "windows", hence the click
// handler Okna_Click), numbered along three rows from the top left; the gate
// takes columns 2 and 3 of the bottom row.
inline constexpr std::array<Rect, N> SlotRects = [] {
    std::array<Rect, N> rects{};
    constexpr int bottomColumns[] = {0, 1, 4, 5};
    for (int i = 0; i < N; ++i) {
        const int row = i / 6;
        const int column = row < 2 ? i % 6 : bottomColumns[i - 12];
        rects[i] = {8 + 80 * column, 72 + 80 * row, SlotSize, SlotSize};
    }
    return rects;
}();

inline constexpr Rect GateRect{168, 232, 145, 89};

// What one window slot shows: window picture k, or prisoner picture k.
struct SlotView {
    bool prisoner = false; // he stands at this window
    int bars = 0;          // the window's bar count, 0..6: the picture's number
    bool operator==(const SlotView&) const = default;
};
using SlotViews = std::array<SlotView, N>;
// A set of slots, by slot number.
using SlotSet = std::bitset<N>;

// The redraw rule: every slot from its bar count, the prisoner's slot from the
// prisoner pictures. Nothing is remembered between calls.
SlotViews slotViews(const GameState& state);

const Image& picture(const PictureSet& pictures, SlotView view);

// The slot whose rectangle holds (x, y), edge pixels included, or -1: the
// wall, the sky, the gaps and the gate take no clicks.
int hitTest(int x, int y);

// The whole client area, painted back to front: wall, sky strip, gaps 6..0,
// slots 15..0, gate.
Image compose(const PictureSet& pictures, const SlotViews& slots);

} // namespace zdrhacek::scene
