// The records of libzdrhacek-bench-arms.so (bench/arm_counter.cpp), and the
// ticks the benchmark reads from them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zdrhacek::bench {

struct ArmRecord {
    std::uint64_t ns;   // CLOCK_MONOTONIC, when the call was made
    std::uint64_t arms; // 1: the timer was armed (the count restarted); 0: disarmed
};

struct ArmFile {
    std::uint64_t count; // calls made; records beyond the capacity are not kept
    ArmRecord record[1];
};

constexpr std::size_t armCapacity(std::size_t fileBytes) {
    return (fileBytes - sizeof(std::uint64_t)) / sizeof(ArmRecord);
}

// The game's ticks as its timer calls show them. A tick of the game restarts
// the count once (it sets the interval again); a tick with an escape first
// stops the clock, shows the message box and starts the new game, a few calls
// in a burst. So a tick begins with a call that comes after an arming call
// at least a quarter of the interval before; a stopping call and everything
// after it belong to the same tick.
struct OutsideTicks {
    double ticksOfIdeal = 0; // ticks a second over 1000 / interval, in the window
    std::size_t ticks = 0;   // in the window
    std::size_t escapes = 0; // ticks that stopped the clock, in the window
    // From the last restart of a tick to the next tick's start, median in ms:
    // after an escape (the new game's first tick), and after any other tick.
    double afterEscapeMs = 0, otherMs = 0;
    // From an escape's tick to the next tick's start: what an escape costs.
    double escapeTickMs = 0;
};

inline double medianOf(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The ticks of the last `seconds` of the records, at interval `ms`.
inline OutsideTicks outsideTicks(const std::vector<ArmRecord>& calls, int ms, double seconds) {
    struct Tick {
        double start, lastArm;
        bool stopped;
    };
    std::vector<Tick> ticks;
    const double quarter = ms * 0.25;
    bool lastWasArm = false;
    double last = 0;
    for (const ArmRecord& c : calls) {
        const double t = static_cast<double>(c.ns) / 1e6;
        if (ticks.empty() || (lastWasArm && t - last >= quarter))
            ticks.push_back({t, t, false});
        if (c.arms)
            ticks.back().lastArm = t;
        else
            ticks.back().stopped = true;
        lastWasArm = c.arms != 0;
        last = t;
    }
    OutsideTicks out;
    if (ticks.size() < 2)
        return out;
    const double end = ticks.back().start, from = end - seconds * 1000;
    std::size_t first = ticks.size() - 1;
    while (first > 0 && ticks[first - 1].start >= from)
        --first;
    out.ticks = ticks.size() - first;
    const double span = end - ticks[first].start;
    out.ticksOfIdeal = span > 0 ? static_cast<double>(out.ticks - 1) * ms / span : 0;
    std::vector<double> afterEscape, other, escapeTick;
    for (std::size_t i = first; i + 1 < ticks.size(); ++i) {
        const double gap = ticks[i + 1].start - ticks[i].lastArm;
        if (ticks[i].stopped) {
            ++out.escapes;
            afterEscape.push_back(gap);
            escapeTick.push_back(ticks[i + 1].start - ticks[i].start);
        } else {
            other.push_back(gap);
        }
    }
    out.afterEscapeMs = medianOf(afterEscape);
    out.otherMs = medianOf(other);
    out.escapeTickMs = medianOf(escapeTick);
    return out;
}

} // namespace zdrhacek::bench
