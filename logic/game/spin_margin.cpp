// The spin margin's learning: a percentile of the recent wake-ups per interval class, within
// bounds.
#include "logic/game/spin_margin.h"

#include <algorithm>
#include <cmath>

namespace zdrhacek {

namespace {

using namespace std::chrono_literals;

// The margins before anything is learned, measured on a quiet machine of the
// kind the game was first tuned on: 50 µs at 1 ms, 120 µs at 10 ms (a longer
// sleep wakes later), each held to its class's bounds.
constexpr std::array<std::chrono::nanoseconds, SpinMargin::Classes> Starting{50us, 50us, 120us,
                                                                             120us, 120us};
// The first class whose margin is held to Settings::mostFrom20ms.
constexpr std::size_t FirstLong = 3;

} // namespace

std::size_t SpinMargin::classOf(std::chrono::milliseconds period) {
    const auto ms = period.count();
    return ms < 2 ? 0 : ms < 5 ? 1 : ms < 20 ? 2 : ms < 100 ? 3 : 4;
}

SpinMargin::SpinMargin(const Settings& settings) : settings_(settings) {
    settings_.most = std::max(settings_.most, settings_.least);
    settings_.mostFrom20ms = std::max(settings_.mostFrom20ms, settings_.least);
    settings_.window = std::max<std::size_t>(settings_.window, 1);
    settings_.learnAfter = std::clamp<std::size_t>(settings_.learnAfter, 1, settings_.window);
    settings_.every = std::max<std::size_t>(settings_.every, 1);
    settings_.percentile = std::clamp(settings_.percentile, 0.0, 1.0);
    fixed_ = settings_.least == settings_.most && settings_.least == settings_.mostFrom20ms;
    for (std::size_t k = 0; k < Classes; ++k) {
        most_[k] = k < FirstLong ? settings_.most : settings_.mostFrom20ms;
        classes_[k].margin = std::clamp(Starting[k], settings_.least, most_[k]);
    }
}

void SpinMargin::woke(std::chrono::milliseconds period, Nanoseconds late) {
    if (fixed_)
        return; // nothing to learn
    const std::size_t k = classOf(period);
    Class& c = classes_[k];
    const auto ns = std::max<Nanoseconds::rep>(late.count(), 0);
    if (c.recent.size() < settings_.window) {
        c.recent.push_back(ns);
    } else {
        c.recent[c.next] = ns;
        c.next = (c.next + 1) % settings_.window;
    }
    ++c.seen;
    if (c.seen >= settings_.learnAfter && (c.seen - settings_.learnAfter) % settings_.every == 0)
        learn(c, most_[k]);
}

void SpinMargin::learn(Class& c, Nanoseconds most) {
    scratch_.assign(c.recent.begin(), c.recent.end());
    const auto rank = static_cast<std::size_t>(
        std::ceil(settings_.percentile * static_cast<double>(scratch_.size())));
    const auto at = scratch_.begin() + static_cast<std::ptrdiff_t>(
                                           std::clamp<std::size_t>(rank, 1, scratch_.size()) - 1);
    std::nth_element(scratch_.begin(), at, scratch_.end());
    c.margin = std::clamp(Nanoseconds(*at), settings_.least, most);
}

} // namespace zdrhacek
