// The page clock's timer calls.
#include "web/clock.h"

#include "web/page_bridge.h"

namespace zdrhacek::web {

void PageClock::arm(int ms) {
    page::armClock(ms);
}

void PageClock::disarm() {
    page::disarmClock();
}

} // namespace zdrhacek::web
