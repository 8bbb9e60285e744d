// Rectangle fills, copies and enlargement for Image.
#include "logic/pictures/image.h"

#include <algorithm>

namespace zdrhacek {

// Fills and copies first clip their rectangle to half-open bounds within the image, then work row
// by row; enlargement instead maps each output pixel back to its source.
void Image::fill(int x, int y, int w, int h, Rgb c) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
    for (int yy = y0; yy < y1; ++yy)
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(yy) * width + x0,
                    std::max(0, x1 - x0), c);
}

void Image::blit(const Image& src, int x, int y) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + src.width, width), y1 = std::min(y + src.height, height);
    // Only columns need this test: with no rows left, the loop simply doesn't run.
    if (x1 <= x0)
        return;
    for (int yy = y0; yy < y1; ++yy) {
        // Skips what was clipped off: at x = -3, x0 is 0, so reading starts at source column 3.
        const auto from =
            src.pixels.begin() + static_cast<std::ptrdiff_t>(yy - y) * src.width + (x0 - x);
        std::copy_n(from, x1 - x0, pixels.begin() + static_cast<std::ptrdiff_t>(yy) * width + x0);
    }
}

Image Image::enlarged(int factor) const {
    Image out(width * factor, height * factor);
    // Integer division repeats pixels: with factor 3, output columns 3 to 5 read source column 1.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.set(x, y, at(x / factor, y / factor));
    return out;
}

} // namespace zdrhacek
