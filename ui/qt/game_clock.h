// Which clock the game runs on: a timerfd where the system has one, else a QTimer.
#pragma once

#ifdef __linux__
#include "ui/qt/timerfd_clock.h"
namespace zdrhacek::qt {
using GameClock = TimerFdClock;
}
#else
#include "ui/qt/qt_clock.h"
namespace zdrhacek::qt {
using GameClock = QtClock;
}
#endif
