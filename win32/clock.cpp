// The waitable-timer game clock: periodic, restarted on every arm, one due tick at most.
#include "win32/clock.h"

#include <cstring>

namespace zdrhacek::win32 {

namespace {

// Defined by newer SDKs only; older systems refuse the flag.
constexpr DWORD HighResolutionTimer = 0x00000002; // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

using TimePeriodFn = UINT(WINAPI*)(UINT);

// timeBeginPeriod/timeEndPeriod from the system's winmm.dll, loaded only where needed.
TimePeriodFn timePeriod(const char* name) {
    static const HMODULE winmm =
        LoadLibraryExW(L"winmm.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!winmm)
        return nullptr;
    FARPROC p = GetProcAddress(winmm, name);
    TimePeriodFn fn = nullptr;
    static_assert(sizeof fn == sizeof p);
    std::memcpy(&fn, &p, sizeof fn);
    return fn;
}

} // namespace

Win32Clock::Win32Clock() {
    // An auto-reset timer: a wait that sees it signalled also resets it, so
    // however many periods pass unseen, one tick is due, not a backlog.
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, HighResolutionTimer, TIMER_ALL_ACCESS);
    highResolution_ = timer_ != nullptr;
    if (!timer_) {
        if (const TimePeriodFn begin = timePeriod("timeBeginPeriod"))
            raisedResolution_ = begin(1) == 0; // TIMERR_NOERROR
        timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
}

Win32Clock::~Win32Clock() {
    Shutdown();
    if (timer_)
        CloseHandle(timer_);
    if (raisedResolution_)
        if (const TimePeriodFn end = timePeriod("timeEndPeriod"))
            end(1);
}

void Win32Clock::Due() {
    if (armed_ && !shutdown_ && onTick_)
        onTick_();
}

void Win32Clock::Shutdown() {
    shutdown_ = true;
    disarm();
}

// A tick of the old count that no loop has seen yet is dropped first: setting
// a timer again does not take back a signal it has given (not under wine).
void Win32Clock::arm(int ms) {
    disarm();
    if (shutdown_ || !timer_)
        return;
    LARGE_INTEGER due;
    due.QuadPart = -10'000LL * ms; // relative, in 100 ns units
    armed_ = SetWaitableTimer(timer_, &due, ms, nullptr, nullptr, FALSE) != 0;
}

// Cancelling leaves a signal already given: take it away too.
void Win32Clock::disarm() {
    armed_ = false;
    if (timer_) {
        CancelWaitableTimer(timer_);
        WaitForSingleObject(timer_, 0);
    }
}

} // namespace zdrhacek::win32
