// The program icon: the photograph shrunk by area averaging and mapped to one fixed palette.
#include "ui/pictures/drawing.h"

#include <algorithm>

namespace zdrhacek {
namespace {

constexpr Rgb CheekPink = rgb(255, 180, 180);

// A 6 x 6 x 6 colour cube (index 36 r + 6 g + b, levels 0, 51, ..., 255), then
// 39 greys in steps of 255/41, none of which the cube has, then the cheek pink:
// 256 distinct colours. The cube alone would flatten the dark hair and the
// shadowed wall into one or two greys.
std::array<Rgb, 256> makePalette() {
    std::array<Rgb, 256> p{};
    int n = 0;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p[n++] = rgb(51 * r, 51 * g, 51 * b);
    for (int k = 1; k <= 39; ++k) {
        const int v = (k * 255 + 20) / 41;
        p[n++] = rgb(v, v, v);
    }
    p[n++] = CheekPink;
    return p;
}

std::uint8_t nearest(const std::array<Rgb, 256>& palette, int r, int g, int b) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        const long dr = red(palette[i]) - r, dg = green(palette[i]) - g, db = blue(palette[i]) - b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

} // namespace

const std::array<Rgb, 256>& iconPalette() {
    static const std::array<Rgb, 256> palette = makePalette();
    return palette;
}

namespace drawing {

IndexedImage icon(const Image& photo, int size) {
    const int s = photo.width; // square
    IndexedImage out;
    out.width = out.height = size;
    out.palette = iconPalette();
    out.indices.resize(static_cast<std::size_t>(size) * size);
    // In units of 1/size of a photograph pixel and 1/s of an icon pixel alike,
    // icon pixel i spans [i s, (i + 1) s) and photograph pixel j [j size, (j + 1) size):
    // the overlaps are whole numbers, so the averages are exact.
    auto overlap = [&](int i, int j) {
        const int lo = std::max(i * s, j * size), hi = std::min((i + 1) * s, (j + 1) * size);
        return std::max(0, hi - lo);
    };
    for (int iy = 0; iy < size; ++iy)
        for (int ix = 0; ix < size; ++ix) {
            long sum[3] = {0, 0, 0};
            for (int y = iy * s / size; y <= ((iy + 1) * s - 1) / size; ++y) {
                const long wy = overlap(iy, y);
                for (int x = ix * s / size; x <= ((ix + 1) * s - 1) / size; ++x) {
                    const long w = wy * overlap(ix, x);
                    const Rgb c = photo.at(x, y);
                    sum[0] += w * red(c);
                    sum[1] += w * green(c);
                    sum[2] += w * blue(c);
                }
            }
            const long total = static_cast<long>(s) * s;
            out.indices[static_cast<std::size_t>(iy) * size + ix] =
                nearest(out.palette, static_cast<int>((sum[0] + total / 2) / total),
                        static_cast<int>((sum[1] + total / 2) / total),
                        static_cast<int>((sum[2] + total / 2) / total));
        }
    return out;
}

} // namespace drawing

IndexedImage iconAtSize(const PictureSet& set, int size) {
    const IndexedImage* source = nullptr;
    if (size > 0 && size % 32 == 0)
        source = &set.ikona32;
    else if (size > 0 && size % 16 == 0)
        source = &set.ikona16;
    if (source == nullptr)
        return {};
    return source->enlarged(size / source->width);
}

} // namespace zdrhacek
