// A timerfd armed at an absolute CLOCK_MONOTONIC time, read through a QSocketNotifier.
//
// The timer is one-shot: the game restarts the count in every tick, and a
// periodic timerfd would have the kernel queue an expiry that the restart
// then cancels at once. Only a handler that leaves the clock alone makes this
// clock set the next expiry itself.
//
// The timer expires a little before the due time, and the clock spins the
// rest of the way: the kernel's wake-up and the event loop's dispatch come
// out of that margin instead of making the tick late. The margin follows how
// late this machine's wake-ups come (SpinMargin): a margin longer than the
// wake-up is spun in full, every tick, for nothing. A tick still never
// comes before its due time, and the count still restarts when the interval
// is set.
#include "qt/timerfd_clock.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include <sys/timerfd.h>
#include <unistd.h>

namespace zdrhacek::qt {

TimerFdClock::TimerFdClock(std::function<void()> onTick, SpinMargin::Settings margins,
                           QObject* parent)
    : QObject(parent), onTick_(std::move(onTick)), margins_(margins) {
    fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0)
        throw std::system_error(errno, std::generic_category(), "timerfd_create");
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { expired(); });
}

TimerFdClock::~TimerFdClock() {
    delete notifier_; // before the descriptor it watches goes
    close(fd_);
}

std::optional<std::chrono::steady_clock::time_point> TimerFdClock::due() const {
    if (!armed_)
        return std::nullopt;
    return due_;
}

void TimerFdClock::arm(int ms) {
    period_ = std::chrono::milliseconds(ms);
    due_ = std::chrono::steady_clock::now() + period_;
    armed_ = true;
    ++restarts_;
    setTimer();
}

void TimerFdClock::disarm() {
    armed_ = false;
    ++restarts_;
    const itimerspec off{};
    timerfd_settime(fd_, 0, &off, nullptr);
}

void TimerFdClock::setTimer() {
    margin_ = margins_.margin(period_);
    // steady_clock is CLOCK_MONOTONIC on Linux, the timerfd's clock. Setting
    // the time also clears an expiry not yet read: the count restarts.
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>((due_ - margin_).time_since_epoch());
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(ns.count() / 1'000'000'000);
    when.it_value.tv_nsec = static_cast<long>(ns.count() % 1'000'000'000);
    timerfd_settime(fd_, TFD_TIMER_ABSTIME, &when, nullptr);
}

void TimerFdClock::expired() {
    if (ticking_) {
        // Our own handler runs a nested event loop (a modal box inside the
        // tick). No tick within a tick, as with QTimer; and the descriptor stays
        // readable, so stop watching it until the handler returns, or the nested
        // loop would wake for it again and again.
        notifier_->setEnabled(false);
        return;
    }
    auto now = std::chrono::steady_clock::now();
    // Stopped or restarted after the descriptor became readable: nothing is due
    // (and the restart has cleared the expiry).
    if (!armed_ || now < due_ - margin_)
        return;
    // How late the loop woke against the time it asked for: what the margin
    // learns from (the kernel's wake-up and the loop's dispatch together).
    margins_.woke(period_, now - (due_ - margin_));
    // The final stretch, never past the due time by more than a clock read.
    while (now < due_)
        now = std::chrono::steady_clock::now();
    // Unless the handler restarts the count, the next tick comes one interval
    // on, never catching up on intervals that have passed.
    due_ += period_;
    if (due_ <= now)
        due_ = now + period_;
    const unsigned restarts = restarts_;
    {
        struct Ticking {
            TimerFdClock& clock;
            explicit Ticking(TimerFdClock& c) : clock(c) { clock.ticking_ = true; }
            ~Ticking() {
                clock.ticking_ = false;
                clock.notifier_->setEnabled(true);
            }
        } ticking(*this);
        onTick_();
    }
    if (restarts_ != restarts)
        return; // the handler restarted or stopped the count, as the game's does
    std::uint64_t expirations = 0;
    [[maybe_unused]] const auto n = read(fd_, &expirations, sizeof expirations);
    setTimer();
}

} // namespace zdrhacek::qt
