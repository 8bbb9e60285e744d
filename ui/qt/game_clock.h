// Which clock the game runs on: a timerfd where the system has one, else a QTimer.
#pragma once

// ZDRHACEK_QTIMER_CLOCK builds the game on the QTimer clock anyway, to compare the two.
#if defined(__linux__) && !defined(ZDRHACEK_QTIMER_CLOCK)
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
