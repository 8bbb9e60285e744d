// The game's picture set, drawn by code at start-up: windows, prisoner, gate and icon.
#pragma once

#include "ui/pictures/image.h"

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
};

struct PictureSet {
    std::array<Image, 7> FazeOken;     // window picture k: the window with k bars
    std::array<Image, 7> FazeZdrhacka; // prisoner picture k: the same, his face behind
    Image Vrata;                       // the gate, 145 x 89
    Image portret;                     // the 57 x 57 photograph behind the bars
    IndexedImage ikona16;              // the program icon, 16 x 16
    IndexedImage ikona32;              // and 32 x 32
};

// Draws every picture. Cheap (well under a millisecond); call once at start-up.
PictureSet drawPictures();

} // namespace zdrhacek
