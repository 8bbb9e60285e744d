// The game's picture set, drawn by code: windows, prisoner, gate and icon.
#pragma once

#include "logic/pictures/image.h"

#include <array>
#include <cstdint>

namespace zdrhacek {

// An 8-bit paletted image, the form of the program icon's two images.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices; // row by row from the top
    std::array<Rgb, 256> palette{};    // one fixed palette shared by both icon images

    Image toRgb() const;
    // Each pixel as a factor x factor block: nearest-neighbour enlargement.
    IndexedImage enlarged(int factor) const;
};

struct PictureSet {
    std::array<Image, 7> windows;  // window picture k: the window with k bars
    std::array<Image, 7> prisoner; // prisoner picture k: the same, his face behind
    Image gate;                    // the gate, 145 x 89
    Image photo;                   // the 57 x 57 photograph behind the bars
    IndexedImage icon16;           // the program icon, 16 x 16
    IndexedImage icon32;           // and 32 x 32
};

// Draws every picture. The build runs this once (zdrhacek-picture-tables) and
// the game takes the same pixels from embeddedPictures() (embedded.h).
// bench/pictures_bench.cpp times both.
PictureSet drawPictures();

// The one fixed palette of both icon images: a 6 x 6 x 6 colour cube, a ramp
// of 39 greys and the cheek pink (255, 180, 180).
const std::array<Rgb, 256>& iconPalette();
// The index of the palette colour nearest to `c` (least squared RGB distance;
// the first of equals).
std::uint8_t nearestIconColour(Rgb c);

// The program icon for a square icon size of a desktop theme, by whole-number
// nearest-neighbour enlargement only, so every pixel stays a palette colour:
// sizes that are a multiple of 32 enlarge the 32 px image, other multiples of
// 16 (16, 48, 80, ...) the 16 px one. Any other size gives an empty image.
IndexedImage iconAtSize(const PictureSet& set, int size);

// The program icon for any square size a system asks for (Windows also asks
// for 20, 24 and 40 px), crisp: iconAtSize where a whole-number enlargement is
// exact; otherwise the whole-number enlargement of the 16 or 32 px image whose
// size comes nearest (the 32 px image's on a tie), centred, cropped where it
// is larger and its edge pixels carried on to the icon's edges where it is
// smaller. Every pixel stays a palette colour and opaque. Sizes below 1 give
// an empty image.
IndexedImage iconNearSize(const PictureSet& set, int size);

} // namespace zdrhacek
