// The game clock's flag rules, shared by every front end.
#include "game/host.h"

namespace zdrhacek {

void Presun::SetEnabled(bool on) {
    if (on == enabled_)
        return;
    enabled_ = on;
    rearm();
}

void Presun::SetInterval(int ms) {
    interval_ = ms;
    rearm();
}

void Presun::rearm() {
    if (enabled_ && interval_ > 0)
        arm(interval_);
    else
        disarm();
}

} // namespace zdrhacek
