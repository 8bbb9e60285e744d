// Times the picture set as start-up gets it (embeddedPictures(), copied from the tables the
// build wrote) and as the drawing code draws it (drawPictures()): first calls and medians.
//
// first_ms is the first call in this process (cold caches, fresh allocations),
// which is what start-up pays; it runs before anything else touches the
// pictures. median_ms is the median of the calls after it; draw_* the same for
// the drawing code, which runs only at build time and in tests. One
// "name: value" line each, read by zdrhacek-bench; the checksum keeps the work
// from being optimised away.
#include "logic/pictures/embedded.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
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

} // namespace

int main() {
    measure("", zdrhacek::embeddedPictures, 200);
    measure("draw_", zdrhacek::drawPictures, 50);
    std::printf("checksum: %u\n", sink);
}
