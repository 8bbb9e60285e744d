// zdrhacek-bench-pictures: drawing every picture, as the game does once at start-up.
//
// Prints first_draw_ms, the first call in this process (cold caches and fresh
// allocations, as at start-up), and draw_ms, the median of later calls.
#include "ui/pictures/pictures.h"
#include "bench/common.h"

#include <cstdlib>

namespace zb = zdrhacek::bench;

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 200;
    auto t0 = zb::Clock::now();
    zdrhacek::PictureSet first = zdrhacek::drawPictures();
    const double firstMs = zb::toMs(zb::Clock::now() - t0);
    std::vector<double> ms;
    std::size_t sink = first.FazeOken[0].pixels.size();
    for (int i = 0; i < count; ++i) {
        t0 = zb::Clock::now();
        const zdrhacek::PictureSet set = zdrhacek::drawPictures();
        ms.push_back(zb::toMs(zb::Clock::now() - t0));
        sink += set.Vrata.pixels[static_cast<std::size_t>(i) % set.Vrata.pixels.size()];
    }
    zb::figure("first_draw_ms", firstMs);
    zb::figure("draw_ms", zb::median(ms));
    return sink == 0 ? 1 : 0; // keeps the pictures from being optimised away
}
