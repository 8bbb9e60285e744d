// How long before a tick's due time a sleeping game clock wakes and spins: learned from its own
// wake-ups.
//
// A clock that sleeps to the due time wakes late by the kernel's wake-up and
// its event loop's dispatch; sleeping to the due time less a margin and
// spinning the rest takes that lateness out of the tick, at the cost of the
// spin. The lateness differs from machine to machine and with the length of
// the sleep, so the clock tells this object how late each wake-up came and
// keeps its margin at a high percentile of the recent wake-ups of the same
// interval class, within bounds. The clock owns the timing; this owns the
// rule, and sees only the figures it is fed (tests feed it by hand).
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <vector>

namespace zdrhacek {

class SpinMargin {
public:
    using Nanoseconds = std::chrono::nanoseconds;

    struct Settings {
        // The margin never leaves these bounds. Equal bounds make a fixed
        // margin that nothing moves (0 for a clock that never spins).
        Nanoseconds least = std::chrono::microseconds(5);
        Nanoseconds most = std::chrono::microseconds(100);
        // From 20 ms on a late wake-up costs a tick a few parts in ten
        // thousand, while the spin costs the same CPU a tick as at any speed:
        // there the margin stays small (and a slow clock idle).
        Nanoseconds mostFrom20ms = std::chrono::microseconds(20);
        // The share of recent wake-ups the margin covers.
        double percentile = 0.75;
        // Recent wake-ups kept per class, and how many before the first
        // learned margin (until then the margin is the starting one).
        // Few enough that a clock at 50 ms has learned within half a second.
        std::size_t window = 256;
        std::size_t learnAfter = 8;
        // How often (in wake-ups) the margin is recomputed once learned.
        std::size_t every = 32;

        // A margin that nothing moves, at every interval.
        static Settings fixed(Nanoseconds margin) {
            Settings s;
            s.least = s.most = s.mostFrom20ms = margin;
            return s;
        }
    };

    // The intervals whose wake-ups are learned apart: below 2 ms, below 5,
    // below 20, below 100, and the rest. A longer sleep wakes later.
    static constexpr std::size_t Classes = 5;
    static std::size_t classOf(std::chrono::milliseconds period);

    SpinMargin() : SpinMargin(Settings{}) {}
    explicit SpinMargin(const Settings& settings);

    // The margin for a sleep of one `period`.
    Nanoseconds margin(std::chrono::milliseconds period) const {
        return classes_[classOf(period)].margin;
    }

    // A clock ticking at `period` woke `late` after the time it asked for.
    void woke(std::chrono::milliseconds period, Nanoseconds late);

private:
    struct Class {
        Nanoseconds margin{};
        std::vector<Nanoseconds::rep> recent; // a ring of the last `window` wake-ups
        std::size_t next = 0;
        std::size_t seen = 0;
    };
    void learn(Class& c, Nanoseconds most);

    Settings settings_;
    bool fixed_ = false;
    std::array<Class, Classes> classes_;
    std::array<Nanoseconds, Classes> most_{};
    std::vector<Nanoseconds::rep> scratch_;
};

} // namespace zdrhacek
