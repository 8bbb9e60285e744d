// Times the picture set as start-up gets it (embeddedPictures(), copied from the tables the
// build wrote) and as the drawing code draws it (drawPictures()): first calls and medians.
//
// first_ms is the first call in this process (cold caches, fresh allocations),
// which is what start-up pays; it runs before anything else touches the
// pictures. With the argument "copy" the same is measured of a plain copy of
// the same bytes instead (the baseline): the same images allocated at the same
// sizes, each filled with a byte-for-byte copy of its table, the prisoner
// pictures as copies of the windows, the icons as the game makes them. median_ms is the median of
// the calls after it; draw_* the same for the drawing code, which runs only at build time and in
// tests. One "name: value" line each, read by zdrhacek-bench; the checksum keeps the work from
// being optimised away.
#include "logic/pictures/embedded.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
unsigned sink = 0;

template <class F> double timed(F make) {
    const auto start = Clock::now();
    const zdrhacek::PictureSet set = make();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    sink += set.photo.pixels[1000] + set.icon32.indices[500];
    return ms;
}

template <class F> void measure(const char* name, F make, int runs) {
    const double first = timed(make);
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
        ms.push_back(timed(make));
    std::sort(ms.begin(), ms.end());
    std::printf("%sfirst_ms: %.4f\n%smedian_ms: %.4f\n", name, first, name, ms[ms.size() / 2]);
}

zdrhacek::Image copied(int width, int height, const void* bytes, std::size_t size) {
    zdrhacek::Image img;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::memcpy(img.pixels.data(), bytes,
                std::min(size, img.pixels.size() * sizeof(zdrhacek::Rgb)));
    return img;
}

zdrhacek::Image copied(const zdrhacek::embedded::Paletted& t) {
    return copied(t.width, t.height, t.indices, t.size);
}

// The baseline: the same allocations and the same table bytes, copied, not decoded.
zdrhacek::PictureSet copiedPictures() {
    namespace e = zdrhacek::embedded;
    zdrhacek::PictureSet set;
    set.photo = copied(e::photo.width, e::photo.height, e::photo.pixels,
                       e::photo.size * sizeof(zdrhacek::Rgb));
    for (std::size_t k = 0; k < set.windows.size(); ++k) {
        set.windows[k] = copied(e::windows[k]);
        set.prisoner[k] = set.windows[k];
    }
    set.gate = copied(e::gate);
    for (auto* icon : {&set.icon16, &set.icon32}) {
        const e::Paletted& t = e::icons[icon == &set.icon16 ? 0 : 1];
        icon->width = t.width;
        icon->height = t.height;
        icon->indices.assign(t.indices, t.indices + t.size);
        std::copy(t.palette, t.palette + std::min(t.colours, icon->palette.size()),
                  icon->palette.begin());
    }
    return set;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "copy") == 0) {
        measure("", copiedPictures, 200);
        return 0;
    }
    measure("", zdrhacek::embeddedPictures, 200);
    measure("draw_", zdrhacek::drawPictures, 50);
    std::printf("checksum: %u\n", sink);
}
