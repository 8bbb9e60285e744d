// A timerfd armed at an absolute CLOCK_MONOTONIC time, read through a QSocketNotifier.
#include "ui/qt/timerfd_clock.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include <sys/timerfd.h>
#include <unistd.h>

namespace zdrhacek::qt {

namespace {

template <class Duration> timespec toTimespec(Duration d) {
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(d);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d - s);
    return timespec{static_cast<time_t>(s.count()), static_cast<long>(ns.count())};
}

} // namespace

TimerFdClock::TimerFdClock(std::function<void()> onTick, QObject* parent)
    : QObject(parent), onTick_(std::move(onTick)) {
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
    // steady_clock is CLOCK_MONOTONIC on Linux, the timerfd's clock.
    period_ = std::chrono::milliseconds(ms);
    due_ = std::chrono::steady_clock::now() + period_;
    armed_ = true;
    itimerspec spec{};
    spec.it_value = toTimespec(due_.time_since_epoch());
    spec.it_interval = toTimespec(period_);
    // Setting the time also clears expirations not yet read: the count restarts.
    timerfd_settime(fd_, TFD_TIMER_ABSTIME, &spec, nullptr);
}

void TimerFdClock::disarm() {
    armed_ = false;
    const itimerspec off{};
    timerfd_settime(fd_, 0, &off, nullptr);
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
    std::uint64_t expirations = 0;
    if (read(fd_, &expirations, sizeof expirations) != sizeof expirations)
        return; // restarted or stopped after the descriptor became readable: nothing is due
    // One tick however many intervals have passed: never a backlog. Unless the
    // handler restarts the count, the kernel's next expiry stays on the grid.
    due_ += static_cast<std::chrono::milliseconds::rep>(expirations) * period_;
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

} // namespace zdrhacek::qt
