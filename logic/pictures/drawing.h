// The drawing steps behind drawPictures(), shared by the picture files of this library.
#pragma once

#include "logic/pictures/pictures.h"

namespace zdrhacek::drawing {

inline constexpr Rgb Black = rgb(0, 0, 0);
inline constexpr Rgb FrameOrange = rgb(255, 123, 49);
inline constexpr Rgb PanePeach = rgb(247, 198, 173);
inline constexpr Rgb BarGrey = rgb(132, 132, 132);

inline constexpr int WindowSize = 65;
inline constexpr int PaneOrigin = 4; // the pane's first column and row
inline constexpr int PaneSize = 57;

// Window picture k: the frame and the first k bars of the bar order.
Image windowPicture(int k);
// A window picture with `photo` (57 x 57) in place of its pane.
Image prisonerPicture(const Image& window, const Image& photo);

Image portrait();
Image gate();

// The photograph shrunk to size x size by area averaging, then mapped to the icon palette.
IndexedImage icon(const Image& photo, int size);

} // namespace zdrhacek::drawing
