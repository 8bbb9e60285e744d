// Which clock the game runs on: a timerfd where the system has one, else a QTimer.
#pragma once

// ZDRHACEK_QTIMER_CLOCK builds the game on the QTimer clock anyway, to compare the two.
#if defined(__linux__) && !defined(ZDRHACEK_QTIMER_CLOCK)
#include "qt/timerfd_clock.h"
namespace zdrhacek::qt {
using DefaultClock = TimerFdClock;
}
#else
#include "qt/qtimer_clock.h"
namespace zdrhacek::qt {
using DefaultClock = QtClock;
}
#endif
