// Times drawing the whole picture set, as done once at start-up: the first, best and median runs.
//
// first_draw_ms is the first call in this process (cold caches, fresh
// allocations), as at start-up; best_draw_ms and draw_ms the best and the
// median of the calls after it. One "name: value" line each, read by zdrhacek-bench;
// the checksum keeps the drawing from being optimised away.
#include "logic/pictures/pictures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main() {
    using Clock = std::chrono::steady_clock;
    constexpr int runs = 200;
    unsigned sink = 0;
    const auto draw = [&] {
        const auto start = Clock::now();
        const zdrhacek::PictureSet set = zdrhacek::drawPictures();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        sink += set.photo.pixels[1000] + set.icon32.indices[500];
        return ms;
    };
    const double first = draw();
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
        ms.push_back(draw());
    std::sort(ms.begin(), ms.end());
    std::printf("first_draw_ms: %.4f\nbest_draw_ms: %.4f\ndraw_ms: %.4f\nchecksum: %u\n", first,
                ms.front(), ms[runs / 2], sink);
}
