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

// One image's values, row by row from the top.
template <class T> struct Table {
    int width, height;
    const T* values;
    std::size_t size;
};

// Written by zdrhacek-picture-tables: the window pictures 0 to 6, the prisoner
// pictures 0 to 6, the gate and the photograph; the two icon images' palette
// indices (16, 32) and their palette.
extern const Table<Rgb> images[16];
extern const Table<std::uint8_t> icons[2];
extern const Rgb* const iconPalette;

} // namespace embedded
} // namespace zdrhacek
