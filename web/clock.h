// The web page's game clock: the page's timer (web/page/clock.js), armed and
// disarmed through page_bridge.h.
#pragma once

#include "logic/game/host.h"

namespace zdrhacek::web {

class PageClock final : public GameClock {
public:
    bool ended = false; // after the end nothing is armed again

protected:
    void arm(int ms) override;
    void disarm() override;
};

} // namespace zdrhacek::web
