// Which clock the game runs on, and how the main window is given one.
#pragma once

#include "logic/game/host.h"

#include <functional>
#include <memory>

namespace zdrhacek::qt {

// Makes the game clock that calls `onTick` at every tick. The main window
// asks for its clock through one of these, so that whoever builds the window
// chooses the clock (the game its platform's own; a benchmark or a soak run
// one it measures).
using ClockFactory = std::function<std::unique_ptr<GameClock>(std::function<void()> onTick)>;

// The platform's own: a timerfd where the system has one, else a precise QTimer.
std::unique_ptr<GameClock> platformClock(std::function<void()> onTick);

} // namespace zdrhacek::qt
