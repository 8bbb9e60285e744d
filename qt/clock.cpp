// The platform's game clock.
#include "qt/clock.h"

#ifdef __linux__
#include "qt/timerfd_clock.h"
#else
#include "qt/qtimer_clock.h"
#endif

namespace zdrhacek::qt {

std::unique_ptr<GameClock> platformClock(std::function<void()> onTick) {
#ifdef __linux__
    // The callback is moved on to the clock; the condition must match the one that chooses the
    // header above.
    return std::make_unique<TimerFdClock>(std::move(onTick));
#else
    return std::make_unique<QTimerClock>(std::move(onTick));
#endif
}

} // namespace zdrhacek::qt
