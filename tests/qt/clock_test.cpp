// The game clocks on a real event loop: due times, restarts, stale expiries, nested loops.
#include "qt/qtimer_clock.h"
#ifdef __linux__
#include "qt/timerfd_clock.h"
#endif

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace zdrhacek::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Counts the events that reach a clock or its children (its timer or notifier).
class EventCounter : public QObject {
public:
    explicit EventCounter(const QObject* clock) : clock_(clock) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~EventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent*) override {
        if (watched == clock_ || watched->parent() == clock_)
            ++count;
        return false;
    }

private:
    const QObject* clock_;
};

template <class C> class QtGameClock : public ::testing::Test {
protected:
    void onTick() {
        ticks.push_back(Clock::now());
        dueAtTick.push_back(clock.due());
        if (handler)
            handler();
    }
    // Waits without delivering any event, so expiries pile up undelivered.
    static void block(std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }
    bool waitForTicks(std::size_t n) {
        return QTest::qWaitFor([&] { return ticks.size() >= n; }, 60000);
    }

    std::vector<Clock::time_point> ticks;
    std::vector<std::optional<Clock::time_point>> dueAtTick; // the next tick's, as seen in a tick
    std::function<void()> handler;
    C clock{[this] { onTick(); }};
};

#ifdef __linux__
using Clocks = ::testing::Types<qt::QTimerClock, qt::TimerFdClock>;
#else
using Clocks = ::testing::Types<qt::QTimerClock>;
#endif
TYPED_TEST_SUITE(QtGameClock, Clocks);

TYPED_TEST(QtGameClock, TicksOneIntervalAfterArmingThenEveryInterval) {
    auto& c = this->clock;
    EXPECT_FALSE(c.due()) << "interval 0 never ticks";
    const auto armed = Clock::now();
    c.SetInterval(20);
    ASSERT_TRUE(c.due());
    EXPECT_GE(*c.due(), armed + 20ms);
    ASSERT_TRUE(this->waitForTicks(3));
    c.SetEnabled(false);
    EXPECT_FALSE(c.due());
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_GE(this->ticks[k], armed + (k + 1) * 20ms) << "tick " << k;
        ASSERT_TRUE(this->dueAtTick[k]);
        EXPECT_GT(*this->dueAtTick[k], this->ticks[k]) << "the next one is due later";
        if (k > 0) {
            EXPECT_GE(this->ticks[k], *this->dueAtTick[k - 1]) << "a tick never comes early";
        }
    }
    const std::size_t seen = this->ticks.size();
    QTest::qWait(60);
    EXPECT_EQ(this->ticks.size(), seen) << "no tick while disabled";
}

TYPED_TEST(QtGameClock, SettingTheIntervalRestartsTheCountEvenWithTheSameValue) {
    auto& c = this->clock;
    // Set again every 40 ms, the clock never gets to the end of its count: a
    // tick comes only where the loop ran late by a whole interval, and then a
    // whole interval after the last restart.
    auto last = Clock::now();
    std::vector<Clock::duration> sinceRestart;
    this->handler = [&] { sinceRestart.push_back(this->ticks.back() - last); };
    c.SetInterval(200);
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, [&] {
        last = Clock::now();
        c.SetInterval(200);
    });
    again.start(40);
    QTest::qWait(600);
    again.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sinceRestart.empty(); }, 60000));
    for (const auto& d : sinceRestart)
        EXPECT_GE(d, 200ms);
}

