// zdrhacek-bench-clocks: the game's clock classes alone, and the kernel's own floor.
//
//   zdrhacek-bench-clocks qtclock|timerfd   with ZDRHACEK_BENCH=clock:MS:SECONDS:
//       the clock under the bare window, its handler restarting the count with
//       the same interval in every tick, as the game's handler does
//   zdrhacek-bench-clocks sleep MS SECONDS: clock_nanosleep to an absolute due
//       time in a loop, no event loop: what any sleeping clock can reach here
//   zdrhacek-bench-clocks spin MS SECONDS US: the same loop sleeping to the due
//       time less a fixed margin of US µs, then spinning to the due time: what
//       the game's own technique can reach here at that margin, with none of
//       the game's code (its margin is learned; this one never moves)
//
// The floor runs with a timer slack of 1 ns, as QTimerClock sets it for itself.
#include "bench/bare_window.h"
#include "bench/common.h"
#include "bench/probe.h"
#include "qt/qtimer_clock.h"
#ifdef __linux__
#include "qt/timerfd_clock.h"
#endif

#include <QApplication>

#include <cstdlib>
#include <string>

#include <sys/prctl.h>

namespace zb = zdrhacek::bench;

namespace {

// A clock whose handler restarts the count in every tick, and what it measured.
template <class C> class ClockRun {
public:
    ClockRun(int ms, double seconds)
        : ms_(ms), warm_(zb::Clock::now() + zb::warmUp(seconds)),
          end_(warm_ + std::chrono::duration_cast<zb::Clock::duration>(
                           std::chrono::duration<double>(seconds))) {
        restart();
    }

private:
    void tick() {
        const auto at = zb::Clock::now();
        if (at >= warm_)
            record_.tick(at, due_);
        if (at >= end_) {
            record_.print(ms_);
            zb::finish();
        }
        restart();
    }
    void restart() {
        clock_.SetInterval(ms_);
        due_ = *clock_.due();
    }

    int ms_;
    zb::Clock::time_point warm_, end_, due_;
    zb::TickRecord record_;
    C clock_{[this] { tick(); }};
};

void runSleep(int ms, double seconds, std::chrono::nanoseconds margin) {
    zb::TickRecord record;
    const auto warm = zb::Clock::now() + zb::warmUp(seconds);
    const auto end = warm + std::chrono::duration_cast<zb::Clock::duration>(
                                std::chrono::duration<double>(seconds));
    for (;;) {
        const auto due = zb::Clock::now() + std::chrono::milliseconds(ms);
        const auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>((due - margin).time_since_epoch());
        const timespec t{static_cast<time_t>(ns.count() / 1'000'000'000),
                         static_cast<long>(ns.count() % 1'000'000'000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {
        }
        auto at = zb::Clock::now();
        while (at < due)
            at = zb::Clock::now();
        if (at >= warm)
            record.tick(at, due);
        if (at >= end)
            break;
    }
    record.print(ms);
}

} // namespace

int main(int argc, char** argv) {
    const std::string which = argc > 1 ? argv[1] : "";
    if ((which == "sleep" && argc > 3) || (which == "spin" && argc > 4)) {
        prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
        runSleep(std::atoi(argv[2]), std::atof(argv[3]),
                 which == "spin" ? std::chrono::microseconds(std::atoi(argv[4]))
                                 : std::chrono::microseconds(0));
        return 0;
    }
    QApplication app(argc, argv);
    zb::installProbe([which](QMainWindow&, const zb::Mode& m) {
        const int ms = static_cast<int>(m.args.at(0));
        const double seconds = m.args.at(1);
        if (which == "qtclock")
            new ClockRun<zdrhacek::qt::QTimerClock>(ms, seconds);
#ifdef __linux__
        else if (which == "timerfd")
            new ClockRun<zdrhacek::qt::TimerFdClock>(ms, seconds);
#endif
        else
            std::_Exit(2);
    });
    zb::BareWindow window;
    window.show();
    return QApplication::exec();
}
