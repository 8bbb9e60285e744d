// The waitable-timer game clock: one shot per period, restarted on every arm, one due tick at most.
#include "win32/clock.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace zdrhacek::win32 {

namespace {

// Defined by newer SDKs only; older systems refuse the flag.
constexpr DWORD HighResolutionTimer = 0x00000002; // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

using TimePeriodFn = UINT(WINAPI*)(UINT);

// timeBeginPeriod/timeEndPeriod from the system's winmm.dll, loaded only where needed.
TimePeriodFn timePeriod(const char* name) {
    static const HMODULE winmm = LoadSystemLibrary(L"winmm.dll");
    if (!winmm)
        return nullptr;
    FARPROC p = GetProcAddress(winmm, name);
    TimePeriodFn fn = nullptr;
    static_assert(sizeof fn == sizeof p);
    std::memcpy(&fn, &p, sizeof fn);
    return fn;
}

LONGLONG ticksPerMs() {
    static const LONGLONG perMs = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart / 1000;
    }();
    return perMs;
}

LONGLONG now() {
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return c.QuadPart;
}

} // namespace

// Windows 7 without the update that brought LOAD_LIBRARY_SEARCH_SYSTEM32
// refuses the flag (ERROR_INVALID_PARAMETER): there the library is loaded by
// its full path in the system folder, which no other folder can stand in for.
HMODULE LoadSystemLibrary(const wchar_t* name, LoadLibraryExFn load) {
    if (HMODULE m = load(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
        return m;
    wchar_t path[MAX_PATH];
    const UINT n = GetSystemDirectoryW(path, MAX_PATH);
    const std::size_t length = std::wcslen(name);
    if (n == 0 || n + 1 + length >= MAX_PATH)
        return nullptr;
    path[n] = L'\\';
    std::wmemcpy(path + n + 1, name, length + 1);
    return load(path, nullptr, 0);
}

Win32Clock::Win32Clock() {
    // An auto-reset timer, set for one period at a time: the wait that sees it
    // signalled resets it, and however long no loop looks, one tick is due,
    // not a backlog.
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, HighResolutionTimer, TIMER_ALL_ACCESS);
    highResolution_ = timer_ != nullptr;
    if (!timer_) {
        if (const TimePeriodFn begin = timePeriod("timeBeginPeriod"))
            raisedResolution_ = begin(1) == 0; // TIMERR_NOERROR
        timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    frameTimer_ = CreateWaitableTimerExW(
        nullptr, nullptr, highResolution_ ? HighResolutionTimer : 0, TIMER_ALL_ACCESS);
}

Win32Clock::~Win32Clock() {
    Shutdown();
    if (timer_)
        CloseHandle(timer_);
    if (frameTimer_)
        CloseHandle(frameTimer_);
    if (raisedResolution_)
        if (const TimePeriodFn end = timePeriod("timeEndPeriod"))
            end(1);
}

// The wait that found the timer signalled has reset it, and a timer that is
// never given a period is inactive once it has fired: nothing can be stale
// now, so a restart from the tick handler (the game's, at every tick) costs one
// call. A handler that does not restart the count gets the next period here.
void Win32Clock::Due() {
    quiet_ = true;
    if (!armed_ || shutdown_)
        return;
    // How late the timer woke us, on average: the margin of the next counts.
    const LONGLONG woke = now();
    lateness_ += (static_cast<double>(std::max(woke - timerDue_, 0LL)) - lateness_) / 8;
    // It was set to wake that much early: the rest of the count is waited out
    // here, never more than a millisecond.
    while (now() < due_)
        YieldProcessor();
    if (onTick_)
        onTick_();
    if (armed_ && quiet_)
        set(Interval());
}

void Win32Clock::Poll() {
    // The wait resets the signalled timer, as the message loops' wait does.
    if (timer_ && !quiet_ && WaitForSingleObject(timer_, 0) == WAIT_OBJECT_0)
        Due();
}

void Win32Clock::Shutdown() {
    shutdown_ = true;
    disarm();
}

void Win32Clock::arm(int ms) {
    disarm();
    if (shutdown_ || !timer_)
        return;
    armed_ = set(ms);
}

// Stops the count and takes back a signal already given: setting a timer
// again does not (not under wine), and such a tick belongs to the old count.
void Win32Clock::disarm() {
    armed_ = false;
    if (timer_ && !quiet_) {
        CancelWaitableTimer(timer_);
        WaitForSingleObject(timer_, 0);
    }
    quiet_ = true;
}

// One shot, `ms` from now: the next period is set when this one is due.
//
// A wait ends late: by some tens of µs on Windows with a high-resolution
// timer, by up to a millisecond under wine, whose timers count whole
// milliseconds. For counts below 100 ms, where that shows in the rate, the
// timer is set to wake early by twice the lateness seen lately (at most 1 ms,
// and at most half the count), and the tick waits out the rest.
bool Win32Clock::set(int ms) {
    const LONGLONG start = now(), perMs = ticksPerMs();
    due_ = start + ms * perMs;
    LONGLONG early = 0;
    if (ms < 100)
        early = std::min({static_cast<LONGLONG>(2 * lateness_), perMs, ms * perMs / 2});
    timerDue_ = due_ - early;
    LARGE_INTEGER due;
    due.QuadPart = -(10'000LL * ms - early * 10'000 / perMs); // relative, in 100 ns units
    quiet_ = false;
    return SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE) != 0;
}

} // namespace zdrhacek::win32

namespace zdrhacek::win32 {

std::int64_t Win32Clock::NowUs() {
    return now() * 1000 / ticksPerMs();
}

void Win32Clock::FrameIn(std::int64_t us) {
    if (!frameTimer_ || shutdown_)
        return;
    LARGE_INTEGER due;
    due.QuadPart = -10 * std::max<std::int64_t>(us, 1); // relative, in 100 ns units
    SetWaitableTimer(frameTimer_, &due, 0, nullptr, nullptr, FALSE);
}

void Win32Clock::FrameDue() {
    if (onFrame_ && !shutdown_)
        onFrame_();
}

} // namespace zdrhacek::win32
