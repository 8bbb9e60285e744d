// The game clock on Windows: a timer-queue timer that posts one tick message at a time.
//
// SetTimer cannot go below about 10 ms, and the game's speed goes down to 1 ms,
// so the count runs on a timer-queue thread. That thread only posts a message
// to the window; the tick itself runs on the user-interface thread when the
// window procedure hands the message to TakeTick().
#pragma once

#include "logic/game/host.h"

#include <windows.h>

#include <atomic>

namespace zdrhacek::win32 {

class Win32Clock final : public GameClock {
public:
    Win32Clock() = default;
    ~Win32Clock() override;
    Win32Clock(const Win32Clock&) = delete;
    Win32Clock& operator=(const Win32Clock&) = delete;

    // Ticks are posted to `hwnd` as message `message`; set before the first tick can come.
    void SetTarget(HWND hwnd, UINT message);
    UINT Message() const { return message_; }

    // For the window procedure, on the clock's message: true when a tick is due
    // now. A message left over from before the count was restarted gives false.
    bool TakeTick();

    // Stop for good (the window is going away); later arm() calls do nothing.
    void Shutdown();

protected:
    void arm(int ms) override;
    void disarm() override;

private:
    static void CALLBACK fire(PVOID self, BOOLEAN);
    void stop();

    HWND hwnd_ = nullptr;
    UINT message_ = 0;
    HANDLE timer_ = nullptr;
    bool shutdown_ = false;
    // Set by the timer thread when it posts, cleared by the tick: at most one
    // tick message is ever waiting, however far the user-interface thread lags.
    std::atomic<bool> posted_{false};
};

} // namespace zdrhacek::win32
