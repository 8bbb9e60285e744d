// The program icon as an HICON, made at run time from the drawn icon images.
#pragma once

#include "logic/pictures/pictures.h"

#include <windows.h>

namespace zdrhacek::win32 {

// An opaque icon (empty mask) with the image's pixels, or nullptr for an empty image.
HICON makeIcon(const IndexedImage& image);

} // namespace zdrhacek::win32
