// The game clock's flag rules, shared by every front end.
#include "logic/game/host.h"

namespace zdrhacek {

void GameClock::SetEnabled(bool on) {
    if (on == enabled_)
        return;
    enabled_ = on;
    rearm();
}

void GameClock::SetInterval(int ms) {
    interval_ = ms;
    rearm();
}

void GameClock::Stop() {
    stopped_ = true;
    disarm();
}

void GameClock::rearm() {
    if (stopped_)
        return;
    if (enabled_ && interval_ > 0)
        arm(interval_);
    else
        disarm();
}

} // namespace zdrhacek
