// The timer-queue game clock: restart on every arm, coalesced tick messages.
#include "win32/clock.h"

namespace zdrhacek::win32 {

Win32Clock::~Win32Clock() {
    stop();
}

void Win32Clock::SetTarget(HWND hwnd, UINT message) {
    hwnd_ = hwnd;
    message_ = message;
}

bool Win32Clock::TakeTick() {
    return posted_.exchange(false) && timer_ != nullptr;
}

void Win32Clock::Shutdown() {
    shutdown_ = true;
    stop();
}

void Win32Clock::arm(int ms) {
    stop();
    if (shutdown_ || !hwnd_)
        return;
    const DWORD period = static_cast<DWORD>(ms);
    CreateTimerQueueTimer(&timer_, nullptr, &Win32Clock::fire, this, period, period,
                          WT_EXECUTEINTIMERTHREAD);
}

void Win32Clock::disarm() {
    stop();
}

void CALLBACK Win32Clock::fire(PVOID self, BOOLEAN) {
    auto* clock = static_cast<Win32Clock*>(self);
    if (!clock->posted_.exchange(true))
        PostMessageW(clock->hwnd_, clock->message_, 0, 0);
}

// Restarting the count must not let a tick of the old count through: wait for
// a running callback to finish, then drop a tick message it may have posted.
void Win32Clock::stop() {
    if (timer_) {
        DeleteTimerQueueTimer(nullptr, timer_, INVALID_HANDLE_VALUE);
        timer_ = nullptr;
    }
    if (hwnd_) {
        MSG msg;
        while (PeekMessageW(&msg, hwnd_, message_, message_, PM_REMOVE | PM_NOYIELD)) {
        }
    }
    posted_ = false;
}

} // namespace zdrhacek::win32
