// The game clock on a precise Qt timer.
#include "ui/qt/qt_clock.h"

namespace zdrhacek::qt {

QtClock::QtClock(std::function<void()> onTick, QObject* parent)
    : QObject(parent), onTick_(std::move(onTick)) {
    // A coarse timer may fire up to 5 % early or late; at 1 ms that is the
    // whole tick. QTimer::start() restarts the count, as the game wants.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        ++ticks_;
        onTick_();
    });
}

} // namespace zdrhacek::qt
