// The picture set as drawPictures() draws it, read from constant tables that the build
// wrote by running the drawing code (zdrhacek-picture-tables): nothing is drawn at start-up.
#pragma once

#include "logic/pictures/pictures.h"

#include <cstddef>
#include <cstdint>

namespace zdrhacek {

// Every pixel equal to drawPictures()'s (a test compares the two).
PictureSet embeddedPictures();

namespace embedded {

// An image as a palette and one palette index a pixel, row by row from the top.
struct Paletted {
    int width, height;
    const Rgb* palette;
    std::size_t colours;
    const std::uint8_t* indices;
    std::size_t size;
};

// An image pixel by pixel, row by row from the top.
struct Pixels {
    int width, height;
    const Rgb* pixels;
    std::size_t size;
};

// Written by zdrhacek-picture-tables: the window pictures 0 to 6, the gate,
// the two icon images (16, 32) and the photograph. The prisoner pictures are
// the window pictures with the photograph in the pane.
extern const Paletted windows[7];
extern const Paletted gate;
extern const Paletted icons[2];
extern const Pixels photo;

} // namespace embedded
} // namespace zdrhacek
