// Seeding the random source from the system clock.
#include "logic/game/random.h"

#include <array>
#include <chrono>

namespace zdrhacek {

// Both clocks: the wall clock differs from one run of the program to the next,
// the high-resolution clock from one call to the next within a run. Where the
// high-resolution clock counts from the program's start (a web page: the time
// since the page opened, in steps of 0.1 ms) it alone would give the first game
// of every run one of a few hundred sequences.
std::uint64_t RandomSource::ClockEntropy() {
    const auto wall =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const auto fine = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq seeds{static_cast<std::uint32_t>(wall), static_cast<std::uint32_t>(wall >> 32),
                        static_cast<std::uint32_t>(fine), static_cast<std::uint32_t>(fine >> 32)};
    std::array<std::uint32_t, 2> mixed{};
    seeds.generate(mixed.begin(), mixed.end());
    return (static_cast<std::uint64_t>(mixed[0]) << 32) | mixed[1];
}

} // namespace zdrhacek
