// The game's random source, which the main window's core owns: uniform
// numbers in [0, 1), re-seeded from the system clock (or what the front end
// gives as the seed's entropy).
#pragma once

#include <cstdint>
#include <random>

namespace zdrhacek {

class RandomSource {
public:
    // Seeded from the system clock at once, so that a program never starts
    // with the same sequence as the last one.
    RandomSource() { ReseedFromClock(); }

    // A number uniform in [0, 1).
    double Next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
    // A fixed seed: the same numbers again (replays and measurements).
    void Seed(std::uint64_t value) { engine_.seed(value); }
    void ReseedFromClock() { Seed(ClockEntropy()); }

    // Entropy from the system clocks, different from one call and one run to the next.
    static std::uint64_t ClockEntropy();

private:
    std::mt19937_64 engine_;
};

} // namespace zdrhacek
