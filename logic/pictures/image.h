// A plain opaque RGB image: the form every picture of the game is drawn into.
#pragma once

#include <cstdint>
#include <vector>

namespace zdrhacek {

// 0xffRRGGBB, the memory layout of QImage::Format_RGB32 and of a 32-bit
// Windows DIB alike, so front ends can show the pixels without converting.
using Rgb = std::uint32_t;

constexpr Rgb rgb(int r, int g, int b) {
    return 0xff000000u | (static_cast<Rgb>(r) << 16) | (static_cast<Rgb>(g) << 8) |
           static_cast<Rgb>(b);
}
constexpr int red(Rgb c) {
    return static_cast<int>((c >> 16) & 0xff);
}
constexpr int green(Rgb c) {
    return static_cast<int>((c >> 8) & 0xff);
}
constexpr int blue(Rgb c) {
    return static_cast<int>(c & 0xff);
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels; // row by row from the top, width * height entries

    Image() = default;
    Image(int w, int h, Rgb fill = rgb(0, 0, 0))
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void set(int x, int y, Rgb c) { pixels[static_cast<std::size_t>(y) * width + x] = c; }
    // Fill the rectangle with top-left (x, y), clipped to the image.
    void fill(int x, int y, int w, int h, Rgb c);
    // Copy `src` with its top-left corner at (x, y), clipped to the image.
    void blit(const Image& src, int x, int y);
    // Each pixel as a factor x factor block: nearest-neighbour enlargement.
    Image enlarged(int factor) const;

    bool operator==(const Image&) const = default;
};

} // namespace zdrhacek
