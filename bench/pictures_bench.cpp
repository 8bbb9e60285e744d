// Times drawing the whole picture set, as done once at start-up; prints the best and median runs.
#include "ui/pictures/pictures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main() {
    using Clock = std::chrono::steady_clock;
    constexpr int runs = 200;
    std::vector<double> micros;
    unsigned sink = 0; // keeps the work from being optimised away
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        const zdrhacek::PictureSet set = zdrhacek::drawPictures();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        sink += set.portret.pixels[1000] + set.ikona32.indices[500];
    }
    std::sort(micros.begin(), micros.end());
    std::printf("drawPictures: best %.0f us, median %.0f us over %d runs (%u)\n", micros.front(),
                micros[runs / 2], runs, sink & 1);
}
