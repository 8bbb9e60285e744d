// The game clock on a Linux timerfd, watched by the Qt event loop.
//
// A QTimer waits in the event loop with a poll timeout rounded up to whole
// milliseconds, so each restarted 1 ms tick comes about 0.1 ms late. A timerfd
// wakes the loop at its absolute due time instead; the tick is then late only
// by the kernel's wake-up and the loop's dispatch, and a spin of a margin
// learned from those wake-ups (logic/game/spin_margin.h) takes even that out.
#pragma once

#include "logic/game/host.h"
#include "logic/game/spin_margin.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

class QSocketNotifier;

namespace zdrhacek::qt {

class TimerFdClock : public QObject, public GameClock {
    Q_OBJECT
public:
    // `margins` bound the spin margin; the defaults learn it from the clock's
    // own wake-ups, equal bounds fix it (a benchmark compares fixed ones).
    explicit TimerFdClock(std::function<void()> onTick, SpinMargin::Settings margins = {},
                          QObject* parent = nullptr);
    ~TimerFdClock() override;

    // When the next tick is due (in the past if it is waiting to be delivered);
    // empty while disarmed.
    std::optional<std::chrono::steady_clock::time_point> due() const;

    // How long before the due time the timer now wakes the loop, which spins the rest.
    std::chrono::nanoseconds margin() const { return margin_; }

protected:
    void arm(int ms) override;
    void disarm() override;

private:
    void expired();
    void setTimer(); // one expiry, margin_ before due_

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    std::function<void()> onTick_;
    std::chrono::steady_clock::time_point due_{};
    std::chrono::milliseconds period_{0};
    SpinMargin margins_;
    std::chrono::nanoseconds margin_{0}; // the timer expires this long before due_
    bool armed_ = false;
    bool ticking_ = false;
    unsigned restarts_ = 0; // counts arm() and disarm() calls
};

} // namespace zdrhacek::qt
