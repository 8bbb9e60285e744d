// The program icon: the photograph shrunk by area averaging and mapped to one fixed palette.
#include "logic/pictures/drawing.h"

#include <algorithm>
#include <cstdlib>

namespace zdrhacek {
namespace {

constexpr Rgb CheekPink = rgb(255, 180, 180);
constexpr int CubeSize = 216;
constexpr int RampSteps = 41, RampGreys = 39;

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
    for (int k = 1; k <= RampGreys; ++k) {
        const int v = (k * 255 + RampSteps / 2) / RampSteps;
        p[n++] = rgb(v, v, v);
    }
    p[n++] = CheekPink;
    return p;
}

} // namespace

const std::array<Rgb, 256>& iconPalette() {
    static const std::array<Rgb, 256> palette = makePalette();
    return palette;
}

// Only a few entries can be nearest, so only those are measured: the cube's
// nearest colour, found channel by channel; the ramp greys either side of the
// channels' mean (a grey's distance grows with its distance from the mean); and
// the pink. They are tried in palette order, so equals go to the first.
std::uint8_t nearestIconColour(Rgb c) {
    const std::array<Rgb, 256>& palette = iconPalette();
    const int r = red(c), g = green(c), b = blue(c);
    auto distance = [&](int i) {
        const int dr = red(palette[i]) - r, dg = green(palette[i]) - g, db = blue(palette[i]) - b;
        return dr * dr + dg * dg + db * db;
    };
    auto level = [](int v) { return (v + 25) / 51; }; // nearest of 0, 51, ..., 255
    int best = 36 * level(r) + 6 * level(g) + level(b);
    int bestDistance = distance(best);
    auto consider = [&](int i) {
        if (const int d = distance(i); d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    };
    const int step = (r + g + b) * RampSteps / (3 * 255); // the ramp step at or below the mean
    for (int k = std::max(1, step - 1); k <= std::min(RampGreys, step + 1); ++k)
        consider(CubeSize + k - 1);
    consider(255);
    return static_cast<std::uint8_t>(best);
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
    const int total = s * s; // the weight of one icon pixel; s * s * 255 fits an int
    for (int iy = 0; iy < size; ++iy)
        for (int ix = 0; ix < size; ++ix) {
            int sum[3] = {0, 0, 0};
            for (int y = iy * s / size; y * size < (iy + 1) * s; ++y)
                for (int x = ix * s / size; x * size < (ix + 1) * s; ++x) {
                    const int w = overlap(iy, y) * overlap(ix, x);
                    const Rgb c = photo.at(x, y);
                    sum[0] += w * red(c);
                    sum[1] += w * green(c);
                    sum[2] += w * blue(c);
                }
            auto average = [&](int v) { return (v + total / 2) / total; };
            out.indices[static_cast<std::size_t>(iy) * size + ix] =
                nearestIconColour(rgb(average(sum[0]), average(sum[1]), average(sum[2])));
        }
    return out;
}

} // namespace drawing

IndexedImage iconAtSize(const PictureSet& set, int size) {
    const IndexedImage* source = nullptr;
    if (size > 0 && size % 32 == 0)
        source = &set.icon32;
    else if (size > 0 && size % 16 == 0)
        source = &set.icon16;
    if (source == nullptr)
        return {};
    return source->enlarged(size / source->width);
}

IndexedImage iconNearSize(const PictureSet& set, int size) {
    if (size < 1)
        return {};
    if (IndexedImage exact = iconAtSize(set, size); exact.width > 0)
        return exact;
    const IndexedImage* source = nullptr;
    int factor = 0, distance = 0;
    for (const IndexedImage* s : {&set.icon32, &set.icon16})
        for (int k = 1; k <= size / s->width + 1; ++k) {
            const int d = std::abs(s->width * k - size);
            if (!source || d < distance) {
                source = s;
                factor = k;
                distance = d;
            }
        }
    const IndexedImage big = source->enlarged(factor);
    const int offset = (big.width - size) / 2; // negative where the icon is larger
    IndexedImage out;
    out.width = out.height = size;
    out.palette = big.palette;
    out.indices.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int bx = std::clamp(x + offset, 0, big.width - 1);
            const int by = std::clamp(y + offset, 0, big.height - 1);
            out.indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                        static_cast<std::size_t>(x)] =
                big.indices[static_cast<std::size_t>(by) * static_cast<std::size_t>(big.width) +
                            static_cast<std::size_t>(bx)];
        }
    return out;
}

} // namespace zdrhacek