TYPED_TEST(QtGameClock, StoppingOrRestartingDropsAnExpiryNotYetDelivered) {
    auto& c = this->clock;
    for (bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stopped, then started" : "restarted with a longer interval");
        this->ticks.clear();
        c.SetInterval(5);
        this->block(30ms);
        auto restarted = Clock::now();
        if (stop) {
            c.SetEnabled(false);
        } else {
            c.SetInterval(100);
        }
        QTest::qWait(50);
        // The expiry of the old count is gone: no tick while stopped, and
        // after a restart none before the new interval (should the wait have
        // run that long).
        for (const auto& t : this->ticks)
            EXPECT_TRUE(!stop && t >= restarted + 100ms) << "a stale expiry was delivered";
        this->ticks.clear();
        if (stop) {
            restarted = Clock::now();
            c.SetEnabled(true);
        }
        ASSERT_TRUE(this->waitForTicks(1));
        EXPECT_GE(this->ticks[0], restarted + (stop ? 5ms : 100ms));
        c.SetEnabled(false);
        c.SetEnabled(true);
        c.SetInterval(0);
    }
}

// Restarted in every tick as the game does, at a short and a long interval
// (a clock may wake before the due time and wait out the rest): no tick comes
// before one whole interval after the restart. The loop runs freely, as the
// game's does (qWaitFor would deliver the ticks only between its sleeps).
TYPED_TEST(QtGameClock, NoTickComesBeforeItsDueTime) {
    auto& c = this->clock;
    for (const auto& [ms, count] : {std::pair{1, 200}, std::pair{10, 40}}) {
        SCOPED_TRACE(::testing::Message() << ms << " ms");
        std::vector<Clock::time_point> restarts;
        this->ticks.clear();
        QEventLoop loop;
        this->handler = [&, ms = ms, count = count] {
            if (this->ticks.size() >= static_cast<std::size_t>(count))
                return loop.quit();
            restarts.push_back(Clock::now());
            c.SetInterval(ms);
        };
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        restarts.push_back(Clock::now());
        c.SetInterval(ms);
        loop.exec();
        c.SetInterval(0);
        ASSERT_EQ(this->ticks.size(), static_cast<std::size_t>(count));
        int early = 0;
        for (std::size_t k = 0; k < this->ticks.size(); ++k)
            early += this->ticks[k] < restarts[k] + std::chrono::milliseconds(ms);
        EXPECT_EQ(early, 0) << "of " << count << " ticks";
    }
}

TYPED_TEST(QtGameClock, MissedExpiriesGiveOneTickAndTheRestartCountsFromIt) {
    auto& c = this->clock;
    // The game restarts the count in every tick.
    this->handler = [&] { c.SetInterval(20); };
    c.SetInterval(20);
    this->block(110ms); // five expiries missed
    // One tick, not a backlog: the next comes a whole interval after it.
    ASSERT_TRUE(this->waitForTicks(2));
    EXPECT_GE(this->ticks[1], this->ticks[0] + 20ms) << "one tick, not a backlog";
}

// The escape opens a modal box inside the tick: a nested event loop while the
// clock's own handler still runs.
TYPED_TEST(QtGameClock, NoTickWithinItsOwnTickAndTheNestedLoopStaysQuiet) {
    auto& c = this->clock;
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "stopped inside the tick, restarted after the box"
                            : "left running during the box");
        this->ticks.clear();
        bool inside = false;
        int ticksInside = 0;
        Clock::time_point rearmed{};
        EventCounter wakeups(&c);
        int wakeupsInside = 0;
        this->handler = [&] {
            if (inside) {
                ++ticksInside;
                return;
            }
            if (this->ticks.size() != 1)
                return;
            inside = true;
            const int before = wakeups.count;
            if (escape)
                c.SetEnabled(false);
            QEventLoop box;
            QTimer::singleShot(60, &box, &QEventLoop::quit);
            box.exec();
            if (escape) {
                rearmed = Clock::now();
                c.SetEnabled(true);
            }
            wakeupsInside = wakeups.count - before;
            inside = false;
        };
        c.SetInterval(5);
        ASSERT_TRUE(this->waitForTicks(3));
        EXPECT_EQ(ticksInside, 0);
        EXPECT_LE(wakeupsInside, 2) << "the nested loop keeps waking for the clock";
        if (escape) {
            EXPECT_GE(this->ticks[1], rearmed + 5ms);
        }
        this->handler = nullptr;
        c.SetInterval(0);
    }
}

} // namespace
} // namespace zdrhacek::test
