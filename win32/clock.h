// The game clock on Windows: a waitable timer that the program's message loops wait on.
//
// The loops wait for their next message and for this timer at once
// (MsgWaitForMultipleObjectsEx, see message_loop.h), so a tick runs on the
// user-interface thread as soon as it is due, with no timer thread and no
// message in between. The timer is a high-resolution one where the system has
// them (Windows 10 1803 and later); elsewhere the system's timer resolution is
// raised to 1 ms for the clock's life, without which a wait lasts at least one
// 15.6 ms period of the system clock.
#pragma once

#include "logic/game/host.h"

#include <windows.h>

#include <cstdint>
#include <functional>

namespace zdrhacek::win32 {

// A system DLL (`name` in the system folder, never one beside the program),
// loaded with `load` (LoadLibraryExW; tests put in one that refuses flags).
using LoadLibraryExFn = HMODULE(WINAPI*)(LPCWSTR, HANDLE, DWORD);
HMODULE LoadSystemLibrary(const wchar_t* name, LoadLibraryExFn load = LoadLibraryExW);

class Win32Clock final : public GameClock {
public:
    Win32Clock();
    ~Win32Clock() override;
    Win32Clock(const Win32Clock&) = delete;
    Win32Clock& operator=(const Win32Clock&) = delete;

    // What runs at each tick: the main window hands it to its core
    // (MainWindowCore::Tick), which runs the game's Presun_Timer.
    void SetTickHandler(std::function<void()> onTick) { onTick_ = std::move(onTick); }

    // The timer to wait on: signalled when a tick is due.
    HANDLE Waitable() const { return timer_; }
    // For a message loop whose wait found the timer signalled: runs the tick,
    // unless the count was stopped or restarted since (then nothing is due).
    void Due();

    // For a loop that cannot wait for the timer (Windows' own menu and
    // move/size loops): runs the tick if one is due now, as Due() does.
    void Poll();

    // Stop for good (the window is going away); later arm() calls do nothing.
    void Shutdown();

    // How the clock waits: a high-resolution timer, or 1 ms system resolution.
    bool HighResolution() const { return highResolution_; }

    // The main window's frame timer, a second waitable timer that the same
    // loops wait on (after the clock's): `onFrame` runs once FrameIn's time has
    // passed, in whichever loop is waiting then.
    void SetFrameHandler(std::function<void()> onFrame) { onFrame_ = std::move(onFrame); }
    void FrameIn(std::int64_t us);
    HANDLE FrameWaitable() const { return frameTimer_; }
    void FrameDue();
    // A steady clock in microseconds.
    static std::int64_t NowUs();

protected:
    void arm(int ms) override;
    void disarm() override;

private:
    bool set(int ms);

    HANDLE timer_ = nullptr;
    bool highResolution_ = false;
    bool raisedResolution_ = false;
    bool armed_ = false;
    // The timer is inactive and not signalled: nothing to cancel or take back.
    bool quiet_ = true;
    // In performance-counter ticks: when the count ends, when the timer was set
    // to wake, and how late it has woken of late.
    LONGLONG due_ = 0;
    LONGLONG timerDue_ = 0;
    double lateness_ = 0;
    bool shutdown_ = false;
    std::function<void()> onTick_;
    HANDLE frameTimer_ = nullptr;
    std::function<void()> onFrame_;
};

} // namespace zdrhacek::win32
