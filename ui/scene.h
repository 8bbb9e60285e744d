// The main window's scene: layout to the pixel, stacking, the redraw rule and the hit test.
//
// Every front end draws and hit-tests from this one table, so two front ends
// cannot drift apart. Coordinates are pixels of the client area, from (0, 0)
// at its top-left corner.
#pragma once

#include "game/mdo_module.h"
#include "ui/pictures/pictures.h"

#include <array>

namespace zdrhacek::scene {

inline constexpr int Width = 481; // client area, below the menu bar
inline constexpr int Height = 322;

inline constexpr Rgb Zed = rgb(207, 40, 38);  // the wall, the window's background
inline constexpr Rgb Nebe = rgb(0, 255, 255); // sky strip and battlement gaps

struct Rect {
    int x, y, w, h;
    constexpr bool contains(int px, int py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
    bool operator==(const Rect&) const = default;
};

// The sky strip and the seven battlement gaps are plain cyan, outline
// included, so together they read as one cyan shape.
inline constexpr Rect NebeRect{0, 0, Width, 17};
inline constexpr int PocetZubu = 7;
constexpr Rect Zub(int g) {
    return {32 + 64 * g, 16, 33, 33};
}

inline constexpr int SlotSize = 65;
// Window slots `Okna`, numbered along three rows from the top left; the gate
// takes columns 2 and 3 of the bottom row.
inline constexpr std::array<Rect, N> Okna = [] {
    std::array<Rect, N> okna{};
    constexpr int bottomColumns[] = {0, 1, 4, 5};
    for (int i = 0; i < N; ++i) {
        const int row = i / 6;
        const int column = row < 2 ? i % 6 : bottomColumns[i - 12];
        okna[i] = {8 + 80 * column, 72 + 80 * row, SlotSize, SlotSize};
    }
    return okna;
}();

inline constexpr Rect VrataRect{168, 232, 145, 89};

// What one window slot shows: window picture k, or prisoner picture k.
struct SlotView {
    bool zdrhacek = false;
    int k = 0;
    bool operator==(const SlotView&) const = default;
};
using SlotViews = std::array<SlotView, N>;

// The redraw rule: every slot from its bar count, the prisoner's slot from the
// prisoner pictures. Nothing is remembered between calls.
SlotViews Prekreslit(const mdoModule& state);

const Image& picture(const PictureSet& pictures, SlotView view);

// The slot whose rectangle holds (x, y), edge pixels included, or -1: the
// wall, the sky, the gaps and the gate take no clicks.
int hitTest(int x, int y);

// The whole client area, painted back to front: wall, sky strip, gaps 6..0,
// slots 15..0, gate.
Image compose(const PictureSet& pictures, const SlotViews& slots);

} // namespace zdrhacek::scene
