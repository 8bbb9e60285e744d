// The game clock on a precise Qt timer.
#include "qt/qtimer_clock.h"

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace zdrhacek::qt {

QTimerClock::QTimerClock(std::function<void()> onTick, QObject* parent)
    : QObject(parent), onTick_(std::move(onTick)) {
#ifdef __linux__
    // The kernel may wake a sleeping thread as much as its timer slack late
    // (50 µs by default, a twentieth of a 1 ms tick). The slack belongs to the
    // calling thread, whose event loop runs this clock.
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
#endif
    // A coarse timer may fire up to 5 % early or late; at 1 ms that is the
    // whole tick. QTimer::start() restarts the count, as the game wants.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // QTimer keeps its next timeout on the grid of its interval.
        due_ += std::chrono::milliseconds(timer_.interval());
        onTick_();
    });
}

std::optional<std::chrono::steady_clock::time_point> QTimerClock::due() const {
    if (!timer_.isActive())
        return std::nullopt;
    return due_;
}

void QTimerClock::arm(int ms) {
    // Read before starting, so the timer's own due time is never earlier.
    due_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    timer_.start(ms);
}

} // namespace zdrhacek::qt
