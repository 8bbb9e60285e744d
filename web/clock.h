// The web page's game clock: the page's timer (web/page/clock.js), armed and
// disarmed through page_bridge.h.
#pragma once

#include "logic/game/host.h"

namespace zdrhacek::web {

class PageClock final : public GameClock {
protected:
    void arm(int ms) override;
    void disarm() override;
};

} // namespace zdrhacek::web
