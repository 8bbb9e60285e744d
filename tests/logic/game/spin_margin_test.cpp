// The spin margin's learning, fed wake-ups by hand as a fake clock would: percentile, bounds,
// classes, forgetting.
#include "logic/game/spin_margin.h"

#include <gtest/gtest.h>

#include <vector>

namespace zdrhacek::test {
namespace {

using namespace std::chrono_literals;
using ns = std::chrono::nanoseconds;

// A fake clock's wake-ups: `pattern` repeated `times` times at `period`.
void wake(SpinMargin& m, std::chrono::milliseconds period, const std::vector<ns>& pattern,
          int times) {
    // `times` counts rounds of the whole pattern, not wake-ups: a pattern of ten fed 100 times
    // reports 1000.
    for (int i = 0; i < times; ++i)
        for (ns late : pattern)
            m.woke(period, late);
}

TEST(SpinMargin, StartsAtTheTunedMarginsWithinItsBounds) {
    const SpinMargin m;
    EXPECT_EQ(m.margin(1ms), 50us);
    EXPECT_EQ(m.margin(10ms), 100us) << "120 µs, held to the upper bound";
    EXPECT_EQ(m.margin(20ms), 20us) << "held to the bound from 20 ms on";
    // Only the upper bound changes, so the 1 ms start of 50 µs comes down to 30 µs before any
    // wake-up is reported.
    SpinMargin::Settings low;
    low.most = 30us;
    EXPECT_EQ(SpinMargin(low).margin(1ms), 30us);
}

TEST(SpinMargin, KeepsThePercentileOfRecentWakeUpsWithinBounds) {
    struct Case {
        const char* what;
        std::vector<ns> pattern; // repeated until the window holds nothing else
        ns margin;
    };
    const Case cases[] = {
        {"always 20 µs late", {20us}, 20us},
        {"seven in ten quick: the 75th percentile is the slow ones",
         {10us, 10us, 10us, 10us, 10us, 10us, 10us, 40us, 40us, 40us},
         40us},
        {"eight in ten quick: it covers them, not the slow fifth",
         {10us, 10us, 10us, 10us, 10us, 10us, 10us, 10us, 40us, 40us},
         10us},
        {"quicker than the lower bound", {1us, 2us}, 5us},
        {"a wake-up reported early counts as on time", {-3us}, 5us},
        {"slower than the upper bound (a busy loop)", {80us, 300us, 2ms}, 100us},
    };
    for (const Case& c : cases) {
        // A fresh margin for each case, so nothing learned from one pattern carries into the next.
        SpinMargin m;
        wake(m, 1ms, c.pattern, 100);
        EXPECT_EQ(m.margin(1ms), c.margin) << c.what;
    }
}

TEST(SpinMargin, LearnsOnlyAfterEnoughWakeUpsAndForgetsOldOnes) {
    SpinMargin m;
    wake(m, 1ms, {20us}, 7);
    EXPECT_EQ(m.margin(1ms), 50us) << "7 wake-ups are not enough to learn from";
    // The same object goes on counting, so this single call brings the eighth wake-up, the first
    // at which the learned 20 µs replaces the starting 50 µs.
    wake(m, 1ms, {20us}, 1);
    EXPECT_EQ(m.margin(1ms), 20us);
    // The machine gets busier, then quiet again: the margin follows both ways.
    wake(m, 1ms, {60us}, 300);
    EXPECT_EQ(m.margin(1ms), 60us);
    // If nothing were forgotten, 300 of the 608 wake-ups would still be 60 µs late and the 75th
    // percentile would stay at 60 µs; reaching 15 µs takes dropping them.
    wake(m, 1ms, {15us}, 300);
    EXPECT_EQ(m.margin(1ms), 15us);
}

TEST(SpinMargin, LearnsEachIntervalClassApart) {
    SpinMargin m;
    wake(m, 1ms, {20us}, 100);
    wake(m, 10ms, {90us}, 100);
    wake(m, 500ms, {10us}, 100);
    // Read only after all three intervals were fed, so a store shared between them would show up
    // here as a wrong margin.
    EXPECT_EQ(m.margin(1ms), 20us);
    EXPECT_EQ(m.margin(10ms), 90us);
    EXPECT_EQ(m.margin(2ms), 50us) << "2 ms is a class of its own, not yet learned";
    EXPECT_EQ(m.margin(500ms), 10us);
    wake(m, 50ms, {90us}, 100);
    EXPECT_EQ(m.margin(50ms), 20us) << "the bound from 20 ms on";
    // The periods sit on both sides of each class edge: 1 and 2, 4 and 5, 19 and 20, 99 and 100
    // ms.
    for (auto [period, cls] :
         {std::pair{1, 0}, {2, 1}, {4, 1}, {5, 2}, {19, 2}, {20, 3}, {99, 3}, {100, 4}, {5000, 4}})
        EXPECT_EQ(SpinMargin::classOf(std::chrono::milliseconds(period)),
                  static_cast<std::size_t>(cls))
            << period << " ms";
}

TEST(SpinMargin, EqualBoundsMakeAFixedMarginThatNothingMoves) {
    // The fixed 50 µs must hold at 500 ms too, where the default settings allow no more than 20
    // µs.
    for (ns fixed : {ns(0), ns(50us)}) {
        SpinMargin m(SpinMargin::Settings::fixed(fixed));
        for (auto period : {1ms, 10ms, 500ms}) {
            wake(m, period, {1us, 500us}, 200);
            EXPECT_EQ(m.margin(period), fixed) << period.count() << " ms";
        }
    }
}

} // namespace
} // namespace zdrhacek::test
