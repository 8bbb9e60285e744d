// Seeding the random source from the system clock.
#include "logic/game/random.h"

#include <chrono>

namespace zdrhacek {

void RandomSource::reseedFromClock() {
    engine_.seed(static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

} // namespace zdrhacek
