// The installed icon sizes, each a whole-number nearest-neighbour enlargement of one icon image.
#pragma once

#include "ui/pictures/pictures.h"

#include <array>

namespace zdrhacek::icons {

struct IconSize {
    int size;   // pixels per side, the hicolor theme's folder NxN
    int source; // the icon image it is made from: 16 or 32
    int factor; // size / source
};

// Pixel art stays crisp only when every source pixel becomes a whole block.
inline constexpr std::array<IconSize, 5> kSizes{{
    {16, 16, 1},
    {32, 32, 1},
    {48, 16, 3},
    {64, 32, 2},
    {128, 32, 4},
}};

// Every pixel of `source` as a factor x factor block.
Image enlarge(const Image& source, int factor);

// The icon at one of kSizes, from the picture set's icon image; an empty
// image when the set has no icon image of the source size.
Image iconAt(const PictureSet& pictures, const IconSize& size);

} // namespace zdrhacek::icons
